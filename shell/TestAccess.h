#pragma once
// What the library keeps, read back by the tests. No program calls these;
// they are declared apart so that the library's own headers list what the
// programs use.
#include "shell/Resize.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace shell::Resize {

// The records of the windows and of their controls (copies).
std::vector<LayoutRecord> FormRecords();
std::vector<LayoutRecord> ControlRecords();
// The controls the layout works on, in the window's control order.
std::vector<QWidget*> FormControls(QWidget* form);
// True while a layout runs.
bool Busy();

} // namespace shell::Resize

namespace shell::ControlColours {

// The pair saved by the last highlight (both 0 before the first one).
std::uint32_t SavedBackColor();
std::uint32_t SavedForeColor();

} // namespace shell::ControlColours
