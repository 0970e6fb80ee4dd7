#pragma once
// The meandiff library's trace: where a command goes on after an error, as
// its window's rules ask, the error is written here (category
// "suite.meandiff", shown in the program's error output) instead of
// vanishing. Warnings and above are shown by default; QT_LOGGING_RULES
// (for example "suite.*.debug=true") shows more.
#include "platform/CurrentError.h"

#include <QLoggingCategory>

namespace meandiff {
Q_DECLARE_LOGGING_CATEGORY(traceMeandiff)
} // namespace meandiff
