/*
 * Defines the traceMeandiff category; by default it shows warnings and above.
 */
#include "meandiff/Trace.h"

namespace meandiff {
Q_LOGGING_CATEGORY(traceMeandiff, "suite.meandiff", QtWarningMsg)
} // namespace meandiff
