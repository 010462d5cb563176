/*
 * Reads a style sheet from the Qt resources; when it cannot, the bar stays as it was.
 */
#include "toolbar_menus.h"

#include <QFile>

bool apply_toolbar_style(QToolBar *bar)
{
    QFile sheet(QStringLiteral(":/styleSheets/qss_toolBar_std.qss"));
    if (!sheet.exists() || !sheet.open(QIODevice::ReadOnly))
        return false;
    bar->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    return true;
}
