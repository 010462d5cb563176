// First start: the default settings other windows expect, the install record and the
// database check that decides whether a speciation can be started.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dbtools/dbmanager.h"
#include "install_check.h"
#include "foundation/ui/dialog_gates.h"

#include <QDebug>
#include <QSettings>

namespace {

const char *installQuestion =
    "Thermodynamic database files were not found on this computer.\n\nEither this is the first-time "
    "installation of this program or it has been moved from its pre-set location.\n\nInstall database ?";
const char *installWarning = "Use Database Manager to set databases and their locations before starting simulations.";
const char *reinstallQuestion = "Thermodynamic database files could not be located.\nReinstall database ?";
const char *reinstallWarning = "Use Database Manager to set databases and their locations before proceeding.";

// Rewrites array in the current group with n entries made by fill(settings, i).
template <class Fill>
void rewriteArray(QSettings &settings, const QString &array, int n, Fill fill)
{
    // Drop stale entries beyond n as well as the size.
    settings.remove(array);
    // QSettings counts array entries from 1 in storage. With n = 4 it stores a size of 4 and the
    // entries 1 to 4, while the loop index runs from 0 to 3.
    settings.beginWriteArray(array, n);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        fill(settings, i);
    }
    settings.endArray();
}

// A missing array reads as size 0, so it counts as incomplete and gets its defaults. endArray is
// needed even though nothing is read, or later keys would land inside the array.
int arraySize(QSettings &settings, const QString &array)
{
    const int n = settings.beginReadArray(array);
    settings.endArray();
    return n;
}

} // namespace

// The type names are rewritten at every start, but the two file lists only when their size differs
// from the number of types. With four types, a list of four entries keeps the user's files, while
// one of three or none is replaced as a whole.
void MainWindow::settings_write_defaults()
{
    const QList<QString> labels = gl.dbtypes_list();
    const int n = static_cast<int>(labels.size());
    QSettings settings;

    settings.beginGroup("DEFAULT");
    rewriteArray(settings, "DBTypes", n, [&](QSettings &s, int i) { s.setValue("aDBType", labels.at(i)); });
    settings.endGroup();

    settings.beginGroup("DBParser");
    if (arraySize(settings, "file_types") != n)
        rewriteArray(settings, "file_types", n, [](QSettings &s, int i) {
            s.setValue("file_source", "source database file not set");
            s.setValue("file_target", "output database file not set");
            s.setValue("dbtype_enum", i);
        });
    settings.endGroup();

    settings.beginGroup("DB");
    if (arraySize(settings, "file_DBTypes") != n)
        rewriteArray(settings, "file_DBTypes", n, [](QSettings &s, int) {
            s.setValue("file", "reference database file not set");
            s.setValue("user", "user database file not set");
        });
    settings.endGroup();

    // Writes the changes to storage now instead of leaving that to the event loop.
    settings.sync();
}

// The record is written only when the installer was accepted; after a cancel the type stays empty
// and the next call offers the installer again. The database check follows in either case.
void MainWindow::firstInstall_patch()
{
    QSettings settings;
    settings.beginGroup("TOVU.EQ");
    const QString type = settings.value("tovutype").toString();
    settings.endGroup();

    if (type.isEmpty()) {
        install_check installer(nullptr);
        if (dialog_gates::current().run_dialog(&installer) == QDialog::Accepted) {
            settings.beginGroup("TOVU.EQ");
            settings.setValue("tovutype", "tovu.eq");
            settings.setValue("versionTovu", gl.version_simulator());
            settings.setValue("tagCompilation", gl.tag_compilation());
            settings.setValue("versionDB", gl.version_database());
            settings.setValue("formatJSDB", gl.default_format_jsdb());
            settings.endGroup();
            settings.sync();
        }
    }
    database_check(QString::fromLatin1(installQuestion), "MW: install patch, DB default set.",
                   QString::fromLatin1(installWarning));
}

void MainWindow::verify_dbmgr_status()
{
    database_check(QString::fromLatin1(reinstallQuestion), "MW: verify DB default locations.",
                   QString::fromLatin1(reinstallWarning));
}

// The manager is created here only to check and copy files and is never shown. The function either
// returns early with Speciation enabled, or reaches the warning with it disabled.
void MainWindow::database_check(const QString &question, const char *logLine, const QString &warning)
{
    dbmanager check(nullptr);
    if (check.verify_databaseTypeSet()) {
        ui->pushButton_Speciation->setEnabled(true);
        return;
    }
    ui->pushButton_Speciation->setEnabled(false);
    // The answer is the position in the button list, so 0 is "YES" and anything else goes straight
    // to the warning. The offset places the question relative to the window: with the window at
    // (300, 200) it is asked for at (420, 350).
    if (dialog_gates::current().choose(question, {QStringLiteral("YES"), QStringLiteral("NO")},
                                       pos() + QPoint(120, 150)) == 0) {
        for (int type = 0; type < 4; ++type)
            check.set_DBDefault_locations_extCall(type);
        qDebug() << logLine;
        // A copy can fail: only a database that is really there enables Speciation.
        if (check.verify_databaseTypeSet()) {
            ui->pushButton_Speciation->setEnabled(true);
            return;
        }
    }
    // Without embedded defaults there was nothing to install: name what is missing.
    const QStringList missing = check.missing_defaults();
    // The warning appears after a "NO" as well as after an installation that did not pass the
    // second check. The names of missing defaults are added only if there are some.
    dialog_gates::current().warn(this, QString(),
                                 missing.isEmpty() ? warning
                                                   : warning + QStringLiteral("\n\n")
                                                         + dbmanager::missing_defaults_message(missing));
}
