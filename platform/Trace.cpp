/*
 * Declares the platform layer's logging category, which shows only warnings and above by default.
 */
#include "platform/Trace.h"

namespace platform {
Q_LOGGING_CATEGORY(tracePlatform, "suite.platform", QtWarningMsg)
} // namespace platform
