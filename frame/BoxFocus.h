#pragma once
// The focus rule of a main window's text boxes. A box that gets the focus
// from the keyboard or the mouse selects its whole text, so that what is
// typed replaces it (after a click, once the click has placed the caret). A
// box of the study's description also shows the focus in the highlight
// colours, and takes its own colours back when the focus leaves. A context
// menu's brief loan of the focus changes nothing, and the window's own
// activation selects nothing.
class QLineEdit;

namespace frame {

enum class FocusLook {
    Highlighted,   // a study box: highlight colours while it has the focus
    Plain,         // a number box: its own colours throughout
};

void installFocusRule(QLineEdit* box, FocusLook look);

} // namespace frame
