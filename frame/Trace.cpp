/*
 * Defines the frame trace logging category, enabled by default from warnings upward.
 */
#include "frame/Trace.h"

namespace frame {
Q_LOGGING_CATEGORY(traceFrame, "suite.frame", QtWarningMsg)
} // namespace frame
