#pragma once
// Message texts shared by the main windows and the calculators.
#include <QString>

namespace platform {
class RuntimeError;
}

namespace frame {

// The message for a value that could not be converted: a cause, then the
// error's description after a line break.
QString conversionErrorMessage(const platform::RuntimeError& e);

} // namespace frame
