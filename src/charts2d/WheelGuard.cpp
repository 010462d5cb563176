/*
 * An event filter sits on each guarded control and decides for every wheel event who gets it. A
 * focused control handles the event itself; for an unfocused one a rebuilt copy goes straight to
 * the viewport of the closest enclosing scroll area. The decision rests on hasFocus() alone, so it
 * depends on the focus policy that is set when the filter is attached.
 */
#include "WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool guarded(const QObject *o)
{
    return qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QComboBox *>(o);
}

// The global position rounded to whole pixels, within the int range.
QPoint roundedGlobal(const QPointF &p)
{
    const auto round = [](double v) {
        // Clamping comes before the cast because converting a double outside the int range is
        // undefined. Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
        return int(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
    };
    return QPoint(round(p.x()), round(p.y()));
}

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent) {}

WheelGuard *WheelGuard::install(QWidget *root)
{
    auto *guard = new WheelGuard(root);
    // Without a root the guard has no parent, so the caller must own it.
    if (!root)
        return guard;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (guarded(w))
            guard->guard(w);
    return guard;
}

void WheelGuard::guard(QWidget *control)
{
    if (!control)
        return;
    // StrongFocus leaves out wheel focus. Under Qt::WheelFocus the first turn would itself focus
    // the control, and eventFilter() would then let the value change.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(this);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !guarded(watched))
        return QObject::eventFilter(watched, event);
    auto *control = static_cast<QWidget *>(watched);
    if (control->hasFocus())
        return QObject::eventFilter(watched, event);

    auto *wheel = static_cast<QWheelEvent *>(event);
    QWidget *up = control->parentWidget();
    while (up && !qobject_cast<QAbstractScrollArea *>(up))
        up = up->parentWidget();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(up); area && area->viewport()) {
        QWidget *viewport = area->viewport();
        // The position must be local to the viewport, not to the control, so it is mapped anew
        // from the global one.
        QWheelEvent forwarded(viewport->mapFromGlobal(roundedGlobal(wheel->globalPosition())),
                              wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(),
                              wheel->inverted(), wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &forwarded);
    }
    // Consumed even without a scroll area: the value never moves under an idle wheel.
    return true;
}
