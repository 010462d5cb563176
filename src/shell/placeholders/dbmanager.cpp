/*
 * Checks that the selected reference database is on disk and installs an embedded one in its place
 * when asked. Both duties meet in the "DB" settings group, where "dbtype_index" picks an entry of
 * the "file_DBTypes" array. An install accepts the dialog and emits the update signal even when
 * the copy failed, so the signal alone does not tell that a database was installed.
 */
#include "dbmanager.h"

#include "placeholder_page.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// The position is the database type, and ntypes must match the number of names because it bounds
// the index.
const char *defaultNames[] = {"db-EQ3v1996-cmp.db", "db-EQ3v1996-geo.db", "db-EQ3v1996-sup.db",
                              "db-EQ3v1996-ymp.db"};
constexpr int ntypes = 4;
} // namespace

dbmanager::dbmanager(QWidget *parent) : QDialog(parent)
{
    placeholder::fill(this, QStringLiteral("Database manager"));
    resize(500, 300);
}

bool dbmanager::verify_databaseTypeSet()
{
    QSettings settings;
    settings.beginGroup("DB");
    const int type = settings.value("dbtype_index").toInt();
    // With no stored array the size is 0, so even the default type 0 is out of range and the check
    // fails.
    const int n = settings.beginReadArray("file_DBTypes");
    QString file;
    if (type >= 0 && type < n) {
        settings.setArrayIndex(type);
        file = settings.value("file").toString();
    }
    settings.endArray();
    settings.endGroup();
    return !file.isEmpty() && QFileInfo(file).isFile();
}

void dbmanager::set_DBDefault_locations_extCall(int type)
{
    if (type < 0 || type >= ntypes)
        type = 0;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/DBSET");
    QDir().mkpath(folder);
    const QString name = QString::fromLatin1(defaultNames[type]);
    const QString target = folder + QLatin1Char('/') + name;
    const QString backup = target + QStringLiteral("-bak");
    bool movedAside = false;
    if (QFile::exists(target)) {
        // Neither rename nor copy overwrites an existing file, so the old backup has to go first.
        // If the move fails, the copy below fails too and the present database stays.
        QFile::remove(backup);
        movedAside = QFile::rename(target, backup);
    }
    const QString source = QStringLiteral(":/thermo/") + name;
    const bool copied = QFile::copy(source, target);
    // A file copied out of the resources is read-only; the owner needs to write to it.
    if (copied)
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const bool installed = copied && QFileInfo(target).size() > 0;
    // A failed copy must not leave the settings pointing at a database that was moved away.
    if (!installed && movedAside) {
        QFile::remove(target);
        QFile::rename(backup, target);
    }
    if (installed) {
        QSettings settings;
        settings.beginGroup("DB");
        // Keeps the array from shrinking: 6 recorded entries stay 6, none becomes 4.
        const int n = qMax(ntypes, settings.beginReadArray("file_DBTypes"));
        settings.endArray();
        settings.beginWriteArray("file_DBTypes", n);
        settings.setArrayIndex(type);
        settings.setValue("file", target);
        settings.setValue("user", folder + QStringLiteral("/db_UserLocal.db"));
        settings.endArray();
        settings.setValue("dbtype_index", type);
        settings.endGroup();
        settings.sync();
    } else {
        qDebug() << "DM: ##### could not install default database" << source << "into" << target;
    }
    accept();
    emit signal_dbmgr_updated();
}
