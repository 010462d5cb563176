#pragma once
// A reason given at a control, for the user who cannot see the message pane: in its tool
// tip, before the tip its form gave it, and at once beside it when it is on screen.

#include <QString>

class QWidget;

namespace field_notes {

// The control's tool tip: the reason, then the form's own tip (kept at the first call);
// the form's tip alone when the reason is empty.
void set(QWidget *control, const QString &reason);
// Shows the reason below the control at once, when the control is on screen.
void show_now(QWidget *control, const QString &reason);

} // namespace field_notes
