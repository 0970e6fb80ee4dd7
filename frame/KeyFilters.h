#pragma once
// Key filters of the numeric boxes: each refuses, keystroke by keystroke,
// characters that cannot belong to the number the box expects.
class QString;
class QWidget;

namespace frame {

enum class KeyFilter {
    Signed,    // NumericCharsOnly
    Unsigned,  // DecimalCharsOnly
    Digits,    // DigitsOnly
    NoQuote,   // free text without the double quote
    AnyNumber, // a decimal number box that takes any character but the comma
};

// Filters on the key code of a typed character; return the code or 0.
int NumericCharsOnly(QWidget* TB, int Key);
int DecimalCharsOnly(QWidget* TB, int Key);
int DigitsOnly(int Key);

// Installs the filter on a text box or editable combo box.
//
// A comma never vanishes from a number box in silence. Where the session's
// decimal separator is a comma, a comma typed into a decimal box that holds
// no "." yet is its decimal point, taken as "." under the rules of "."; the
// numeric keypad's decimal key is the decimal point in every session.
// Elsewhere, in a whole-number box, and where the box holds a "." already
// (the comma would be a thousands separator or a second point), a typed
// comma is refused and the person is told so. In such a session a "." typed
// into a decimal box that holds a point already is refused aloud as well,
// since it may be a thousands separator. A box of AnyNumber keeps every
// other character as typed.
// A number pasted or dropped into a number box follows the same rules: the
// spaces grouping its digits (see platform::isGroupingSpace) go, a comma is
// its decimal point where it can be, and a number that holds both "." and
// ",", more than one comma, or a comma where the session writes a decimal
// point, or a "." pasted into a whole-number box, is refused whole with a
// message that names the box.
void installKeyFilter(QWidget* box, KeyFilter kind);

// The session writes its numbers with a decimal comma.
bool commaIsDecimalSeparator();
// The messages of a refused comma: typed, and pasted into the named box.
QString typedCommaMessage(KeyFilter kind);
QString pastedCommaMessage(const QString& boxName, KeyFilter kind);
// The message of a second decimal point typed where the session writes a
// decimal comma.
QString typedPointMessage();
// The message of a decimal point pasted into the named whole-number box.
QString pastedPointMessage(const QString& boxName);
// The name a person knows a box by: the caption beside it, or above it.
QString boxCaption(const QWidget* box);

} // namespace frame
