#include "frame/KeyFilters.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "shell/TextBox.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QTextDocument>

namespace frame {

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyMinus = 45;
constexpr int KeyPoint = 46;
constexpr int KeyQuote = 34;
constexpr int KeyComma = 44;

bool isDigitKey(int key) { return key >= 48 && key <= 57; }

QLineEdit* editOf(QWidget* box)
{
    if (auto* le = qobject_cast<QLineEdit*>(box))
        return le;
    if (auto* cb = qobject_cast<QComboBox*>(box))
        return cb->lineEdit();
    return nullptr;
}

QString textOf(QWidget* box)
{
    if (auto* le = editOf(box))
        return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(box))
        return cb->currentText();
    return {};
}

// Start of the selection, or the caret position when nothing is selected.
int selStart(QWidget* box)
{
    auto* le = editOf(box);
    if (!le)
        return 0;
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}

// The character code a key press types, or -1 for a key that types no
// character (arrows, Delete, Home, End, function keys, Tab, which moves the
// focus). Ctrl with a letter types the control character of that letter.
int typedCode(const QKeyEvent* e)
{
    const int key = e->key();
    const auto mods = e->modifiers();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return -1;
    case Qt::Key_Backspace:
        return (mods & Qt::ControlModifier) ? 127 : KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = e->text();
    if (text.isEmpty())
        return -1;
    return text.at(0).unicode();
}

bool isNumberBox(KeyFilter kind) { return kind != KeyFilter::NoQuote; }

bool isNumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The number without the spaces that group its digits: a space between two
// characters of the number goes; a space before or after it, or between
// words, stays as it came.
QString withoutGroupingSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (platform::isGroupingSpace(text[i]) && !out.isEmpty() && isNumberChar(out.back())) {
            qsizetype next = i;
            while (next < text.size() && platform::isGroupingSpace(text[next]))
                ++next;
            if (next < text.size() && isNumberChar(text[next])) {
                i = next - 1;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// A number that comes into the box by a paste or a drop follows the rules of
// typing: the spaces that group its digits go, as the key filters refuse a
// typed space, so that the box shows the number it computes with; a whole
// number box takes no decimal point; a comma is the decimal point where the
// session writes one, when it is the number's only one and the number holds
// no "." (which would make it a thousands separator, or a second point).
// Anything else is refused whole, naming the box.
bool admitPastedNumber(QWidget* named, KeyFilter kind, QLineEdit* box, QString& text)
{
    text = withoutGroupingSpaces(text);
    const auto refuse = [&](const QString& message) {
        platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, {}, box->window());
        return false;
    };
    if (!text.contains(QLatin1Char(','))) {
        if (kind == KeyFilter::Digits && text.contains(QLatin1Char('.')))
            return refuse(pastedPointMessage(boxCaption(named)));
        return true;
    }
    if (kind != KeyFilter::Digits && commaIsDecimalSeparator() && text.count(QLatin1Char(',')) == 1) {
        QString whole = box->text();
        if (box->hasSelectedText())
            whole.remove(box->selectionStart(), box->selectedText().size());
        if (!whole.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('.'))) {
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            return true;
        }
    }
    return refuse(pastedCommaMessage(boxCaption(named), kind));
}

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QWidget* box, KeyFilter kind) : QObject(box), box_(box), kind_(kind) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        const int code = typedCode(e);
        if (code < 0)
            return false;
        if (code == KeyComma && isNumberBox(kind_) && e->text().size() == 1)
            return typedComma(watched, e);
        if (code == KeyPoint && e->text().size() == 1 && secondPointInCommaSession(e)) {
            shell::tellOnceKeysAreOver(box_, typedPointMessage());
            return true;
        }
        // A key press that types several characters at once (an input
        // method) passes only when it holds nothing but digits, or, in a
        // free-text box, no double quote.
        const QString text = e->text();
        if (text.size() > 1) {
            for (QChar c : text) {
                const bool ok = kind_ == KeyFilter::NoQuote     ? c.unicode() != KeyQuote
                                : kind_ == KeyFilter::AnyNumber ? c.unicode() != KeyComma
                                                                : isDigitKey(c.unicode());
                if (!ok)
                    return true;
            }
            return false;
        }
        return filter(code) == 0;
    }

private:
    // A comma that is the decimal point goes on as ".", under the rules of
    // "."; any other is refused, and the person told. The keypad's decimal
    // key is the decimal point itself, and a second one is refused as a
    // second "." is. A comma typed where the box holds a "." already cannot
    // be its decimal point: it is a thousands separator after a point, or a
    // second point, and dropping it without a word would leave a number
    // other than the one meant (1.234,5 would read 1.2345).
    bool typedComma(QObject* watched, const QKeyEvent* e)
    {
        const bool keypad = e->modifiers() & Qt::KeypadModifier;
        const bool hasPoint = textOf(box_).contains(QLatin1Char('.'));
        if (keypad || (kind_ != KeyFilter::Digits && commaIsDecimalSeparator() && !hasPoint)) {
            // A second decimal point is refused, as "." is.
            if (kind_ == KeyFilter::AnyNumber && hasPoint)
                return true;
            QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, e->modifiers(), QStringLiteral("."), e->isAutoRepeat(),
                            e->count());
            QCoreApplication::sendEvent(watched, &point);
            return true;
        }
        shell::tellOnceKeysAreOver(box_, typedCommaMessage(kind_));
        return true;
    }

    // Where the session writes a decimal comma, a "." typed into a decimal
    // box that holds its point already (typed as a comma, or as ".") is a
    // thousands separator more often than a slip: 1,234.5 would read 1.2345.
    // It is refused as a second point is, and the person told. The keypad's
    // decimal key is the decimal point itself, and a second one goes in
    // silence as a second "." does in a session of decimal points.
    bool secondPointInCommaSession(const QKeyEvent* e) const
    {
        return isNumberBox(kind_) && kind_ != KeyFilter::Digits && !(e->modifiers() & Qt::KeypadModifier)
            && commaIsDecimalSeparator() && textOf(box_).contains(QLatin1Char('.'));
    }

    int filter(int code) const
    {
        switch (kind_) {
        case KeyFilter::Signed: return NumericCharsOnly(box_, code);
        case KeyFilter::Unsigned: return DecimalCharsOnly(box_, code);
        case KeyFilter::Digits: return DigitsOnly(code);
        case KeyFilter::NoQuote: return code == KeyQuote ? 0 : code;
        case KeyFilter::AnyNumber: return code;
        }
        return code;
    }

    QWidget* box_;
    KeyFilter kind_;
};

} // namespace

int NumericCharsOnly(QWidget* TB, int Key)
{
    if (Key == KeyPoint)
        return textOf(TB).contains(QLatin1Char('.')) ? 0 : Key;
    if (Key == KeyMinus)
        return (textOf(TB).contains(QLatin1Char('-')) || selStart(TB) > 0) ? 0 : Key;
    return (Key == KeyBackspace || isDigitKey(Key)) ? Key : 0;
}

int DecimalCharsOnly(QWidget* TB, int Key)
{
    int result = Key;
    if (Key != KeyPoint && Key != KeyBackspace && !isDigitKey(Key))
        result = 0;
    if (result == KeyPoint && textOf(TB).contains(QLatin1Char('.')))
        result = 0;
    return result;
}

int DigitsOnly(int Key) { return (Key == KeyBackspace || isDigitKey(Key)) ? Key : 0; }

void installKeyFilter(QWidget* box, KeyFilter kind)
{
    if (!box)
        return;
    auto* filter = new KeyFilterObject(box, kind);
    box->installEventFilter(filter);
    // An editable combo box passes its keys on to its line edit.
    if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        cb->lineEdit()->installEventFilter(filter);
    if (QLineEdit* edit = editOf(box); edit && isNumberBox(kind))
        shell::setIncomingTextRule(edit, [box, kind](QLineEdit* e, QString& text) {
            return admitPastedNumber(box, kind, e, text);
        });
}

bool commaIsDecimalSeparator() { return QLocale().decimalPoint() == QStringLiteral(","); }

QString typedCommaMessage(KeyFilter kind)
{
    if (kind == KeyFilter::Digits)
        return QStringLiteral("This box takes a whole number: type it with digits only, without a comma.");
    return QStringLiteral("This box takes one decimal point, typed as a point (.), and no thousands separator: "
                          "the comma was not taken in.");
}

QString typedPointMessage()
{
    return QStringLiteral("This box takes one decimal point and no thousands separator: the second point was not "
                          "taken in.");
}

QString pastedCommaMessage(const QString& boxName, KeyFilter kind)
{
    const QString lead = QStringLiteral("The text pasted into the box \"%1\" holds a comma, so it was not taken in. ")
                             .arg(boxName);
    if (kind == KeyFilter::Digits)
        return lead + QStringLiteral("This box takes a whole number, written with digits only.");
    return lead + QStringLiteral("Write the number with a point (.) as its decimal point and no other separator.");
}

QString pastedPointMessage(const QString& boxName)
{
    return QStringLiteral("The text pasted into the box \"%1\" holds a decimal point, so it was not taken in. "
                          "This box takes a whole number, written with digits only.")
        .arg(boxName);
}

QString boxCaption(const QWidget* box)
{
    const QWidget* parent = box ? box->parentWidget() : nullptr;
    if (!parent)
        return box ? box->objectName() : QString();
    // A combo box's line edit is named by the combo box's caption.
    if (auto* cb = qobject_cast<const QComboBox*>(parent); cb && cb->lineEdit() == box)
        return boxCaption(cb);
    const QRect r = box->geometry();
    const QLabel* beside = nullptr;
    const QLabel* above = nullptr;
    for (const QLabel* l : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (l->text().trimmed().isEmpty())
            continue;
        const QRect g = l->geometry();
        if (g.right() <= r.left() + 4 && g.top() <= r.center().y() && g.bottom() >= r.center().y()) {
            if (!beside || g.right() > beside->geometry().right())
                beside = l;
        } else if (g.bottom() <= r.top() + 4 && g.left() < r.right() && g.right() > r.left()) {
            if (!above || g.bottom() > above->geometry().bottom())
                above = l;
        }
    }
    const QLabel* caption = beside ? beside : above;
    if (!caption)
        return box->objectName();
    QString text = caption->text();
    if (Qt::mightBeRichText(text))
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text = text.simplified();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('=')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace frame
