# Reference values of the report's inverse-variance heterogeneity for the study sets of
# inverse_variance_studies.tsv, from metafor's fixed-effect model.
# Run from this folder:  Rscript make_inverse_variance.R > inverse_variance_reference.tsv
# The output starts with this script as comment lines, then one tab-separated row per value:
# the set, a key and the value. Keys: k (studies in the model), QE, QEp, I2 and estimate as
# metafor gives them (17 significant digits), then the texts the report shows: Mean, Q, DF, P2,
# P1 and ISquared. A set without any study to weigh has k 0 and "N/A" for each shown text: the
# run goes on without them. Every set then has the statistics that need no group size, over
# every included study with what each needs: DStudies (studies with a d), WeightedD (the mean d
# weighted by Total N, to 5 places) and WeightedStudies (studies with a d and a Total N).
#
# Each study's d is taken as stored (no small-sample correction) with the large-sample
# variance escalc("SMD", vtype = "LS") gives an effect, vi = (n1 + n2) / (n1 n2) + d^2 / (2 (n1 + n2)).
# A study takes part when it is included, has a d, and both group sizes are there and above 0.
# The shown texts round as the report does: Q to 5 places half to even on the double's value;
# p from that Q, two-tailed 1 - pchisq(Q, df) and one-tailed (1 - pchisq(Q, df)) / 2, each to 5
# places (with df = 0 the lower tail is taken as 0); I2 = (Q - df) / Q * 100 to 5 places when Q > df,
# else 0; the mean is the estimate to 5 places.
suppressMessages(library(metafor))

# Plain decimal text with at most `sig` significant digits, no trailing zeros,
# no exponent (C printf rounds the exact binary value, ties to even).
plain <- function(v, sig = 15) {
  if (v == 0) return("0")
  s <- sprintf(paste0("%.", sig - 1, "e"), abs(v))
  parts <- strsplit(s, "e", fixed = TRUE)[[1]]
  digits <- gsub(".", "", parts[1], fixed = TRUE)
  e <- as.integer(parts[2])
  digits <- sub("0+$", "", digits)
  if (digits == "") digits <- "0"
  nd <- nchar(digits)
  out <- if (e < 0) paste0("0.", strrep("0", -e - 1), digits)
         else if (e + 1 >= nd) paste0(digits, strrep("0", e + 1 - nd))
         else paste0(substr(digits, 1, e + 1), ".", substr(digits, e + 2, nd))
  if (v < 0) paste0("-", out) else out
}
# Rounded half to even on the exact double value.
r5num <- function(x) as.numeric(sprintf("%.5f", x))
raw <- function(x) sprintf("%.17g", x)

studies <- read.delim("inverse_variance_studies.tsv", comment.char = "#", na.strings = "NULL",
                      check.names = FALSE, stringsAsFactors = FALSE, quote = "")

emit <- function(set, key, value) cat(set, "\t", key, "\t", value, "\n", sep = "")

# What needs no group size: the studies with a d, and the mean d weighted by Total N over the
# studies with both.
noSizes <- function(set, t) {
  d <- t[["Cohen's D"]]
  n <- t[["Total N"]]
  withD <- t$Include == 1 & !is.na(d)
  weighted <- withD & !is.na(n) & n >= 0
  emit(set, "DStudies", sum(withD))
  emit(set, "WeightedD", plain(r5num(sum(n[weighted] * d[weighted]) / sum(n[weighted]))))
  emit(set, "WeightedStudies", sum(weighted))
}

run <- function(set) {
  t <- studies[studies$set == set, ]
  d <- t[["Cohen's D"]]
  n1 <- t[["N 1"]]
  n2 <- t[["N 2"]]
  inSet <- t$Include == 1 & !is.na(d) & !is.na(n1) & !is.na(n2) & n1 > 0 & n2 > 0
  if (!any(inSet)) {
    emit(set, "k", 0)
    for (key in c("Mean", "Q", "DF", "P2", "P1", "ISquared")) emit(set, key, "N/A")
    noSizes(set, t)
    return(invisible())
  }
  d <- d[inSet]; n1 <- n1[inSet]; n2 <- n2[inSet]
  # Group sizes whose product is beyond a double leave vi without a value here: those sets
  # come from make_inverse_variance_extreme.py.
  if (any(!is.finite(n1 * n2))) return(invisible())

  # escalc's large-sample variance of a standardised mean difference, checked against escalc
  # itself on the effects it computes, then applied to the d values as stored.
  es <- escalc("SMD", di = d, n1i = n1, n2i = n2, vtype = "LS")
  largeSample <- function(y) (n1 + n2) / (n1 * n2) + y^2 / (2 * (n1 + n2))
  stopifnot(isTRUE(all.equal(as.numeric(es$vi), largeSample(as.numeric(es$yi)))))
  vi <- largeSample(d)

  fit <- rma(yi = d, vi = vi, method = "FE")
  k <- fit$k
  estimate <- as.numeric(coef(fit))
  emit(set, "k", k)
  emit(set, "QE", raw(fit$QE))
  emit(set, "QEp", raw(fit$QEp))
  emit(set, "I2", raw(fit$I2))
  emit(set, "estimate", raw(estimate))

  q <- r5num(fit$QE)
  df <- k - 1
  r <- if (df > 0) pchisq(q, df) else 0
  p2 <- r5num(1 - r)
  p1 <- r5num((1 - r) / 2)
  i2 <- if (q > df) r5num((q - df) / q * 100) else 0
  mean <- r5num(estimate)
  # The shown texts are metafor's values up to their rounding.
  stopifnot(abs(q - fit$QE) <= 5e-6, abs(p2 - fit$QEp) <= 2e-5, abs(i2 - max(0, fit$I2)) <= 1e-4,
            abs(mean - estimate) <= 5e-6)
  emit(set, "Mean", plain(mean))
  emit(set, "Q", plain(q))
  emit(set, "DF", plain(df))
  emit(set, "P2", plain(p2))
  emit(set, "P1", plain(p1))
  emit(set, "ISquared", plain(i2))
  noSizes(set, t)
}

script <- readLines("make_inverse_variance.R")
cat(paste0("# ", script), sep = "\n")
cat("set\tkey\texpected\n")
for (set in unique(studies$set)) run(set)
