/*
 * Asks the file system what a path names and words anything but a regular file as a phrase for an
 * error message, an empty string meaning no objection.
 */
#include "regular_file.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

QString not_regular_file(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString kind;
#ifdef Q_OS_UNIX
    // stat, not lstat: a link is as good as what it names.
    struct stat st {};
    // The mode is read only once stat has succeeded; a failed call, whatever its cause, gives the
    // empty answer.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        kind = QStringLiteral("a directory");
    else if (S_ISFIFO(st.st_mode))
        kind = QStringLiteral("a FIFO (named pipe)");
    else if (S_ISCHR(st.st_mode))
        kind = QStringLiteral("a character device");
    else if (S_ISBLK(st.st_mode))
        kind = QStringLiteral("a block device");
    else if (S_ISSOCK(st.st_mode))
        kind = QStringLiteral("a socket");
    else
        kind = QStringLiteral("something else");
#else
    // QFileInfo follows links as well, but here only folders are told from the rest.
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    kind = info.isDir() ? QStringLiteral("a directory") : QStringLiteral("something else");
#endif
    return QStringLiteral("it is %1, not a regular file").arg(kind);
}
