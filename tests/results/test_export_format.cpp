// The export's text format: the header, the section rules that choose between row
// forms, the result sections of a water without a result, and the delimiters, with the
// point delimiter's own reading of numbers. Whole files per delimiter are compared with
// golden files in the dialog's test.

#include "results/export_format.h"
#include "results_fixture.h"
#include "tovu_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using export_format::row;
using export_format::table;
using results_fixture::export_project;

namespace {

// The export functions take the time as an argument, so the date row can be compared literally:
// 2026-03-04T05:06:07.
const QDateTime fixed_time(QDate(2026, 3, 4), QTime(5, 6, 7));

// Makes a folder refuse new entries, as a full or read-only disk would; false when the
// platform gives no way to (the tests then skip).
struct locked_folder
{
    QString path;
    // Stays -1 when removing the write permission was enough, or when the folder could not be
    // opened.
    int fd = -1;
    // True only when this object set the flag itself, so the destructor does not clear one that
    // was there before the ioctl succeeded.
    bool immutable = false;

    // Tries the mild way first and takes the second step only if a file can still be created. A
    // failure in either step is not reported here; the caller has to ask refuses().
    explicit locked_folder(const QString &folder) : path(folder)
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (refuses())
            return;
        // The super-user ignores permissions; an immutable folder stops it too.
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The present flags are read first and one bit is added, because the set call replaces the
        // whole set. It fails without the needed privilege or on a file system without such flags,
        // and immutable then stays false.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Undoes the steps in reverse order. The immutable flag has to go first, since the kernel
    // refuses a change of permissions on an immutable folder. After this the temporary folder can
    // be deleted, so a lock must be declared after its QTemporaryDir.
    ~locked_folder()
    {
        if (immutable) {
            int flags = 0;
            ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A copy would close the same descriptor twice and unlock the folder while the other object
    // still counts on it.
    locked_folder(const locked_folder &) = delete;
    locked_folder &operator=(const locked_folder &) = delete;

    // Creates a real file instead of reading permission bits, which say nothing about a super-user
    // or the immutable flag. The probe is removed again, so a folder that accepts files is left as
    // it was.
    bool refuses() const
    {
        QFile probe(path + "/probe");
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }
};

} // namespace

// Most checks address a row by its position in a section, so a row added near the top of a section
// shifts the numbers used here. Tests that need a project build their own, so a change to its
// water or control set does not reach the next test.
class TestExportFormat : public QObject
{
    Q_OBJECT

private slots:
    void headerRows_data()
    {
        QTest::addColumn<bool>("redox");
        QTest::addColumn<bool>("organics");
        QTest::addColumn<QString>("row8");
        QTest::addColumn<QString>("row9");
        QTest::newRow("both off") << false << false << "redox reactions [ inactive ]"
                                  << "organic compound reactions [ inactive ]";
        QTest::newRow("both on") << true << true << "redox reactions [ active ]"
                                 << "organic compound reactions [ active ]";
    }
    void headerRows()
    {
        QFETCH(bool, redox);
        QFETCH(bool, organics);
        QFETCH(QString, row8);
        QFETCH(QString, row9);
        export_project p;
        p.batch.sdata->ctrlset->redox = redox;
        p.batch.sdata->ctrlset->orgcmpd = organics;
        // Differs from the type that the fixture sets, so the database row must come from the data
        // set at the time of the call.
        p.batch.sdata->dbtype = eq36_96_ymp;
        const table rows = export_format::header(p.batch.sdata, p.water, fixed_time);
        // The whole table is compared, so a row that is added, lost or moved fails here as well as
        // a changed text. The second row is a literal too and has to follow what the export
        // writes.
        const table expected{{"# tovu model setup and results"},
                             {"# 1.0.3  1784593476"},
                             {"# this file produced on 2026-03-04T05:06:07"},
                             {"# configuration file [ projects/coast.v2.jsdb ]"},
                             {"# water [ Sea, north ]"},
                             {"# thermo database [ eq36_96_ymp ]"},
                             {"#     source file [ thermo/db-EQ3v1996-cmp.db ]"},
                             {row8},
                             {row9},
                             {"#"}};
        QCOMPARE(rows, expected);
    }

    void noSectionGivesHeaderAndEndRow()
    {
        export_project p;
        const table rows = export_format::content(p.batch.sdata, p.water, {}, fixed_time);
        // The ten rows of header() and the end row. A default sections value has no section
        // chosen.
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows.last(), row{"# END OF DATA -------------------------------------------"});
        // Pins the length of the rule, which is hard to count by eye in the literal above.
        QCOMPARE(rows.last().first().size(), 57);
    }

    void alkalinityRow_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("unit");
        QTest::addColumn<row>("expected");
        QTest::newRow("mol/kg") << true << 0 << row{"alkalinity", "(total carbonate)", "C", "0.0024", "mol/kg"};
        QTest::newRow("mmol/kg") << true << 1 << row{"alkalinity", "(total carbonate)", "C", "2.4", "mmol/kg"};
        QTest::newRow("mg/kg") << true << 2 << row{"alkalinity", "(total carbonate)", "C", "146.4", "mg/kg"};
        // Units other than 0 and 1 take the mg/kg branch, so 7 gives the same row as 2.
        QTest::newRow("unknown unit as mg/kg") << true << 7 << row{"alkalinity", "(total carbonate)", "C", "146.4", "mg/kg"};
        QTest::newRow("not set") << false << 1 << row{"alkalinity", "none"};
    }
    void alkalinityRow()
    {
        QFETCH(bool, set);
        QFETCH(int, unit);
        QFETCH(row, expected);
        export_project p;
        // The three stored amounts are left as the fixture made them; the unit alone decides which
        // one is written. With 1 it is 2.4, with 2 it is 146.4.
        p.water->alkSet = set;
        p.water->alkUnit = unit;
        QCOMPARE(export_format::model_setup(p.batch.sdata, p.water).at(4), expected);
    }

    void chargeBalanceElement()
    {
        export_project p;
        // Found through the basis species, as the engine finds it, also when the page never set it.
        QVERIFY(p.water->chargebalanceElement.isEmpty());
        QCOMPARE(export_format::model_setup(p.batch.sdata, p.water).at(3), (row{"charge balance", "Cl"}));
        // The solute is still stored, but the switch decides, so the row says none.
        p.water->chargebalance = false;
        QCOMPARE(export_format::model_setup(p.batch.sdata, p.water).at(3), (row{"charge balance", "none"}));
    }

    // One composition entry at a time, by the first rule that applies.
    void compositionRow_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("solid");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<row>("expected");
        // Chlorine is the charge balance solute here as well, yet the solid is tested first. Both
        // forms write zeros in place of the amounts.
        QTest::newRow("swap wins over charge balance")
            << "Cl" << "Halite" << true << row{"Cl", "0.0", "0.0", "0.0", "Halite", "SWAP REACTION"};
        QTest::newRow("charge balance") << "Cl" << "" << true << row{"Cl", "0.0", "0.0", "0.0", "Cl-", "CHARGE BALANCE"};
        // Without a balance the stored amounts appear, followed by the candidate solutes in
        // separate cells.
        QTest::newRow("charge balance off") << "Cl" << "" << false << row{"Cl", "0.25", "0.26", "8863.2", "Cl-", "NaCl(aq)"};
        QTest::newRow("hydrogen") << "H" << "" << true << row{"H", "0.25", "0.26", "8863.2", "H+"};
        // Oxygen is written as 1.0 in each column, whatever amounts the condition holds; the 0.25
        // of this test does not show. The next oxygen row is the same, with the element name
        // turned into O.
        QTest::newRow("oxygen") << "O" << "" << true << row{"O", "1.0", "1.0", "1.0", "H2O"};
        QTest::newRow("element named like water") << "H2O" << "" << true << row{"O", "1.0", "1.0", "1.0", "H2O"};
        // The row ends after the amounts, so rows of this section differ in length.
        QTest::newRow("no candidate solutes") << "Na" << "" << true << row{"Na", "0.25", "0.26", "8863.2"};
    }
    void compositionRow()
    {
        QFETCH(QString, element);
        QFETCH(QString, solid);
        QFETCH(bool, balance);
        QFETCH(row, expected);
        export_project p;
        // Empties the list but not the data set, which still owns the records. The one condition
        // added below is then the first entry.
        p.water->composition.clear();
        p.water->chargebalance = balance;
        one_elementComp *c = results_fixture::builder{p.batch.sdata}.condition(p.water, element, 0.25, 0.26, 8863.2);
        // The name of the solid is enough to turn the row into a swap; compoption is not touched
        // here.
        c->solidname = solid;
        if (element == "Cl")
            c->solutesEl = {"Cl-", "NaCl(aq)"};
        const table rows = export_format::water_composition(p.batch.sdata, p.water);
        // The first entry comes after two heading rows.
        QCOMPARE(rows.at(2), expected);
    }

    void swapRowsAndOxygenEntry()
    {
        export_project p;
        sim_data *sd = p.batch.sdata;
        results_fixture::builder b{sd};
        p.water->composition.clear();
        // The solid is set on the returned condition and compoption on the last entry of the list,
        // which is the same record.
        b.condition(p.water, "Ca", 0.01, 0.01, 400)->solidname = "Calcite";
        p.water->composition.last()->compoption = comp_solid;
        b.condition(p.water, "Na", 0.4, 0.4, 9000)->solidname = "Halite";
        p.water->composition.last()->compoption = comp_solid;
        p.water->redox = true;
        p.water->redoxO2g->molal = 2.5e-4;
        p.water->redoxO2g->Molar = 2.6e-4;
        p.water->redoxO2g->ppm = 8.0;
        table rows = export_format::water_composition(sd, p.water);
        // Positions 2 and 3 hold Ca and Na, so the oxygen entry follows them and the list of
        // solids closes the section. Trailing zeros are dropped: 8.0 is written as 8.
        QCOMPARE(rows.mid(4), (table{{"O2(aq)", "0.00025", "0.00026", "8", "O2(aq)"},
                                     {"# SWAP REACTIONS"},
                                     {"Calcite"},
                                     {"Halite"}}));

        // Shows that the oxygen entry follows the swap rule too. Its solid is missing from the
        // list below, because with composition cleared there is nothing left to list.
        p.water->redoxO2g->solidname = "Hematite";
        p.water->composition.clear();
        rows = export_format::water_composition(sd, p.water);
        QCOMPARE(rows.mid(2), (table{{"O2(aq)", "0.0", "0.0", "0.0", "O2(aq)", "SWAP REACTION"}, {"# SWAP REACTIONS"}}));
        // The oxygen record still holds its values; the redox switch alone hides the row.
        p.water->redox = false;
        QCOMPARE(export_format::water_composition(sd, p.water).mid(2), (table{{"# SWAP REACTIONS"}}));
    }

    void waterOptions_data()
    {
        QTest::addColumn<bool>("mixing");
        QTest::addColumn<bool>("titration");
        QTest::addColumn<bool>("onPH");
        QTest::addColumn<table>("expected");
        // The fixture has mixing on, so these rows switch it off to show titration by itself. The
        // target of 15 degrees comes from the fixture's mixing record.
        QTest::newRow("neither") << false << false << false
                                 << table{{"# WATER MIXING", "0"}, {"# WATER TITRATION", "0"}};
        QTest::newRow("titration on pH")
            << false << true << true
            << table{{"# WATER MIXING", "0"}, {"# WATER TITRATION", "2", "titrate on pH"}, {"pH", "6.5"}, {"target T(deg.C)", "15"}};
        QTest::newRow("titration on an element")
            << false << true << false
            << table{{"# WATER MIXING", "0"},
                     {"# WATER TITRATION", "2", "titrate on an elemental composition"},
                     {"Ca", "120", "ppm"},
                     {"target T(deg.C)", "15"}};
    }
    void waterOptions()
    {
        QFETCH(bool, mixing);
        QFETCH(bool, titration);
        QFETCH(bool, onPH);
        QFETCH(table, expected);
        export_project p;
        p.water->statmixing = mixing;
        p.water->stattitrate = titration;
        one_water_mixModel *mix = p.water->mixdata;
        // The record gets a pH target and an element target at once; this flag picks the one that
        // is written.
        mix->titrationph = onPH;
        mix->targetph = 6.5;
        mix->symbolelement = "Ca";
        mix->targetconcn = 120;
        mix->targetcunit = ppm;
        // Skips the heading of the section.
        QCOMPARE(export_format::water_options(p.water).mid(1), expected);
    }

    void modelFlagWithoutItsRecord()
    {
        export_project p;
        // Mixing is still on from the fixture, so both switches now refer to a record that is not
        // there. The export must write empty names and zeros instead of following the null
        // pointer.
        p.water->mixdata = nullptr; // still owned by the data set
        p.water->stattitrate = true;
        const table rows = export_format::water_options(p.water);
        QCOMPARE(rows.at(2), (row{"water 1", "", "volume %", "0"}));
        // With no record, titration takes the form for an element, with an empty symbol, amount 0
        // and the unit molal.
        QCOMPARE(rows.at(6), (row{"", "0", "molal"}));
    }

    void waterWithoutResult()
    {
        export_project p;
        // Passing null takes the result away, which leaves the water as it is before its first
        // run.
        p.batch.sdata->attach_result(p.water, nullptr);
        QVERIFY(!p.water->results);
        const row line{"# no speciation result for this water"};
        QCOMPARE(export_format::result_properties(p.water),
                 (table{{"# RESULT WATER SOLUTION PROPERTIES ----------------------"}, line}));
        // Asking for activity coefficients makes no difference: the notice replaces the count and
        // the column heads too.
        QCOMPARE(export_format::result_solutes(p.water, true),
                 (table{{"# RESULT WATER SOLUTE CONCENTRATIONS --------------------"}, line}));
    }

    void tdsInMilligramsPerKilogram()
    {
        export_project p;
        p.water->results->tds = 0.00123; // kg per kg of water, as the run stores it
        // 0.00123 times a million is 1230, written without a decimal point. The row is the last of
        // its section.
        QCOMPARE(export_format::result_properties(p.water).last(), (row{"TDS (mg/Kg)", "1230"}));
    }

    void gammaOnAndOff()
    {
        export_project p;
        const table with = export_format::result_solutes(p.water, true);
        const table without = export_format::result_solutes(p.water, false);
        // The title is row 0, the count row 1 and the column heads row 2, so H2O is row 3, H+ row
        // 4 and Ca++ row 5.
        QCOMPARE(with.at(1), row{"no. of solutes : 7"});
        QCOMPARE(with.at(2), (row{"# Solute name", "formula", "molal", "Molar", "activity coef."}));
        QCOMPARE(without.at(2), (row{"# Solute name", "formula", "molal", "Molar"}));
        QCOMPARE(with.at(5), (row{"Ca++", "Ca+2", "0.0101", "0.0103", "0.2468"}));
        QCOMPARE(without.at(5), (row{"Ca++", "Ca+2", "0.0101", "0.0103"}));
    }

    void delimiters_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("heading");
        QTest::newRow("comma") << 0 << "temperature (deg. C),25" << "# water [ a.b ]";
        QTest::newRow("semicolon") << 1 << "temperature (deg. C);25" << "# water [ a.b ]";
        QTest::newRow("tab") << 2 << "temperature (deg. C)\t25" << "# water [ a.b ]";
        QTest::newRow("blank") << 3 << "temperature (deg. C) 25" << "# water [ a.b ]";
        // The point separates cells and also closes the line. Points inside a label stay, so such
        // a line cannot be split back into its cells without doubt.
        QTest::newRow("point") << 4 << "temperature (deg. C).25." << "# water [ a.b ].";
        QTest::newRow("unknown is comma") << 9 << "temperature (deg. C),25" << "# water [ a.b ]";
    }
    void delimiters()
    {
        QFETCH(int, delimiter);
        QFETCH(QString, temperature);
        QFETCH(QString, heading);
        // Has to be registered before the call. Qt Test also fails the test when an announced
        // message does not come, so this proves that the unknown value is logged.
        if (delimiter == 9)
            QTest::ignoreMessage(QtDebugMsg, "ED: #### export data, delimiter unknown");
        // The last row has no cells. It gives an empty line with each delimiter, without the
        // closing point of the point delimiter.
        const QList<QString> lines =
            export_format::lines({{"temperature (deg. C)", "25"}, {"# water [ a.b ]"}, {}}, delimiter);
        QCOMPARE(lines, (QList<QString>{temperature, heading, ""}));
    }

    // The point delimiter turns the decimal point of a number into a comma.
    void pointCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("written");
        QTest::newRow("decimal") << "0.5" << true << "0,5";
        // The zero rows fit a test that treats the value 0 as "not a number", so the text passes
        // unchanged and 0.0 keeps its point.
        QTest::newRow("zero") << "0" << false << "0";
        QTest::newRow("zero with a point") << "0.0" << false << "0.0";
        QTest::newRow("negative zero") << "-0.0" << false << "-0.0";
        QTest::newRow("version text") << "1.0.3" << false << "1.0.3";
        // The value becomes 0 in single precision, so it is handled like the zeros above. The next
        // row, 1.5e-40, is still a nonzero subnormal there and counts as a number.
        QTest::newRow("below single precision") << "2.5e-50" << false << "2.5e-50";
        QTest::newRow("single-precision subnormal") << "1.5e-40" << true << "1,5e-40";
        // Too large for single precision, yet it is a number and keeps its digits.
        QTest::newRow("above single precision") << "1.5e300" << true << "1,5e300";
        QTest::newRow("nan") << "nan" << true << "nan";
        QTest::newRow("integer") << "-1" << true << "-1";
        // The digits come out as they went in: the point is replaced in the text, and the number
        // is not printed anew, which in single precision would lose the .5.
        QTest::newRow("beyond 32 bits") << "3000000000.5" << true << "3000000000,5";
        QTest::newRow("exponent") << "1.25e-12" << true << "1,25e-12";
        QTest::newRow("comma decimal is text") << "0,5" << false << "0,5";
        QTest::newRow("label") << "temperature (deg. C)" << false << "temperature (deg. C)";
        QTest::newRow("empty") << "" << false << "";
    }
    void pointCells()
    {
        QFETCH(QString, cell);
        QFETCH(bool, number);
        QFETCH(QString, written);
        // The two functions are checked side by side, since a cell that does not read as a number
        // must come back unchanged.
        QCOMPARE(export_format::reads_as_number(cell), number);
        QCOMPARE(export_format::point_cell(cell), written);
    }

    void writeLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.csv");
        QString error;
        QCOMPARE(export_format::write_lines(path, {"a,b", "Ca++,0.5", "é"}, &error), export_format::write_ok);
        QFile f(path);
        // Opened without text mode, so the comparison sees the line ends as they are on disk: one
        // "\n" after each line, the last included. The accented letter shows that the file is
        // UTF-8.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("a,b\nCa++,0.5\né\n"));

        // The folder is not created on the way; the call reports a failed open and says why in
        // error.
        QCOMPARE(export_format::write_lines(dir.filePath("missing/out.csv"), {"a"}, &error),
                 export_format::write_open_failed);
        QVERIFY(!error.isEmpty());
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.csv");
        {
            // The inner block closes the file, so the old content is on disk before the folder is
            // locked.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old content\n");
        }
        // Declared after dir, so it unlocks the folder before dir tries to delete it.
        const locked_folder lock(dir.path());
        if (!lock.refuses())
            QSKIP("this platform gives no folder that refuses new files");
        QString error;
        // The lock covers the folder, not old.csv, which could still be overwritten in place. The
        // open fails because the new content first goes into a new file in the same folder, and
        // that step is what protects the old one.
        QCOMPARE(export_format::write_lines(path, {"new", "lines"}, &error), export_format::write_open_failed);
        QVERIFY(!error.isEmpty());
        QFile f(path);
        // Reading still works in the locked folder, because it keeps its read and search
        // permissions.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old content\n"));
    }
};

TOVU_TEST_CORE_MAIN(TestExportFormat)
#include "test_export_format.moc"
