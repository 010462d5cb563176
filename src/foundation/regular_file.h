#pragma once
// A path that names no regular file must not be opened as one: a folder reads as empty, a FIFO
// blocks the program until it is killed, a device never ends. Readers check before they open.

#include <QString>

// Why the path cannot be read as a file ("it is a FIFO (named pipe), not a regular file"), or
// empty: for a regular file or a link to one, and for a path that names nothing, whose open
// says why itself.
QString not_regular_file(const QString &path);
