/*
 * Defines the outcometable logging category; only warnings and above show by default.
 */
#include "outcometable/Trace.h"

namespace quellin {
Q_LOGGING_CATEGORY(traceOutcometable, "suite.outcometable", QtWarningMsg)
} // namespace quellin
