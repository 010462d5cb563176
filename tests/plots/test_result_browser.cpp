// The plots window's file browser on a folder of result files written by the project writer:
// what the tree lists, reading files, the data stack and its order, the description pane, the
// browser's settings, and files of one name in two folders.

#include "dialog_gates_script.h"
#include "plots_window_support.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace plots_window;

namespace {

QString icon_of(QTreeWidgetItem *it)
{
    return it->data(0, Qt::UserRole + 1).toString();
}

} // namespace

class test_result_browser : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;

private slots:
    void initTestCase()
    {
        root = tmp.filePath("projects");
        QVERIFY(write_folder(root));
    }
    void init() { clear_store(); }

    void listing_rules()
    {
        plots_driver w;
        w.load_files(root);
        QCOMPARE(tree(w)->topLevelItemCount(), 1);
        QTreeWidgetItem *top = tree(w)->topLevelItem(0);
        QCOMPARE(top->text(0), QString("projects"));
        QCOMPARE(top->text(1), root);
        QCOMPARE(icon_of(top), QString(":/icons/folder-open-40px.png"));
        // Folders and ".jsdb" files, case ignored in the order; the extension's case counts.
        QCOMPARE(child_names(top), (QStringList{"archive", "coast.jsdb", "empty", "lake.summer.jsdb", "textonly"}));
        QCOMPARE(icon_of(item(w, {"archive"})), QString(":/icons/folder-40px.png"));
        QCOMPARE(icon_of(item(w, {"coast.jsdb"})), QString(":/icons/file-40px.png"));
        QCOMPARE(icon_of(item(w, {"empty"})), QString(":/icons/folder-empty-40px.png"));
        QCOMPARE(icon_of(item(w, {"textonly"})), QString(":/icons/folder-40px.png"));
        QVERIFY(child_names(item(w, {"archive"})).isEmpty());

        // A folder with no result file ends empty once it is listed.
        click(w, {"textonly"});
        QVERIFY(child_names(item(w, {"textonly"})).isEmpty());
        QCOMPARE(icon_of(item(w, {"textonly"})), QString(":/icons/folder-empty-40px.png"));
        QVERIFY(!item(w, {"textonly"})->isSelected());
        click(w, {"empty"});
        QCOMPARE(icon_of(item(w, {"empty"})), QString(":/icons/folder-empty-40px.png"));

        click(w, {"archive"});
        QCOMPARE(child_names(item(w, {"archive"})), QStringList{"coast.jsdb"});
        item(w, {"archive"})->setExpanded(false);
        QCOMPARE(icon_of(item(w, {"archive"})), QString(":/icons/folder-40px.png"));
        item(w, {"archive"})->setExpanded(true);
        QCOMPARE(icon_of(item(w, {"archive"})), QString(":/icons/folder-open-40px.png"));
        QVERIFY(w.files().isEmpty());
    }

    // Selecting a folder reads it from the disk again.
    void folders_are_read_again()
    {
        plots_driver w;
        w.load_files(root);
        QVERIFY(plots_fixture::touch(root + "/empty/later.jsdb"));
        click(w, {"empty"});
        QCOMPARE(child_names(item(w, {"empty"})), QStringList{"later.jsdb"});
        QVERIFY(QFile::remove(root + "/empty/later.jsdb"));
    }

    void reading_a_file_lists_its_waters()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        QCOMPARE(child_names(item(w, {"coast.jsdb"})), (QStringList{"sea", "river", "blank"}));
        QVERIFY(!item(w, {"coast.jsdb"})->isSelected());
        QCOMPARE(item(w, {"coast.jsdb", "sea"})->text(1), QString("WATER"));
        QCOMPARE(w.files().size(), 1);
        const one_data_jsdb &f = w.files()[0];
        QCOMPARE(f.filePath, root + "/coast.jsdb");
        QCOMPARE(f.fileName, QString("coast.jsdb"));
        QCOMPARE(f.hasResult, (QList<bool>{true, true, false}));
        QCOMPARE(f.data->nameOHrxn, QString("OH-"));
        QVERIFY(w.stack().isEmpty());
    }

    // Only waters with results are stacked, in the order in which they were selected.
    void stack_follows_the_selection_order()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "river"});
        click(w, {"coast.jsdb", "sea"});
        QCOMPARE(stacked(w), (QStringList{"coast.jsdb:river@8", "coast.jsdb:sea@12.5"}));
        click(w, {"coast.jsdb", "blank"});
        QVERIFY(!item(w, {"coast.jsdb", "blank"})->isSelected());
        QCOMPARE(w.stack().size(), 2);
        click(w, {"coast.jsdb", "river"});
        QCOMPARE(stacked(w), QStringList{"coast.jsdb:sea@12.5"});

        const QString pane = child<QTextEdit>(&w, "textEdit_waterDesc")->toPlainText();
        QVERIFY(pane.contains("FILE: sea\n  result found\n no. elements : 3\n     solutes  : 5\n     gases    : 1\n"
                              "     minerals : 2"));
        QVERIFY(pane.contains("FILE: blank\n  no result found"));
        // Every pass describes every selected water again, in the selection order, and the
        // pane keeps what the passes before wrote: river at four passes of which the last
        // deselected it, sea at three.
        QCOMPARE(pane.count("FILE: river"), 3);
        QCOMPARE(pane.count("FILE: sea"), 3);
        QCOMPARE(pane.count("FILE: blank"), 1);
        QVERIFY(pane.indexOf("FILE: river") < pane.indexOf("FILE: sea"));
        QVERIFY(pane.endsWith("FILE: sea\n  result found\n no. elements : 3\n     solutes  : 5\n     gases    : 1\n"
                              "     minerals : 2"));
        // A heading is bold and blue, the lines under it plain.
        const QTextDocument *doc = child<QTextEdit>(&w, "textEdit_waterDesc")->document();
        const QTextBlock heading = doc->findBlock(pane.lastIndexOf("FILE: sea"));
        const QTextCharFormat head = heading.begin().fragment().charFormat();
        QCOMPARE(head.fontWeight(), int(QFont::Bold));
        QCOMPARE(head.foreground().color(), QColor(Qt::blue));
        QCOMPARE(heading.next().begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
        const one_data_plot &sea = w.stack()[0];
        QCOMPARE(sea.solutes.size(), 5);
        QCOMPARE(sea.solutes, sea.result->soln_aq);
        QCOMPARE(sea.solids, sea.result->soln_solidrxns);
    }

    void waters_of_several_files()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"lake.summer.jsdb"});
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        click(w, {"lake.summer.jsdb", "W1"});
        QCOMPARE(stacked(w), (QStringList{"coast.jsdb:sea@12.5", "lake.summer.jsdb:W1@4"}));
        QCOMPARE(w.files().size(), 2);
        // The extra labels stay after their water leaves the stack.
        QCOMPARE(w.extraLabels(), QList<QString>{"redox Fe+++/Fe++ solutes ratio "});
        click(w, {"lake.summer.jsdb", "W1"});
        QCOMPARE(w.stack().size(), 1);
        QCOMPARE(w.extraLabels().size(), 1);
    }

    void single_file_mode()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        auto *multiple = child<QCheckBox>(&w, "checkBox_filesMultiple");
        QVERIFY(multiple->isChecked());
        multiple->click();
        QCOMPARE(tree(w)->selectionMode(), QAbstractItemView::SingleSelection);
        tree(w)->setCurrentItem(item(w, {"coast.jsdb", "sea"}));
        tree(w)->setCurrentItem(item(w, {"coast.jsdb", "river"}));
        QCOMPARE(stacked(w), QStringList{"coast.jsdb:river@8"});

        // A loaded folder allows several items again, but each water empties the stack first.
        w.load_files(root);
        QCOMPARE(tree(w)->selectionMode(), QAbstractItemView::MultiSelection);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        click(w, {"coast.jsdb", "river"});
        QCOMPARE(stacked(w), QStringList{"coast.jsdb:river@8"});
    }

    void clear_selection_keeps_the_pane()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        auto *pane = child<QTextEdit>(&w, "textEdit_waterDesc");
        const QString before = pane->toPlainText();
        child<QPushButton>(&w, "pushButton_filesClearSelection")->click();
        QVERIFY(w.stack().isEmpty());
        QVERIFY(tree(w)->selectedItems().isEmpty());
        QCOMPARE(pane->toPlainText(), before);
        QCOMPARE(w.files().size(), 1);
    }

    // Two folders' "coast.jsdb" are told apart by path: reading, choosing and matching.
    void files_of_one_name_in_two_folders()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"archive"});
        click(w, {"coast.jsdb"});
        click(w, {"archive", "coast.jsdb"});
        QCOMPARE(w.files().size(), 2);
        click(w, {"coast.jsdb", "sea"});
        click(w, {"archive", "coast.jsdb", "sea"});
        click(w, {"archive", "coast.jsdb", "delta"});
        QCOMPARE(stacked(w), (QStringList{"coast.jsdb:sea@12.5", "coast.jsdb:sea@20", "coast.jsdb:delta@8"}));
        QCOMPARE(w.stack()[2].filePath, root + "/archive/coast.jsdb");

        // The archive listed again drops its waters from the tree, and from the stack at the
        // next selection; the other file's water stays.
        click(w, {"archive"});
        QCOMPARE(w.files().size(), 2);
        QVERIFY(child_names(item(w, {"archive", "coast.jsdb"})).isEmpty());
        click(w, {"coast.jsdb", "river"});
        QCOMPARE(stacked(w), (QStringList{"coast.jsdb:sea@12.5", "coast.jsdb:river@8"}));
    }

    // Each click reads the file again. The reader is shared by the file record and its stacked
    // waters: a water stacked before the file was read again keeps its data, and a reader
    // goes with the last record that holds it.
    void rereading_shares_and_frees_the_reader()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        std::weak_ptr<jsdbfile_mgr> first = w.files()[0].reader;
        click(w, {"coast.jsdb"});
        // The water was handled before its file was read again.
        QCOMPARE(w.stack().size(), 1);
        QVERIFY(w.stack()[0].reader != w.files()[0].reader);
        QVERIFY(!first.expired());
        QCOMPARE(w.stack()[0].result->soln_aq[0]->solute, QString("Na+"));
        QVERIFY(child_names(item(w, {"coast.jsdb"})).contains("sea"));
        child<QPushButton>(&w, "pushButton_filesClearSelection")->click();
        QVERIFY(first.expired());

        for (int k = 0; k < 100; ++k) {
            click(w, {"coast.jsdb"});
            click(w, {"coast.jsdb", k % 2 ? "river" : "sea"});
        }
        QCOMPARE(w.files().size(), 1);
        QCOMPARE(w.stack().size(), 1);
        QCOMPARE(w.stack()[0].reader.use_count(), 2);
        QCOMPARE(w.stack()[0].water->name, QString("river"));
    }

    void a_damaged_file_lists_what_was_read()
    {
        QVERIFY(plots_fixture::touch(root + "/textonly/broken.jsdb", "{ \"waters\": [ oops"));
        plots_driver w;
        w.load_files(root);
        click(w, {"textonly"});
        click(w, {"textonly", "broken.jsdb"});
        QVERIFY(child_names(item(w, {"textonly", "broken.jsdb"})).isEmpty());
        QCOMPARE(w.files().size(), 1);
        QVERIFY(QFile::remove(root + "/textonly/broken.jsdb"));
    }

    void folder_dialog_and_settings()
    {
        dialog_gates_script gates;
        {
            plots_driver w;
            QCOMPARE(tree(w)->topLevelItemCount(), 0);
            child<QPushButton>(&w, "pushButton_loadFiles")->click();
            QCOMPARE(tree(w)->topLevelItemCount(), 0);
            w.show();
            gates.openAnswers = {root};
            child<QPushButton>(&w, "pushButton_loadFiles")->click();
            QCOMPARE(w.browserPath(), root);
            child<QPushButton>(&w, "pushButton_loadFiles")->click();
            QCOMPARE(gates.fileStarts, (QStringList{QString(), QString(), root}));
            QCOMPARE(w.browserPath(), root);
            w.close();
        }
        QCOMPARE(QSettings().value("plots_driver/browserPath").toString(), root);
        QVERIFY(!QSettings().value("plots_driver/geometry").toByteArray().isEmpty());
        plots_driver again;
        QCOMPARE(child_names(tree(again)->topLevelItem(0)).size(), 5);

        // A stored folder that is gone leaves the tree empty and the path stored.
        QSettings().setValue("plots_driver/browserPath", root + "/gone");
        plots_driver gone;
        QCOMPARE(tree(gone)->topLevelItemCount(), 0);
        QCOMPARE(gone.browserPath(), root + "/gone");
    }
};

TOVU_TEST_MAIN(test_result_browser)
#include "test_result_browser.moc"
