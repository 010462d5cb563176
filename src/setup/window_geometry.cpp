/*
 * Moves a window's size and place into and out of QSettings; restore and store open the same group
 * and key themselves, while write_place uses the settings object and group its caller has open.
 */
#include "window_geometry.h"

#include <QLatin1String>
#include <QSettings>
#include <QWidget>

namespace window_geometry {

bool restore(QWidget *window, const char *group)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(group));
    // A missing key reads as an empty byte array, which restoreGeometry() turns down.
    const bool restored = window->restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    return restored;
}

void store(QWidget *window, const char *group)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(group));
    settings.setValue(QStringLiteral("geometry"), window->saveGeometry());
    settings.endGroup();
    settings.sync();
}

void write_place(QSettings &settings, QWidget *window, const QString &prefix)
{
    // Nothing is synced here; that is left to the owner of settings.
    settings.setValue(prefix + "geometry", window->saveGeometry());
    settings.setValue(prefix + "wx", window->x());
    settings.setValue(prefix + "wy", window->y());
    settings.setValue(prefix + "width", window->width());
    settings.setValue(prefix + "height", window->height());
}

} // namespace window_geometry
