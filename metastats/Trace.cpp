/*
 * Defines the suite.metastats logging category, which by default lets through only warnings and
 * above.
 */
#include "metastats/Trace.h"

namespace metastats {
Q_LOGGING_CATEGORY(traceMetastats, "suite.metastats", QtWarningMsg)
} // namespace metastats
