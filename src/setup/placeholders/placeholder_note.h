#pragma once
// Shared look of the stand-ins for windows of the set-up page whose own classes come later.

#include <QString>

class QLabel;
class QWidget;

namespace setup_placeholder {
// Puts a centred note "<title> is not available in this build" on the widget; returns it.
QLabel *fill(QWidget *widget, const QString &title);
} // namespace setup_placeholder
