/*
 * Reads and writes a control's back and fore colour as 0x00BBGGRR values or system-colour
 * references, picking the palette role by the kind of control. A read reports the role's desktop
 * reference when the control has not set that role on itself, and the active colour otherwise. A
 * write with a reference either drops the role, so the control follows the desktop again, or
 * copies the desktop colour it names; a plain value sets the colour itself. HighlightControl keeps
 * the colours in one program-wide pair before painting red on white, and RestoreControlColours
 * writes that pair back, so a later highlight of another control replaces what a restore brings
 * back.
 */
#include "shell/ControlColours.h"
#include "shell/TestAccess.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace shell::ControlColours {

namespace {

// One pair for the whole program: the colours of the box highlighted last.
std::uint32_t g_savedBack = 0;
std::uint32_t g_savedFore = 0;

// In 0x00BBGGRR, 255 is 0x0000FF: red 255, green and blue 0.
constexpr std::uint32_t Red = 255;
constexpr std::uint32_t White = 0xFFFFFF;
// The top bit marks a reference rather than a colour; readRole reports one and writeRole looks it
// up.
constexpr std::uint32_t SysFlag = 0x80000000u;

bool isTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Text boxes are tested before buttons, and anything else falls to the Window roles.
QPalette::ColorRole backRole(const QWidget* w)
{
    if (isTextBox(w))
        return QPalette::Base;
    if (qobject_cast<const QAbstractButton*>(w))
        return QPalette::Button;
    return QPalette::Window;
}

QPalette::ColorRole foreRole(const QWidget* w)
{
    if (isTextBox(w))
        return QPalette::Text;
    if (qobject_cast<const QAbstractButton*>(w))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

// The reference a control reports for a role it takes from the desktop.
std::uint32_t defaultReference(QPalette::ColorRole role)
{
    switch (role) {
    // Button and Window both report SysButtonFace; a role outside these four reports
    // SysButtonText.
    case QPalette::Base: return SysWindowBackground;
    case QPalette::Text: return SysWindowText;
    case QPalette::Button:
    case QPalette::Window: return SysButtonFace;
    default: return SysButtonText;
    }
}

// The desktop role a reference names; NoRole for one this module does not know.
QPalette::ColorRole referenceRole(std::uint32_t ref)
{
    switch (ref) {
    case SysWindowBackground: return QPalette::Base;
    case SysWindowText: return QPalette::Text;
    case SysHighlight: return QPalette::Highlight;
    case SysHighlightText: return QPalette::HighlightedText;
    case SysButtonFace: return QPalette::Button;
    case SysButtonText: return QPalette::ButtonText;
    default: return QPalette::NoRole;
    }
}

// Alpha is dropped; QColor(255, 128, 0) gives 0xFF | (0x80 << 8) = 0x0080FF.
std::uint32_t toValue(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

QColor fromValue(std::uint32_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

bool readRole(const QWidget* w, QPalette::ColorRole role, std::uint32_t& value)
{
    if (!w)
        return false;
    const QPalette& p = w->palette();
    // Both checks are needed: a colour the widget only takes from its parent or the application
    // counts as the desktop's and reports the reference.
    if (!p.isBrushSet(QPalette::Active, role) || !w->testAttribute(Qt::WA_SetPalette))
        value = defaultReference(role);
    else
        value = toValue(p.color(QPalette::Active, role));
    return true;
}

// The control's palette with this role no longer set, so it follows the desktop again.
QPalette withoutRole(const QPalette& cur, QPalette::ColorRole role)
{
    // Starts from a fresh palette and copies only the brushes the control set itself, leaving out
    // this role.
    QPalette np;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto rr = static_cast<QPalette::ColorRole>(r);
            if (rr != role && cur.isBrushSet(group, rr))
                np.setBrush(group, rr, cur.brush(group, rr));
        }
    }
    return np;
}

bool writeRole(QWidget* w, QPalette::ColorRole role, std::uint32_t value)
{
    if (!w)
        return false;
    if (value & SysFlag) {
        // A reference equal to the one readRole reports for this role clears the role instead of
        // copying a colour, so restoring a saved default lets the control follow the desktop
        // again.
        if (value == defaultReference(role)) {
            w->setPalette(withoutRole(w->palette(), role));
            return true;
        }
        const QPalette::ColorRole src = referenceRole(value);
        if (src == QPalette::NoRole)
            return false;
        QPalette p = w->palette();
        // The desktop colour is copied as it is now; a later change of the desktop's palette does
        // not reach this control.
        p.setColor(role, QApplication::palette(w).color(QPalette::Active, src));
        w->setPalette(p);
        return true;
    }
    // Without the top bit, any bit in the high byte is no colour: 0x01000000 is refused.
    if (value > 0xFFFFFFu)
        return false;
    QPalette p = w->palette();
    p.setColor(role, fromValue(value));
    w->setPalette(p);
    // A child widget paints a Window-role background only with autoFillBackground set.
    if (role == QPalette::Window && !w->isWindow())
        w->setAutoFillBackground(true);
    return true;
}

} // namespace

bool BackColor(const QWidget* control, std::uint32_t& value) { return control && readRole(control, backRole(control), value); }
bool ForeColor(const QWidget* control, std::uint32_t& value) { return control && readRole(control, foreRole(control), value); }
bool SetBackColor(QWidget* control, std::uint32_t value) { return control && writeRole(control, backRole(control), value); }
bool SetForeColor(QWidget* control, std::uint32_t value) { return control && writeRole(control, foreRole(control), value); }

std::uint32_t ColourValue(const QColor& colour) { return toValue(colour); }

std::uint32_t SavedBackColor() { return g_savedBack; }
std::uint32_t SavedForeColor() { return g_savedFore; }

void HighlightControl(QWidget* control)
{
    // Each step by itself: a read that fails leaves the saved value as it was.
    std::uint32_t v = 0;
    if (BackColor(control, v))
        g_savedBack = v;
    if (ForeColor(control, v))
        g_savedFore = v;
    SetBackColor(control, Red);
    SetForeColor(control, White);
}

void RestoreControlColours(QWidget* control)
{
    // Before any highlight the pair is 0, which writes black as a plain value.
    SetBackColor(control, g_savedBack);
    SetForeColor(control, g_savedFore);
}

} // namespace shell::ControlColours
