#pragma once
// Shared look of the stand-ins for pages and windows whose own subsystem is not built yet.

#include <QString>

class QWidget;

namespace placeholder {
// Puts a centred note "<title> is not available in this build" on the widget.
void fill(QWidget *widget, const QString &title);
} // namespace placeholder
