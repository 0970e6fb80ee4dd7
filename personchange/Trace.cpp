/*
 * Defines the personchange trace category; only warnings and above show by default.
 */
#include "personchange/Trace.h"

namespace morvane {
Q_LOGGING_CATEGORY(tracePersonchange, "suite.personchange", QtWarningMsg)
} // namespace morvane
