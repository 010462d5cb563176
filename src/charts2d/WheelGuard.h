#pragma once
// Keeps the mouse wheel from changing a spin box or combo box the user has not clicked into:
// over such a control the wheel scrolls the nearest scroll area instead, so turning it down
// a column of controls never alters a value on the way.

#include <QObject>

class QWidget;

class WheelGuard : public QObject
{
    Q_OBJECT

public:
    explicit WheelGuard(QObject *parent = nullptr);

    // Guards every spin box and combo box under root that exists now; the guard is root's child.
    static WheelGuard *install(QWidget *root);
    // Takes focus by tab and click only, and sends an unfocused wheel on to the scroll area.
    void guard(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
