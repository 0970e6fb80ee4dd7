#pragma once
// What the library keeps, reset or read back by the tests. No program calls
// these; they are declared apart so that the library's own headers list
// what the programs use.
#include <QString>

class QWidget;

namespace platform {

// Removes a key of the settings store, or a whole section without a key:
// each test starts from the settings it sets.
void deleteSetting(const QString& section, const QString& key = {});

// Whether `window` is closed and waits to be deleted (deleteOnClose).
bool deletionHeldBack(const QWidget* window);

} // namespace platform
