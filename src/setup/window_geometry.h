#pragma once
// Where the set-up page and its dialogs keep their size and place between sessions: each
// under its own settings group, the geometry as saveGeometry() gives it.

class QSettings;
class QString;
class QWidget;

namespace window_geometry {

// Restores the window's stored geometry; false where the group holds none.
bool restore(QWidget *window, const char *group);

// Stores the window's geometry under the group and syncs.
void store(QWidget *window, const char *group);

// Writes the window's geometry, corner and size into the open group, each key after prefix
// ("geometry", "wx", "wy", "width", "height").
void write_place(QSettings &settings, QWidget *window, const QString &prefix);

} // namespace window_geometry
