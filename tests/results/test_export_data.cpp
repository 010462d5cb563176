// The export dialog: golden files per delimiter written through the save file, the
// section boxes and their messages, the water choice, the start folder, a failed write,
// and a water that the batch dropped while the dialog was open.

#include "dialog_gates_script.h"
#include "results/export_data.h"
#include "results_fixture.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>

using results_fixture::export_project;

namespace {

// The macro is pasted to the literal beside it by the preprocessor, so the build must define it as
// a quoted string.
QString golden_path(const QString &name) { return QStringLiteral(TOVU_TEST_DATA_DIR "/results/") + name; }

// A file that cannot be opened and an empty file both give an empty list, so callers check the
// size before they index.
QStringList read_lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Text that ends with a line end splits into one empty piece too many: "a\nb\n" gives a, b and
    // an empty string. One such piece is dropped; blank lines before it stay.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    return lines;
}

// A dialog bound to the fixture's batch, as the set-up page opens it.
struct bound_dialog
{
    // Declared before the dialog, so it is destroyed after it: the dialog keeps pointing into this
    // batch.
    export_project project;
    export_data dialog;
    bound_dialog() { dialog.setup_water(&project.batch, 0); }

    // findChild gives null when the name or the type does not match, and the callers use the
    // result unchecked. A widget renamed in the form therefore crashes the test instead of failing
    // it.
    template <class T>
    T *child(const char *name) { return dialog.findChild<T *>(QLatin1String(name)); }
    QCheckBox *box(const char *name) { return child<QCheckBox>(name); }
    // QAbstractButton covers check boxes and push buttons alike. Qt ignores click() on a disabled
    // button, so such a click changes nothing.
    void click(const char *name) { child<QAbstractButton>(name)->click(); }
    QString messages() { return child<QTextEdit>("textEdit_message")->toPlainText(); }
};

} // namespace

// The tests share one temporary folder for the life of the object, so they write under different
// file names. A gates object must exist before the export button is clicked, because it answers
// the file dialog that would otherwise wait for a user.
class TestExportData : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Qt Test calls this before each test and each data row. Without it, the export folder that
    // one dialog stores would become the start folder of the next.
    void init() { QSettings().clear(); }

    // delimiter and format are positions in the two combo boxes, so a reordered box breaks these
    // rows. Format 0 goes with the csv files and 1 with the txt files.
    void goldenFilePerDelimiter_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("golden");
        QTest::newRow("comma") << 0 << 0 << "export_comma.csv";
        QTest::newRow("semicolon") << 1 << 0 << "export_semicolon.csv";
        QTest::newRow("tab") << 2 << 1 << "export_tab.txt";
        QTest::newRow("blank") << 3 << 1 << "export_blank.txt";
        QTest::newRow("point") << 4 << 1 << "export_point.txt";
    }
    void goldenFilePerDelimiter()
    {
        QFETCH(int, delimiter);
        QFETCH(int, format);
        QFETCH(QString, golden);
        bound_dialog d;
        d.child<QComboBox>("comboBox_delimiter")->setCurrentIndex(delimiter);
        d.child<QComboBox>("comboBox_format")->setCurrentIndex(format);
        // The three "all" boxes together put the model, water and result sections into the file,
        // so the golden files cover them.
        d.click("checkBox_modelAll");
        d.click("checkBox_waterAll");
        d.click("checkBox_resultAll");
        dialog_gates_script gates;
        const QString path = dir.filePath(golden);
        gates.saveAnswers = {path};
        d.click("pushButton_exportFile");

        QStringList lines = read_lines(path);
        // Guards the access to the third line below.
        QVERIFY(lines.size() > 3);
        // The date of production is the one line that differs from run to run.
        const QRegularExpression stamp(QStringLiteral("^# this file produced on \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.?)$"));
        const QRegularExpressionMatch m = stamp.match(lines.at(2));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(2)));
        // The captured group is the point that the point delimiter puts at the end of a line. It
        // is kept, so the golden file for that delimiter reads "<date>." and the others "<date>".
        lines[2] = QStringLiteral("# this file produced on <date>") + m.captured(1);
        const QStringList expected = read_lines(golden_path(golden));
        // A missing golden file reads as no lines; stopping here shows that cause instead of a
        // difference in length.
        QVERIFY(!expected.isEmpty());
        // Lines are compared before the counts, so a lost or added row is reported with the text
        // where the files part.
        for (int i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
        QCOMPARE(lines.size(), expected.size());
    }

    void noBoxGivesHeaderAndEndRow()
    {
        bound_dialog d;
        dialog_gates_script gates;
        gates.saveAnswers = {dir.filePath("empty.csv")};
        d.click("pushButton_exportFile");
        const QStringList lines = read_lines(dir.filePath("empty.csv"));
        // Ten header rows and the end row.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.first(), QStringLiteral("# tovu model setup and results"));
        QCOMPARE(lines.last(), QStringLiteral("# END OF DATA -------------------------------------------"));
    }

    void allBoxesAndTheirMessages()
    {
        bound_dialog d;
        d.project.batch.sdata->ctrlset->dbaccess = false;
        // Run again because the window was set up with database access on; this call is what
        // disables the mineral box.
        d.dialog.setup_window();
        QVERIFY(!d.box("checkBox_modelRxnsSat")->isEnabled());

        // "All" ticks the mineral reactions too while their box is disabled.
        d.click("checkBox_modelAll");
        QVERIFY(d.box("checkBox_modelRxnsSat")->isChecked());
        QVERIFY(d.dialog.chosen_sections().modelRxnsSat);
        // This unticks one section after "all" had ticked it. The "all" box keeps its tick, so it
        // does not tell whether the sections below it are complete.
        d.click("checkBox_modelSetup");
        QVERIFY(d.box("checkBox_modelAll")->isChecked());
        // The first click ticks the result boxes, the second clears them again; both leave a
        // message.
        d.click("checkBox_resultAll");
        d.click("checkBox_resultAll");
        QVERIFY(!d.box("checkBox_resultGamma")->isChecked());
        d.click("checkBox_waterAll");
        // Five clicks give five messages in click order, with no line end after the last.
        QCOMPARE(d.messages(), QStringLiteral("Adding all system configuration data.\n"
                                              "Removing model setup data\n"
                                              "Adding all parts of results.\n"
                                              "Removing all parts of results.\n"
                                              "Adding all water composition data."));
        const export_format::sections s = d.dialog.chosen_sections();
        QVERIFY(!s.modelSetup && s.modelSolutes && s.modelRxnsEq && s.waterComp && s.waterOptions);
        QVERIFY(!s.resultProps && !s.resultSolutes && !s.resultGamma);

        dialog_gates_script gates;
        gates.saveAnswers = {dir.filePath("minerals.csv")};
        d.click("pushButton_exportFile");
        // The section is written although its box is disabled: the tick decides, not the enabled
        // state.
        QVERIFY(read_lines(dir.filePath("minerals.csv")).contains("# no. of solid reactions : 2"));
    }

    void theChosenWaterIsWritten()
    {
        bound_dialog d;
        one_water *second = d.project.batch.sdata->make<one_water>();
        second->name = "river";
        d.project.batch.sdata->waters.append(second);
        // Binding the same dialog a second time must refill the list of waters; 1 is the position
        // of the river in it.
        d.dialog.setup_water(&d.project.batch, 1);
        QCOMPARE(d.child<QComboBox>("comboBox_waters")->currentText(), QStringLiteral("river"));
        d.click("checkBox_resultAll");

        dialog_gates_script gates;
        // The answers are used up in turn: the first export takes river.csv, the second sea.csv.
        gates.saveAnswers = {dir.filePath("river.csv"), dir.filePath("sea.csv")};
        d.click("pushButton_exportFile");
        d.child<QComboBox>("comboBox_waters")->setCurrentIndex(0);
        QCOMPARE(d.dialog.chosen_water(), d.project.water);
        d.click("pushButton_exportFile");
        // The boxes keep their state between exports; a water without a result says so.
        const QStringList river = read_lines(dir.filePath("river.csv"));
        // Position 4 is the fifth header row, which names the water.
        QCOMPARE(river.at(4), QStringLiteral("# water [ river ]"));
        QVERIFY(river.contains("# no speciation result for this water"));
        const QStringList sea = read_lines(dir.filePath("sea.csv"));
        QCOMPARE(sea.at(4), QStringLiteral("# water [ Sea, north ]"));
        QVERIFY(sea.contains("TDS (mg/Kg),34567.8"));
    }

    void startFolderAndSettings()
    {
        QSettings().setValue("jsdbPath/prevDir", dir.path());
        {
            // The inner block destroys the first dialog before the stored settings are read and a
            // second one is opened.
            bound_dialog d;
            dialog_gates_script gates; // the file dialog is cancelled
            d.click("pushButton_exportFile");
            QCOMPARE(gates.fileStarts, QStringList{dir.path()});
            d.click("pushButton_close");
        }
        QSettings s;
        // The folder is stored in canonical form, which differs from dir.path() when the temporary
        // folder lies behind a symbolic link. That is why the first dialog is expected to start at
        // the plain path and the second at the canonical one.
        QCOMPARE(s.value("EXPORT/pathCurrent").toString(), QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(s.value("EXPORT/exportBase").toString(), QFileInfo(dir.path()).baseName());
        QCOMPARE(s.value("EXPORT/exportFile").toString(), QString()); // nothing written yet
        QVERIFY(!s.value("EXPORT/geometry").toByteArray().isEmpty());

        // The stored folder wins over the project folder; a written file is kept.
        QSettings().setValue("jsdbPath/prevDir", "elsewhere");
        bound_dialog d;
        dialog_gates_script gates;
        gates.saveAnswers = {dir.filePath("kept.csv")};
        d.click("pushButton_exportFile");
        QCOMPARE(gates.fileStarts, QStringList{QFileInfo(dir.path()).canonicalFilePath()});
        d.click("pushButton_close");
        QCOMPARE(QSettings().value("EXPORT/exportFile").toString(), dir.filePath("kept.csv"));
    }

    void failedExportIsReported()
    {
        QSettings().setValue("EXPORT/exportFile", "before.csv");
        bound_dialog d;
        dialog_gates_script gates;
        // The parent folder does not exist, so the file cannot be created even by a super-user.
        const QString path = dir.filePath("no such folder/out.csv");
        gates.saveAnswers = {path};
        d.click("pushButton_exportFile");
        QVERIFY(!QFile::exists(path));
        // Checked first, since first() on an empty list is not allowed.
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().kind, dialog_gates::icon::warning);
        QVERIFY2(gates.boxes.first().text.contains(path) && gates.boxes.first().text.contains("could not be written"),
                 qPrintable(gates.boxes.first().text));
        QVERIFY(d.messages().contains("could not be written"));
        // Nothing counts as written.
        d.click("pushButton_close");
        // The name stored before the dialog opened survives, so a failed export does not replace
        // the last good one.
        QCOMPARE(QSettings().value("EXPORT/exportFile").toString(), QStringLiteral("before.csv"));
    }

    void waterDroppedWhileOpen()
    {
        bound_dialog d;
        sim_data *sd = d.project.batch.sdata;
        one_water *river = sd->make<one_water>();
        river->name = "river";
        sd->waters.append(river);
        d.dialog.setup_water(&d.project.batch, 1);
        // Another window takes the water out of the project (it stays owned by the data set).
        sd->waters.removeAt(1);
        dialog_gates_script gates;
        gates.saveAnswers = {dir.filePath("dropped.csv")};
        d.click("pushButton_exportFile");
        // The export stops before it asks for a file name. The scripted answer is therefore still
        // unused and serves the second export below.
        QVERIFY(gates.fileStarts.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("dropped.csv")));
        QVERIFY(d.messages().contains("no longer in the project"));
        // The refused export also refreshes the list: the river is gone and the choice falls back
        // to the water that is left.
        QCOMPARE(d.child<QComboBox>("comboBox_waters")->count(), 1);
        QCOMPARE(d.dialog.chosen_water(), d.project.water);
        // A reordered list keeps the chosen water.
        sd->waters.prepend(river);
        d.click("pushButton_exportFile");
        // With the river in front, the sea water moves from position 0 to 1. The dialog follows
        // the water itself, not its old position.
        QCOMPARE(d.dialog.water_index(), 1);
        // value() gives an empty string when the line is missing, so a file that was not written
        // fails the comparison instead of ending in a bad access.
        QCOMPARE(read_lines(dir.filePath("dropped.csv")).value(4), QStringLiteral("# water [ Sea, north ]"));
    }

    void formAfterSetup()
    {
        bound_dialog d;
        QCOMPARE(d.child<QLineEdit>("lineEdit_configFile")->text(), QStringLiteral("coast.v2.jsdb"));
        QVERIFY(!d.child<QLineEdit>("lineEdit_configFile")->isEnabled());
        auto *paths = d.child<QComboBox>("comboBox_path");
        // The project file is projects/coast.v2.jsdb: the folder goes into this box and the bare
        // file name into the line above.
        QCOMPARE(paths->count(), 2);
        QCOMPARE(paths->itemText(1), QStringLiteral("projects"));
        // A QDialog lets Enter press an autoDefault button; with it off, Enter in a field neither
        // exports nor closes.
        QVERIFY(!d.child<QPushButton>("pushButton_exportFile")->autoDefault());
        QVERIFY(!d.child<QPushButton>("pushButton_close")->autoDefault());
        QCOMPARE(d.child<QComboBox>("comboBox_delimiter")->itemText(2), QStringLiteral("(tab)"));
    }
};

TOVU_TEST_MAIN(TestExportData)
#include "test_export_data.moc"
