/*
 * Carries out the focus rule of the text boxes with one event filter, FocusRule, made once and
 * owned by the application object. installFocusRule puts that filter on each box and stores the
 * look in a property of the box, so the one filter serves both looks. The filter never consumes an
 * event, so each box's own focus handling still runs after it.
 */
#include "frame/BoxFocus.h"
#include "shell/ControlColours.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace frame {

namespace {

const char* const kHighlighted = "focusHighlighted";

class FocusRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::FocusIn;
        // Only focus events are handled; every other event passes straight on.
        if (!in && event->type() != QEvent::FocusOut)
            return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu takes the focus with the popup reason, and that loan changes neither
        // colours nor selection in either direction.
        if (!box || reason == Qt::PopupFocusReason)
            return false;
        const bool highlighted = box->property(kHighlighted).toBool();
        if (!in) {
            if (highlighted)
                shell::ControlColours::RestoreControlColours(box);
            return false;
        }
        if (highlighted)
            shell::ControlColours::HighlightControl(box);
        // Activation of the window restores the highlight but leaves the selection and caret as
        // they were.
        if (reason == Qt::ActiveWindowFocusReason)
            return false;
        box->selectAll();
        // A mouse press places the caret after the focus arrives, which undoes the selection. A
        // zero-delay timer selects again once the click has been handled, unless the box is gone
        // or the focus has moved on.
        if (reason == Qt::MouseFocusReason) {
            QPointer<QLineEdit> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->hasFocus())
                    guard->selectAll();
            });
        }
        return false;
    }
};

FocusRule& rule()
{
    // Lives as long as the application; made for the first box.
    static auto* r = new FocusRule(QCoreApplication::instance());
    return *r;
}

} // namespace

void installFocusRule(QLineEdit* box, FocusLook look)
{
    if (!box)
        return;
    box->setProperty(kHighlighted, look == FocusLook::Highlighted);
    // Removing first means a repeated call for the same box keeps a single installation, with only
    // its look updated.
    box->removeEventFilter(&rule());
    box->installEventFilter(&rule());
}

} // namespace frame
