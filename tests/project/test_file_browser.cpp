// Examples and templates browser: what the tree shows, how a choice is made, and where
// the project page points it.

#include "project/file_browser.h"
#include "dialog_gates_script.h"
#include "project/simfile.h"
#include "tovu_test.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Creates the folders first, because QFile::open doesn't make them. A failure ends the whole run,
// since the tests would otherwise fail later for want of the file.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

// Names the tree shows directly under its root, once the model has read the folder.
QStringList shown(QTreeView *tree)
{
    // The count is 0 until the model has read the folder, which it does in the background, so
    // callers have to poll this with QTRY_COMPARE. Sorting makes the result independent of the
    // model's row order.
    auto *model = static_cast<QFileSystemModel *>(tree->model());
    const QModelIndex root = tree->rootIndex();
    QStringList names;
    for (int i = 0; i < model->rowCount(root); ++i)
        names << model->index(i, 0, root).data().toString();
    names.sort();
    return names;
}

} // namespace

// The tests share one temporary folder tree that they don't change, so they can run in any order;
// the last test works on the program's own folder instead.
class test_file_browser : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // notes.txt is there to be filtered out, and the empty folder to show that a folder is listed
    // even without a project in it.
    void initTestCase()
    {
        touch(tmp.filePath("root/a.jsdb"));
        touch(tmp.filePath("root/notes.txt"));
        touch(tmp.filePath("root/sub/b.jsdb"));
        QDir().mkpath(tmp.filePath("root/empty"));
    }

    void shows_projects_and_folders_only()
    {
        file_browser browser;
        browser.set_newPath(tmp.filePath("root"));
        auto *tree = browser.findChild<QTreeView *>("treeView_jsdb");
        const QStringList expected{"a.jsdb", "empty", "sub"};
        QTRY_COMPARE(shown(tree), expected);
        // Column 3 of a QFileSystemModel is the date of last change.
        QVERIFY(tree->isColumnHidden(3));
    }

    void choosing_a_file()
    {
        file_browser browser;
        browser.set_newPath(tmp.filePath("root"));
        auto *tree = browser.findChild<QTreeView *>("treeView_jsdb");
        auto *select = browser.findChild<QPushButton *>("pushButton_select");
        auto *model = static_cast<QFileSystemModel *>(tree->model());
        QTRY_COMPARE(shown(tree).size(), 3);
        QVERIFY(!select->isEnabled());

        // The signal is emitted directly, so the test depends neither on where the row is drawn
        // nor on the window being shown.
        emit tree->clicked(model->index(tmp.filePath("root/a.jsdb")));
        QVERIFY(select->isEnabled());
        QCOMPARE(browser.retrieve_fileName(), QString("a.jsdb"));
        QCOMPARE(browser.retrieve_filePath(), tmp.filePath("root/a.jsdb"));

        // A folder after a file keeps the file chosen but cannot be selected.
        emit tree->clicked(model->index(tmp.filePath("root/sub")));
        QVERIFY(!select->isEnabled());
        QCOMPARE(browser.retrieve_filePath(), tmp.filePath("root/a.jsdb"));
    }

    // The first column holds object names, which findChild looks up in the dialog.
    void buttons_end_the_dialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("select") << "pushButton_select" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "pushButton_cancel" << int(QDialog::Rejected);
    }

    void buttons_end_the_dialog()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        file_browser browser;
        browser.set_newPath(tmp.filePath("root"));
        auto *tree = browser.findChild<QTreeView *>("treeView_jsdb");
        auto *model = static_cast<QFileSystemModel *>(tree->model());
        QTRY_COMPARE(shown(tree).size(), 3);
        // A file has to be chosen first: click() does nothing on a disabled button, and the select
        // button starts disabled.
        emit tree->clicked(model->index(tmp.filePath("root/a.jsdb")));
        browser.show();
        browser.findChild<QPushButton *>(button)->click();
        QCOMPARE(browser.result(), result);
        QVERIFY(!browser.isVisible());
        QVERIFY(QSettings().contains("jsdbbrowser/geometry"));
    }

    void page_points_at_the_program_folder()
    {
        // Never a folder of the build machine: the examples travel with the program.
        const QString folder = simfile::examples_folder();
        QCOMPARE(folder, QDir(QCoreApplication::applicationDirPath()).filePath("JSDB"));
        // The model only roots itself in a folder that exists; make one for the run.
        const bool made = !QFileInfo::exists(folder) && QDir().mkpath(folder);
        // Runs on every way out, including a failed comparison. A folder that was there before is
        // left alone, and rmdir removes no folder that has something in it.
        const auto cleanup = qScopeGuard([&] {
            if (made)
                QDir().rmdir(folder);
        });

        // The callback has to be set before the page opens its dialog. It notes the model's root
        // and rejects the dialog, so that the call comes back without a user. Should no dialog
        // appear, root stays empty and the comparison fails.
        dialog_gates_script gates;
        QString root;
        gates.onDialog = [&](QDialog *d) {
            auto *tree = d->findChild<QTreeView *>("treeView_jsdb");
            root = static_cast<QFileSystemModel *>(tree->model())->rootPath();
            d->reject();
            return d->result();
        };
        simfile page;
        page.openFile_examples();
        QCOMPARE(root, folder);
    }
};

TOVU_TEST_MAIN(test_file_browser)
#include "test_file_browser.moc"
