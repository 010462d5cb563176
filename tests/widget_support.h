#pragma once
// Shared by the widget tests and the screenshot programs (which are not tests: they drive
// a window as a user would and save a picture of it for the README).

#include <QApplication>
#include <algorithm>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QString>

// The named child of parent. A missing one stops the program at once: every later step
// would only crash on it.
template <typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

namespace screenshot {

// The program's names and its own look, as the main window loads them; the settings
// store was isolated before the application was made.
inline void prepare(QApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));
}

// Two pictures side by side, gap pixels apart on background.
inline QImage side_by_side(const QPixmap &left, const QPixmap &right, int gap, const QColor &background)
{
    QImage both(left.width() + gap + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    both.fill(background);
    QPainter paint(&both);
    paint.drawPixmap(0, 0, left);
    paint.drawPixmap(left.width() + gap, 0, right);
    paint.end();
    return both;
}

} // namespace screenshot
