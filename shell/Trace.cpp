/*
 * Defines the shell's trace logging category, which TextInBackground's warnings use.
 */
#include "shell/Trace.h"

namespace shell {
// Only warnings and worse show unless logging rules enable more.
Q_LOGGING_CATEGORY(traceShell, "suite.shell", QtWarningMsg)
} // namespace shell
