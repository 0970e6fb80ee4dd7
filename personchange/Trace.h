#pragma once
// The personchange library's trace: where a command goes on after an error, as its
// window's rules ask, the error is written here (category "suite.personchange",
// shown in the program's error output) instead of vanishing.
// Warnings and above are shown by default; QT_LOGGING_RULES (for example
// "suite.*.debug=true") shows more.
#include "platform/CurrentError.h"

#include <QLoggingCategory>

namespace morvane {
Q_DECLARE_LOGGING_CATEGORY(tracePersonchange)
} // namespace morvane
