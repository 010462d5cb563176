// The Data Parser dialog: defaults, the three importer kinds, failures of readers and
// writers, the follow-up actions and the stored rows.
#include "tovu_test.h"

#include "dbEQ36v96_read.h"
#include "db_prompt.h"
#include "dbevaluate.h"
#include "dbparse_driver.h"
#include "dbtools_fixture.h"
#include "dialog_gates_script.h"
#include "widget_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>

using namespace dbtools_fixture;

namespace {
const QString mini_d0 = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0");
const QString mini_phreeqc = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_phreeqc.dat");
const QString mini_slop16 = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_slop16.dat");

// Drives one dialog: picks a type, a source and a target through the scripted file
// dialogs, and parses.
struct parser
{
    dialog_gates_script gates;
    dbparse_driver dlg{nullptr};

    QPushButton *button(const char *name) { return child<QPushButton>(&dlg, name); }
    QRadioButton *radio(const char *name) { return child<QRadioButton>(&dlg, name); }
    QComboBox *types() { return child<QComboBox>(&dlg, "comboBox_DBTypes"); }
    QStackedWidget *stack() { return child<QStackedWidget>(&dlg, "stackedWidget"); }

    void choose(int position, const QString &source, const QString &target)
    {
        types()->setCurrentIndex(position);
        gates.openAnswers << source;
        button("pushButton_Source")->click();
        gates.saveAnswers << target;
        button("pushButton_Target")->click();
    }
    void parse(int position, const QString &source, const QString &target)
    {
        choose(position, source, target);
        button("pushButton_Parse")->click();
    }
    QStringList pane() const { return dlg.messages(); }
    // The follow-up controls a parse may turn on.
    bool followUpsOff()
    {
        return !radio("radioButton_dbParser")->isEnabled() && !button("pushButton_evaluateRedox")->isEnabled()
               && !button("pushButton_solutesDB")->isEnabled();
    }
};
} // namespace

class test_dbparse_driver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        db_prompt::install(&yes);
    }
    void init() { startup_settings(); }

    void defaults_report_missing_files_and_keep_parse_off();
    void eq36_parse_reports_counts_and_enables_follow_ups();
    void reader_failure_reports_its_code_data();
    void reader_failure_reports_its_code();
    void writer_that_wrote_nothing_is_not_success_data();
    void writer_that_wrote_nothing_is_not_success();
    void phreeqc_and_slop16_write_their_layouts_data();
    void phreeqc_and_slop16_write_their_layouts();
    void follow_ups_refused_without_a_successful_eq36_parse();
    void solutes_button_builds_the_reference_database();
    void read_database_and_redox_page();
    void rows_are_stored_and_bounds_checked();
    void picked_target_counts_until_retyped();
    void position_without_importer_is_reported();

private:
    db_prompt_headless yes{true};
};

void test_dbparse_driver::defaults_report_missing_files_and_keep_parse_off()
{
    parser p;
    const QStringList pane = p.pane();
    QVERIFY(pane.contains(QStringLiteral(" > Source data file not found")));
    QVERIFY(pane.contains(QStringLiteral(" > Target data file not found")));
    QVERIFY(!p.button("pushButton_Parse")->isEnabled());
    QVERIFY(p.button("pushButton_readDB")->isEnabled());
    QVERIFY(!p.button("pushButton_evaluateOrgCmpd")->isEnabled());
    QVERIFY(p.followUpsOff());
    QVERIFY(!p.radio("radioButton_dbSaved")->isEnabled());
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Setup Solutes DB"));
    // The four EQ3/6 types of the settings, then the parser's own two kinds.
    QCOMPARE(p.types()->count(), 6);
    QCOMPARE(p.types()->itemText(2), global().dbtypes_list().at(2));
    QCOMPARE(p.types()->itemText(4), dbparse_driver::label_phreeqc());
    QCOMPARE(p.types()->itemText(5), dbparse_driver::label_slop16());
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), QStringLiteral("source database file not set"));
}

void test_dbparse_driver::eq36_parse_reports_counts_and_enables_follow_ups()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mini.db"));
    parser p;
    p.choose(0, mini_d0, target);
    QVERIFY(p.button("pushButton_Parse")->isEnabled());
    p.button("pushButton_Parse")->click();

    const QStringList pane = p.pane();
    const qsizetype start = pane.lastIndexOf(QStringLiteral(">> Parsing selected data file"));
    QVERIFY(start >= 0);
    QCOMPARE(pane.at(start + 1), mini_d0);
    // Each label carries the size of its own list.
    dbEQ36v96_read reader;
    QCOMPARE(reader.fmEQ3v1996(mini_d0), 0);
    QVERIFY(reader.rxns_aqueous.size() != reader.rxns_redox.size());
    const auto n = [](qsizetype size) { return QString::number(size); };
    const QStringList tail = pane.mid(pane.indexOf(QStringLiteral(">>  data read completed"), start));
    QCOMPARE(tail, (QStringList{QStringLiteral(">>  data read completed"),
                                QStringLiteral("    no. of solutes : 13"),
                                QStringLiteral("           reactions, redox : ") + n(reader.rxns_redox.size()),
                                QStringLiteral("                      equil. (aqueous) : ") + n(reader.rxns_aqueous.size()),
                                QStringLiteral("                      solid : ") + n(reader.rxns_solids.size()),
                                QStringLiteral("                      gas : 3"),
                                QStringLiteral(" Error code : 0"),
                                QStringLiteral(">> datafile processed with no error.")}));

    QVERIFY(p.radio("radioButton_dbParser")->isEnabled());
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    QVERIFY(!p.radio("radioButton_dbSaved")->isChecked());
    QVERIFY(p.button("pushButton_evaluateRedox")->isEnabled());
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Setup Solutes DB"));
    QCOMPARE(query_rows(target, QStringLiteral("SELECT source, version, format FROM INFO")),
             QStringList{global().dbtypes_list().at(0) + QStringLiteral("|vdb.1.0.3|jsdb.260801")});
    QVERIFY(yes.asked > 0);
}

void test_dbparse_driver::reader_failure_reports_its_code_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("text"); // the source file; empty: removed after it was chosen
    QTest::addColumn<int>("code");

    QFile phreeqc(mini_phreeqc);
    QVERIFY(phreeqc.open(QIODevice::ReadOnly));
    // Cut inside SOLUTION_SPECIES.
    const QByteArray cut = phreeqc.readAll().split('\n').mid(0, 40).join('\n');
    QTest::newRow("eq36 file missing") << 0 << QByteArray() << 1;
    QTest::newRow("eq36 not a data0") << 2 << QByteArray("this is not\na data0 file\n") << 1;
    QTest::newRow("phreeqc file missing") << 4 << QByteArray() << 1001;
    QTest::newRow("phreeqc ends in species") << 4 << cut << 1201;
    QTest::newRow("slop16 no heading") << 5 << QByteArray("*****\n nothing here\n") << 1001;
}

void test_dbparse_driver::reader_failure_reports_its_code()
{
    QFETCH(int, position);
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    QVERIFY(write_file(source, text.isEmpty() ? QByteArray("gone soon") : text));
    const QString target = dir.filePath(QStringLiteral("never.db"));
    parser p;
    p.choose(position, source, target);
    if (text.isEmpty())
        QVERIFY(QFile::remove(source));
    // Parse stays on until the next check of the files.
    p.button("pushButton_Parse")->click();
    const QStringList pane = p.pane();
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" Error code : ") + QString::number(code),
                          QStringLiteral(" > unknown error code") + QString::number(code)}));
    QVERIFY(!pane.contains(QStringLiteral(">>  data read completed")));
    QVERIFY(p.followUpsOff());
    QVERIFY(!QFile::exists(target));
}

void test_dbparse_driver::writer_that_wrote_nothing_is_not_success_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("answer");  // the overwrite question
    QTest::addColumn<bool>("folder");  // the target's folder exists
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("eq36 cancelled") << 1 << mini_d0 << false << true << 2
                                    << QStringLiteral(" > writing cancelled: nothing written");
    QTest::newRow("eq36 cannot open") << 0 << mini_d0 << true << false << 1
                                      << QStringLiteral(" > target database file cannot be opened: nothing written");
    QTest::newRow("phreeqc cancelled") << 4 << mini_phreeqc << false << true << 2
                                       << QStringLiteral(" > writing cancelled: nothing written");
    QTest::newRow("slop16 cannot open") << 5 << mini_slop16 << true << false << 1
                                        << QStringLiteral(" > target database file cannot be opened: nothing written");
}

void test_dbparse_driver::writer_that_wrote_nothing_is_not_success()
{
    QFETCH(int, position);
    QFETCH(QString, source);
    QFETCH(bool, answer);
    QFETCH(bool, folder);
    QFETCH(int, code);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString target = folder ? dir.filePath(QStringLiteral("old.db")) : dir.filePath(QStringLiteral("gone/new.db"));
    if (folder)
        QVERIFY(write_file(target, "the user's old file"));
    db_prompt_headless reply(answer);
    db_prompt::install(&reply);
    parser p;
    p.parse(position, source, target);
    db_prompt::install(&yes);

    const QStringList pane = p.pane();
    QVERIFY(pane.contains(QStringLiteral(">>  data read completed")));
    QVERIFY(pane.contains(line));
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" Error code : ") + QString::number(code),
                          QStringLiteral(" > unknown error code") + QString::number(code)}));
    QVERIFY(!pane.contains(QStringLiteral(">> datafile processed with no error.")));
    QVERIFY(p.followUpsOff());
    if (folder) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's old file"));
    }
}

void test_dbparse_driver::phreeqc_and_slop16_write_their_layouts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("phreeqc") << 4 << mini_phreeqc << QStringLiteral("PHREEQC.3")
                             << QStringList{QStringLiteral("    no. of solutes: "),
                                            QStringLiteral("           equil. (aqueous): "),
                                            QStringLiteral("           solid: "), QStringLiteral("           gas: ")};
    QTest::newRow("slop16") << 5 << mini_slop16 << QStringLiteral("slop16.dat")
                            << QStringList{QStringLiteral("    no. minerals, 0 phase change  : "),
                                           QStringLiteral("                  1 phase change  : "),
                                           QStringLiteral("                  2 phase changes : "),
                                           QStringLiteral("                  3 phase changes : "),
                                           QStringLiteral("        gases : "), QStringLiteral("        aqueous : ")};
}

void test_dbparse_driver::phreeqc_and_slop16_write_their_layouts()
{
    QFETCH(int, position);
    QFETCH(QString, source);
    QFETCH(QString, info);
    QFETCH(QStringList, labels);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.db"));
    parser p;
    p.parse(position, source, target);

    const QStringList pane = p.pane();
    const qsizetype read = pane.indexOf(QStringLiteral(">>  data read completed"));
    QVERIFY(read >= 0);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString shown = pane.value(read + 1 + i);
        QVERIFY2(shown.startsWith(labels.at(i)), qPrintable(shown));
        bool number = false;
        QVERIFY(shown.mid(labels.at(i).size()).toInt(&number) >= 0 && number);
    }
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" Error code : 0"), QStringLiteral(">> datafile processed with no error.")}));
    QCOMPARE(query_rows(target, QStringLiteral("SELECT source, version, format FROM INFO")),
             QStringList{info + QStringLiteral("|vdb.1.0.3|jsdb.260801")});
    // Nothing of these layouts can be evaluated or turned into the solutes reference.
    QVERIFY(p.followUpsOff());

    // The parser's own rows stay out of the array the main window checks.
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types")), 4);
    settings.endArray();
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types_extra")), 2);
    settings.setArrayIndex(position - 4);
    QCOMPARE(settings.value(QStringLiteral("file_source")).toString(), source);
    QCOMPARE(settings.value(QStringLiteral("dbtype_enum")).toInt(), position);
    settings.endArray();
}

void test_dbparse_driver::follow_ups_refused_without_a_successful_eq36_parse()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.d0"));
    QVERIFY(write_file(bad, "not a data0\n"));
    parser p;
    p.parse(0, mini_d0, dir.filePath(QStringLiteral("good.db")));
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    // A later parse that fails leaves a reader that must not be evaluated.
    p.parse(0, bad, dir.filePath(QStringLiteral("good.db")));
    QVERIFY(!p.button("pushButton_solutesDB")->isEnabled());
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    QVERIFY(p.button("pushButton_evaluateRedox")->isEnabled());
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > Redox Reactions needs a successful parse of an EQ3/6 data file"));
    QCOMPARE(p.stack()->currentIndex(), 0);
    QVERIFY(QMetaObject::invokeMethod(&p.dlg, "on_pushButton_solutesDB_clicked"));
    QCOMPARE(p.pane().last(), QStringLiteral(" > Solutes DB needs a successful parse of the selected data type"));

    // A PHREEQC parse enables nothing either.
    parser q;
    q.parse(4, mini_phreeqc, dir.filePath(QStringLiteral("phreeqc.db")));
    QVERIFY(q.followUpsOff());
}

void test_dbparse_driver::solutes_button_builds_the_reference_database()
{
    QTemporaryDir dir;
    parser p;
    p.parse(2, mini_d0, dir.filePath(QStringLiteral("sup.db")));
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Add to Solutes DB"));
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    // Position 2 only records; the first type builds the file, and the text stays.
    const QString solutes = dir.filePath(QStringLiteral("solutes.db"));
    p.gates.saveAnswers << solutes;
    p.button("pushButton_fileSolutesDB")->click();
    p.button("pushButton_solutesDB")->click();
    QVERIFY(!QFile::exists(solutes));
    p.types()->setCurrentIndex(0);
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Add to Solutes DB"));
    p.button("pushButton_solutesDB")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > Solutes database written : ") + solutes);
    QVERIFY(query_rows(solutes, QStringLiteral("SELECT count(*) FROM solutes")).value(0).toInt() > 0);
    QCOMPARE(QSettings().value(QStringLiteral("DBParser/file_solutesDB")).toString(), solutes);
}

void test_dbparse_driver::read_database_and_redox_page()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mini.db"));
    parser p;
    p.parse(0, mini_d0, target);

    // Parsed data first.
    p.button("pushButton_evaluateRedox")->click();
    auto *page = qobject_cast<dbevaluate *>(p.stack()->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->data_set()->file_target, target);
    QCOMPARE(page->data_set()->rxns_aqueous.size(), 4);
    child<QPushButton>(page, "pushButton_cancel")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);

    p.button("pushButton_readDB")->click();
    QVERIFY(p.radio("radioButton_dbSaved")->isEnabled());
    QVERIFY(p.radio("radioButton_dbSaved")->isChecked());
    QVERIFY(!p.radio("radioButton_dbParser")->isChecked());
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.stack()->currentWidget(), page);
    QCOMPARE(page->data_set()->file_target, target);
    QVERIFY(page->data_set()->rxns_aqueous.size() > 0);
    QCOMPARE(child<QLineEdit>(page, "lineEdit_databaseType")->text(), QStringLiteral("eq36_96_cmp"));
    child<QPushButton>(page, "pushButton_close")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);

    // A load that fails changes no control; Redox away from position 0 does nothing.
    p.parse(4, mini_phreeqc, dir.filePath(QStringLiteral("phreeqc.db")));
    p.radio("radioButton_dbParser")->setChecked(true);
    p.button("pushButton_readDB")->click();
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);
}

void test_dbparse_driver::rows_are_stored_and_bounds_checked()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("geo.d0"));
    QVERIFY(QFile::copy(mini_d0, source));
    {
        parser p;
        p.choose(1, source, dir.filePath(QStringLiteral("geo.db")));
        p.button("pushButton_Close")->click();
    }
    {
        parser p;
        p.types()->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), source);
        QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Target")->text(), dir.filePath(QStringLiteral("geo.db")));
        QCOMPARE(p.pane().last(), QStringLiteral(" > Target data file not found"));
    }

    // Fewer stored rows than types: the missing rows read as not set.
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    settings.beginWriteArray(QStringLiteral("file_types"), 1);
    settings.setArrayIndex(0);
    settings.setValue(QStringLiteral("file_source"), source);
    settings.endArray();
    settings.endGroup();
    settings.sync();
    parser p;
    p.types()->setCurrentIndex(3);
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), QStringLiteral("source database file not set"));
    p.button("pushButton_Close")->click();
    settings.beginGroup(QStringLiteral("DBParser"));
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types")), 4);
    settings.endArray();
    settings.endGroup();
}

void test_dbparse_driver::picked_target_counts_until_retyped()
{
    QTemporaryDir dir;
    parser p;
    p.choose(0, mini_d0, dir.filePath(QStringLiteral("new.db")));
    QVERIFY(p.button("pushButton_Parse")->isEnabled());
    p.types()->setCurrentIndex(1);
    p.types()->setCurrentIndex(0);
    QVERIFY(!p.button("pushButton_Parse")->isEnabled());
    // Cancelled file dialogs keep the paths.
    p.button("pushButton_Source")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > no change"));
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), mini_d0);
}

void test_dbparse_driver::position_without_importer_is_reported()
{
    // Seven stored names: position 6 has no importer.
    QSettings settings;
    settings.beginGroup(QStringLiteral("DEFAULT"));
    settings.beginWriteArray(QStringLiteral("DBTypes"), 7);
    for (int i = 0; i < 7; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("aDBType"), QStringLiteral("type %1").arg(i));
    }
    settings.endArray();
    settings.endGroup();
    settings.sync();
    QTemporaryDir dir;
    parser p;
    QCOMPARE(p.types()->count(), 7);
    p.parse(6, mini_d0, dir.filePath(QStringLiteral("never.db")));
    const QStringList pane = p.pane();
    QCOMPARE(pane.mid(pane.size() - 3),
             (QStringList{QStringLiteral(" > no importer for data type [ type 6 ]"), QStringLiteral(" Error code : -9"),
                          QStringLiteral(" > unknown error code-9")}));
    QVERIFY(p.followUpsOff());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.db"))));
}

TOVU_TEST_MAIN(test_dbparse_driver)
#include "test_dbparse_driver.moc"
