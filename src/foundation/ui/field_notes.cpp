/*
 * Explains a control's state by putting a reason above its usual tooltip or popping it up just
 * below the control.
 */
#include "field_notes.h"

#include <QPoint>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace field_notes {

void set(QWidget *control, const QString &reason)
{
    // The first call saves the original tooltip, so later reasons replace each other.
    QVariant base = control->property("form_tip");
    if (!base.isValid()) {
        base = control->toolTip();
        control->setProperty("form_tip", base);
    }
    control->setToolTip(reason.isEmpty() ? base.toString() : reason + "\n\n" + base.toString());
}

void show_now(QWidget *control, const QString &reason)
{
    if (control->isVisible())
        QToolTip::showText(control->mapToGlobal(control->rect().bottomLeft() + QPoint(0, 1)), reason, control);
}

} // namespace field_notes
