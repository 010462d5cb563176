#pragma once
// Shared style constants of tables and input fields.

#include <QColor>
#include <QString>

class format_style
{
public:
    format_style() {}

    int tableCell_height() { return 28; }
    QString field_colorNormal() { return QStringLiteral("#f6f6f6"); } // field at rest
    QString field_colorActive() { return QStringLiteral("#e6f7ff"); } // field being edited
    QColor tableCell_background() { return QColor(245, 245, 245); }
    QColor tableCell_selected() { return QColor(240, 240, 220); }
    QColor tableCell_inUse() { return QColor(225, 231, 243); }
};
