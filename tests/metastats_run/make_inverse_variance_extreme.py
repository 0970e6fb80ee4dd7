#!/usr/bin/env python3
# Reference values of the report's inverse-variance heterogeneity for the study sets of
# inverse_variance_studies.tsv whose group sizes have a product beyond a double (those that
# make_inverse_variance.R leaves out, as R computes their variances without a value).
# Run from this folder:  python3 make_inverse_variance_extreme.py > inverse_variance_extreme.tsv
# The output starts with this script as comment lines, then one tab-separated row per value:
# the set, a key and the value, with the keys of the texts the report shows, as
# make_inverse_variance.R gives them: k, Mean, Q, DF, P2, P1, ISquared, DStudies, WeightedD and
# WeightedStudies.
#
# Only Python's standard library and mpmath are used, independently of the program's code:
# - Every number of the table is read as the exact value of its double (a Fraction), and the
#   fixed-effect model is computed exactly: vi = (n1 + n2) / (n1 n2) + d^2 / (2 (n1 + n2)),
#   wi = 1 / vi, the estimate sum(wi d) / sum(wi) and Q = sum(wi (d - estimate)^2).
# - A study takes part when it is included, has a d, and both group sizes are there and above 0.
# - The shown texts round as the report does: Q is the double nearest the exact Q, to 5 places
#   half to even on the double's value, "N/A" with its p values and I2 when it is beyond a
#   double; p from that Q, two-tailed 1 - P and one-tailed (1 - P) / 2 in doubles, P the
#   chi-square lower tail computed by mpmath with 50 digits, each to 5 places; I2 =
#   (Q - df) / Q * 100 in doubles to 5 places when Q > df, else 0; the mean is the estimate to
#   5 places. Numbers show as plain decimals of at most 15 significant digits.
# - What needs no group size: DStudies (studies with a d), WeightedD (the mean d weighted by
#   Total N, to 5 places) and WeightedStudies (studies with a d and a Total N of 0 or more).
import sys
from decimal import ROUND_HALF_EVEN, Decimal, getcontext
from fractions import Fraction

import mpmath

mpmath.mp.dps = 50
getcontext().prec = 400


def plain(v, sig=15):
    if v == 0:
        return "0"
    mantissa, exponent = ("%.*e" % (sig - 1, abs(v))).split("e")
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    e = int(exponent)
    nd = len(digits)
    if e < 0:
        out = "0." + "0" * (-e - 1) + digits
    elif e + 1 >= nd:
        out = digits + "0" * (e + 1 - nd)
    else:
        out = digits[: e + 1] + "." + digits[e + 1 :]
    return "-" + out if v < 0 else out


def r5(x):
    """A double rounded to 5 places half to even on its exact value."""
    return float(Decimal(x).quantize(Decimal("0.00001"), rounding=ROUND_HALF_EVEN))


def number(text):
    return None if text == "NULL" else Fraction(float(text))


def main():
    rows = []
    header = None
    with open("inverse_variance_studies.tsv", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if header is None:
                header = fields
                continue
            rows.append(dict(zip(header, fields)))

    out = sys.stdout
    with open(sys.argv[0], encoding="utf-8") as script:
        for line in script.read().splitlines():
            out.write("# " + line + "\n")
    out.write("set\tkey\texpected\n")

    sets = []
    for r in rows:
        if r["set"] not in sets:
            sets.append(r["set"])
    for name in sets:
        table = [r for r in rows if r["set"] == name]
        included = [r for r in table if r["Include"] == "1" and number(r["Cohen's D"]) is not None]
        studies = []
        for r in included:
            d, n1, n2 = number(r["Cohen's D"]), number(r["N 1"]), number(r["N 2"])
            if n1 is not None and n2 is not None and n1 > 0 and n2 > 0:
                studies.append((d, n1, n2))
        if not studies or all(abs(float(n1) * float(n2)) < float("inf") for _, n1, n2 in studies):
            continue   # R gives these

        def emit(key, value):
            out.write("%s\t%s\t%s\n" % (name, key, value))

        weights = [(1 / ((n1 + n2) / (n1 * n2) + d * d / (2 * (n1 + n2))), d) for d, n1, n2 in studies]
        sum_w = sum(w for w, _ in weights)
        estimate = sum(w * d for w, d in weights) / sum_w
        exact_q = sum(w * (d - estimate) ** 2 for w, d in weights)
        k = len(studies)
        df = k - 1
        emit("k", k)
        emit("Mean", plain(r5(float(estimate))))
        try:
            q = r5(float(exact_q))
        except OverflowError:
            q = None
        if q is None:
            emit("Q", "N/A")
            emit("DF", plain(df))
            for key in ("P2", "P1", "ISquared"):
                emit(key, "N/A")
        else:
            lower = float(mpmath.gammainc(mpmath.mpf(df) / 2, 0, mpmath.mpf(q) / 2, regularized=True)) if df > 0 else 0.0
            emit("Q", plain(q))
            emit("DF", plain(df))
            emit("P2", plain(r5(1 - lower)))
            emit("P1", plain(r5((1 - lower) / 2)))
            emit("ISquared", plain(r5((q - df) / q * 100) if q > df else 0))

        with_d = included
        weighted = [(number(r["Total N"]), number(r["Cohen's D"])) for r in with_d
                    if number(r["Total N"]) is not None and number(r["Total N"]) >= 0]
        emit("DStudies", len(with_d))
        emit("WeightedD", plain(r5(float(sum(n * d for n, d in weighted) / sum(n for n, _ in weighted)))))
        emit("WeightedStudies", len(weighted))


main()
