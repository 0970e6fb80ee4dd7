/*
 * Defines the calculators' logging category, which has warnings and above enabled by default.
 */
#include "calculators/Trace.h"

namespace calculators {
Q_LOGGING_CATEGORY(traceCalculators, "suite.calculators", QtWarningMsg)
} // namespace calculators
