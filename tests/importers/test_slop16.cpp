// SLOP16 reader and writer, on the fixture tests/data/importers/mini_slop16.dat, inline
// variants of it and the public slop16.dat.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbSlop16.h"
#include "importers/dbimport_run.h"
#include "importer_fixture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

// Parses SLOP16 text into one record list per block, checks the values and failure messages, then
// writes the lists to SQLite and queries them. One shared dbSlop16 is filled from the unchanged
// fixture before the other tests; some only compare its lists, others write from it. Tests of
// altered or damaged input derive it from the same fixture or build it inline, and read it into
// objects of their own. Prompts are mostly locals lent to a longer-lived object, so the shared one
// is set back to null before they end.
QString fixture() { return fixtureFile("mini_slop16.dat"); }

// The aqueous block of the fixture, with what follows its first record replaced.
QString aqueousEnding(const QString &tail)
{
    // CL- is the second and last aqueous record, so the cut leaves H2O,AQ whole and the tail
    // starts on a new line. The count summary at the end of the fixture is cut off too, so no
    // count contradicts the shortened block.
    const QString f = fixture();
    return f.left(f.indexOf(QStringLiteral(" CL-"))) + tail;
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name; Qt Test runs that test
// once per row.
class test_slop16 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocks_and_records();
    void values_as_written();
    void leading_blank_asterisks_start_a_record();
    void aqueous_block_ends_data();
    void aqueous_block_ends();
    void missing_heading_is_an_error();
    void short_lines_and_cut_records();
    void damaged_files_are_refused_data();
    void damaged_files_are_refused();
    void second_read_replaces_records();
    void path_and_text_agree();
    void writes_solids_by_phase();
    void writes_every_column();
    void writer_answers();
    void public_slop16();

private:
    // Holds the fixture's records for the whole run. The version strings set in
    // writes_solids_by_phase stay in it for the writes of later tests.
    dbSlop16 slop;
    QTemporaryDir dir;
};

void test_slop16::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    counting_prompt prompt;
    slop.setPrompt(&prompt);
    QCOMPARE(slop.dbSlop16_read_text(fixture()), dbSlop16::read_ok);
    QCOMPARE(prompt.shown, 1);
    QCOMPARE(prompt.depth, 0);
    // The prompt ends with this function while slop lives on, so the pointer must not stay behind.
    slop.setPrompt(nullptr);
}

void test_slop16::blocks_and_records()
{
    // The digit in a list's name is the number of phase transitions of its minerals. The fixture's
    // block for two transitions is empty, which also shows that an empty block does not stop the
    // reading.
    QCOMPARE(slop.list_minerals0.size(), 2);
    QCOMPARE(slop.list_minerals1.size(), 1);
    QCOMPARE(slop.list_minerals2.size(), 0);
    QCOMPARE(slop.list_minerals3.size(), 1);
    QCOMPARE(slop.list_gases.size(), 2);
    QCOMPARE(slop.list_aqueous.size(), 2);

    const slop16_pt *ak = slop.list_minerals0.at(0);
    QCOMPARE(ak->name, QStringLiteral("AKERMANITE"));
    QCOMPARE(ak->form_str, QStringLiteral("Ca2MgSi2O7"));
    QCOMPARE(ak->abbr, QStringLiteral("Ak"));
    QCOMPARE(ak->form_elem, QStringLiteral("Ca(2)Mg(1)Si(2)O(7)"));
    QCOMPARE(ak->reference, QStringLiteral("ref:1,19"));
    QCOMPARE(ak->date_rev, QStringLiteral("15.Mar.90"));
    // A mineral has one coefficient entry per phase, which is one more than its transitions;
    // without a transition that is a single entry, with 0 as its transition temperature.
    QCOMPARE(ak->ai, (QList<double>{60.09}));
    QCOMPARE(ak->Tti, (QList<double>{0.0}));
    QCOMPARE(ak->Tmax, 1700.0);

    // Three transitions: four entries in each list, the last transition values 0.
    const slop16_pt *fe = slop.list_minerals3.at(0);
    QCOMPARE(fe->ai, (QList<double>{3.04, 11.13, 5.8, 6.74}));
    QCOMPARE(fe->ci, (QList<double>{0.6, 0.0, 0.0, 0.0}));
    // Entry i holds the temperature at which phase i ends, so the coefficients ai[i] go with
    // Tti[i]. The last phase ends at no transition; its limit is Tmax, here 1812.
    QCOMPARE(fe->Tti, (QList<double>{1033.0, 1183.0, 1673.0, 0.0}));
    QCOMPARE(fe->deltaHti, (QList<double>{326.0, 215.0, 165.0, 0.0}));
    QCOMPARE(fe->dPdTti.size(), 4);
    QCOMPARE(fe->Tmax, 1812.0);

    const slop16_pt *ab = slop.list_minerals1.at(0);
    // 999999.0 comes through as an ordinary number; the reader neither drops it nor turns it into
    // 0.
    QCOMPARE(ab->deltaVti, (QList<double>{999999.0, 0.0}));
    QCOMPARE(ab->bi, (QList<double>{13.9, 3.554}));

    const slop16_aq *cl = slop.list_aqueous.at(1);
    QCOMPARE(cl->name, QStringLiteral("CL-"));
    QCOMPARE(cl->a4, -2.847);
    QCOMPARE(cl->c1, -4.4);
    // The fixture prints -5.7140 and the same number is stored: no power of ten is applied on
    // reading.
    QCOMPARE(cl->c2, -5.714);
    QCOMPARE(cl->omega, 1.456);
    QCOMPARE(cl->charge, -1.0);
}

void test_slop16::values_as_written()
{
    // Lines without leading blanks read the same; a third word on a name line is dropped.
    const slop16_pt *qz = slop.list_minerals0.at(1);
    QCOMPARE(qz->name, QStringLiteral("QUARTZ,A"));
    QCOMPARE(qz->form_str, QStringLiteral("SiO2"));
    QCOMPARE(qz->deltaG, -204646.0);
    QCOMPARE(qz->volume, 22.688);
    QCOMPARE(qz->ci, (QList<double>{-2.7}));
    QCOMPARE(qz->Tmax, 848.0); // trailing decimal point

    // The gas "formula" column holds a name; a word reads as 0, an exponent as a number.
    const slop16_gas *ch4 = slop.list_gases.at(1);
    // The name word stays in form_str as it is; no chemical formula is derived from it.
    QCOMPARE(ch4->form_str, QStringLiteral("METHANE"));
    QCOMPARE(ch4->volume, 0.0);
    QCOMPARE(ch4->c, 13.0);
    QCOMPARE(ch4->Tmax, 2000.0);
    QCOMPARE(slop.list_gases.at(0)->Tmax, 8000.0); // sixth line led by blanks
}

void test_slop16::leading_blank_asterisks_start_a_record()
{
    QString text = fixture();
    // The end marker of block 1 with a blank before it is a record's name line.
    const QString marker = QStringLiteral("\n************************************************************************\n"
                                          "          minerals that undergo one");
    // QString::replace does nothing when it finds no match, so without this check a changed
    // fixture would leave the test without its extra record.
    QVERIFY(text.contains(marker));
    // The inserted text is a full record of six lines, from the asterisks as its name to 9 as its
    // Tmax. The real end marker follows with its asterisks in the first column, and only that
    // closes the block.
    text.replace(marker, QStringLiteral("\n ************\n x\n x\n 1 2 3 4\n 1 2 3\n 9\n"
                                        "************************************************************************\n"
                                        "          minerals that undergo one"));
    // The file's own count says three as well.
    text.replace(QStringLiteral("        2  minerals that do not"), QStringLiteral("        3  minerals that do not"));
    dbSlop16 s;
    QCOMPARE(s.dbSlop16_read_text(text), 0);
    QCOMPARE(s.list_minerals0.size(), 3);
    QCOMPARE(s.list_minerals0.at(2)->name, QStringLiteral("************"));
    QCOMPARE(s.list_minerals0.at(2)->Tmax, 9.0);
    // The next block is still found, so the real marker did its work after the false one.
    QCOMPARE(s.list_minerals1.size(), 1);
}

void test_slop16::aqueous_block_ends_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("aqueous");
    // The CL- line after the empty line must not be read: the block is over, and one record
    // remains.
    QTest::newRow("empty line") << aqueousEnding("\n CL- Cl-\n") << 1;
    QTest::newRow("line of blanks") << aqueousEnding("   \n CL- Cl-\n") << 1;
    // A single word ends the aqueous block, whereas in a mineral block it starts a record, as
    // SHORT does in short_lines_and_cut_records.
    QTest::newRow("lone word") << aqueousEnding("END\n") << 1;
    QTest::newRow("end of file") << aqueousEnding(QString()) << 1;
    // The first line holding a single blank follows the last aqueous record. The + 1 keeps the
    // line end before it, so both records are whole.
    QTest::newRow("end of file after a whole record") << fixture().left(fixture().indexOf(QStringLiteral("\n \n")) + 1) << 2;
}

void test_slop16::aqueous_block_ends()
{
    QFETCH(QString, text);
    QFETCH(int, aqueous);
    dbSlop16 s;
    QCOMPARE(s.dbSlop16_read_text(text), 0);
    QCOMPARE(s.list_aqueous.size(), aqueous);
    QCOMPARE(s.list_aqueous.first()->name, QStringLiteral("H2O,AQ"));
}

void test_slop16::missing_heading_is_an_error()
{
    QString text = fixture();
    // Changes one word of the first heading only; the other blocks stay readable, yet nothing of
    // them may be kept.
    text.replace(QStringLiteral("minerals that do not"), QStringLiteral("minerals which do not"));
    counting_prompt prompt;
    dbSlop16 s;
    s.setPrompt(&prompt);
    QCOMPARE(s.dbSlop16_read_text(text), dbSlop16::read_missing);
    QVERIFY(s.list_minerals0.isEmpty() && s.list_gases.isEmpty() && s.list_aqueous.isEmpty());
    QCOMPARE(prompt.depth, 0);
    // A file that cannot be found gives the same code as a text without the heading.
    QCOMPARE(s.dbSlop16_read(dir.filePath(QStringLiteral("no such file.dat"))), dbSlop16::read_missing);
}

void test_slop16::short_lines_and_cut_records()
{
    // A record of short lines reads what it has.
    const QString head = QStringLiteral("minerals that do not\n****\nSHORT\n\n\n1\n\n\n**********\n\n****\n"
                                        "**********\n\n****\n**********\n\n****\n**********\n\n****\n");
    dbSlop16 s;
    // SHORT takes six lines, four of them empty: empty lines count as lines of the record and do
    // not end it. The remaining blocks are closed at once, and the text ends right after the
    // aqueous heading, which is allowed.
    QCOMPARE(s.dbSlop16_read_text(head + QStringLiteral("**********\n\n****\n")), 0);
    QCOMPARE(s.list_minerals0.size(), 1);
    const slop16_pt *m = s.list_minerals0.first();
    QCOMPARE(m->name, QStringLiteral("SHORT"));
    QVERIFY(m->form_str.isEmpty() && m->abbr.isEmpty());
    // The 1 stands first on the fourth line, which begins with deltaG; deltaH, missing on that
    // line, reads as 0.
    QCOMPARE(m->deltaG, 1.0);
    QCOMPARE(m->deltaH, 0.0);
    // An empty coefficient line still gives one entry, so the lists keep their length of one per
    // phase.
    QCOMPARE(m->ai, (QList<double>{0.0}));
    QCOMPARE(m->Tmax, 0.0);
    QVERIFY(s.list_gases.isEmpty());
    QVERIFY(s.list_aqueous.isEmpty());

    // A gas record of five of its six lines: refused, with its name and line, nothing kept.
    QCOMPARE(s.dbSlop16_read_text(head + QStringLiteral("G1 g\nab\nref\n1 2\n3\n")), dbSlop16::read_truncated);
    QCOMPARE(s.failure(), QStringLiteral("line 25: record [ G1 ] of the gases (line 21) is cut short by the end of the file"));
    // SHORT was in the list from the read before and was read again in this one; a refusal clears
    // it with the rest.
    QVERIFY(s.list_minerals0.isEmpty() && s.list_gases.isEmpty());

    // Every prefix of the fixture that stops inside a block is refused; only the whole
    // file, or one cut at a record's end in the last block, reads.
    const QList<QString> lines = fixture().split(QLatin1Char('\n'));
    // Counted from 0, so it is also the number of lines before the first aqueous record.
    const qsizetype aqueousFrom = lines.indexOf(QStringLiteral(" H2O,AQ              H2O"));
    QVERIFY(aqueousFrom > 0);
    for (qsizetype n = 0; n <= lines.size(); ++n) {
        dbSlop16 p;
        // Each prefix gets its line end back, so the cuts here fall between lines; cuts within a
        // line are among the rows of damaged_files_are_refused.
        const int code = p.dbSlop16_read_text(lines.mid(0, n).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // The aqueous block may end with the file: after its heading, or after a whole record.
        const bool wholeRecords = n >= aqueousFrom - 2 && (n <= aqueousFrom || (n - aqueousFrom) % 6 == 0);
        QVERIFY2(code == 0 || code == dbSlop16::read_missing || code == dbSlop16::read_truncated
                     || code == dbSlop16::read_short_count,
                 qPrintable(QString::number(n)));
        // With n = aqueousFrom + 6 one whole record is there, with + 12 both, and the text may be
        // read; with + 7 the second is cut and must be refused. The last 8 lines lie after the
        // records, so their loss does no harm to them. A short count is accepted as an answer at
        // any n.
        QVERIFY2((code == 0) == (wholeRecords || n >= lines.size() - 8) || code == dbSlop16::read_short_count,
                 qPrintable(QString::number(n)));
        if (code != 0)
            QVERIFY(!p.failure().isEmpty());
    }
}

void test_slop16::damaged_files_are_refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("failure");
    // Bytes rather than a QString, since the rows cut at byte positions and one of them puts a NUL
    // byte into the data.
    const QByteArray f = fixtureFile("mini_slop16.dat").toUtf8();
    const qsizetype cl = f.indexOf(" CL-");
    // The record has all its six lines, 72 to 77, but the last one stops without a line end.
    // Missing values on a short line read as 0, so accepting it would store wrong zeros.
    QTest::newRow("cut inside a line of the last record")
        << f.left(f.indexOf("-5.7140")) << int(dbSlop16::read_truncated)
        << QStringLiteral("line 77: record [ CL- ] of the aqueous species (line 72) ends in a line cut short by "
                          "the end of the file");
    QTest::newRow("cut inside a record")
        << f.left(f.indexOf("ref:1               5.May.78\n        -31379.")) << int(dbSlop16::read_truncated)
        << QStringLiteral("line 74: record [ CL- ] of the aqueous species (line 72) is cut short by the end of the file");
    QTest::newRow("cut in the mineral blocks") << f.left(f.indexOf(" IRON")) << int(dbSlop16::read_truncated)
        << QStringLiteral("line 38: the minerals with three phase transitions (from line 38) end with the file, "
                          "before their closing line of asterisks");
    // The block ends properly on an empty line after one record and would read as a good file, as
    // in aqueous_block_ends. Only the count of 2 in the summary shows that a record is lost.
    QTest::newRow("cut at a record end, the count after it lost")
        << f.left(cl) + "\n        2  aqueous species                                (naqs)\n"
        << int(dbSlop16::read_short_count)
        << QStringLiteral("line 73: the file counts 2 aqueous species, but its block holds 1 records");
    QByteArray nul = f;
    // The NUL is added as a byte of its own, because a C string would end at it.
    nul.replace("ref:1,19", QByteArray("ref:1,", 6) + QByteArray(1, '\0') + "19");
    QTest::newRow("a NUL byte") << nul << int(dbSlop16::read_damaged)
                                << QStringLiteral("line 13: the line holds a NUL byte; the file is damaged");
    QByteArray longName = f;
    // The blank after the long run ends the word, so the rest of the line still reads as the
    // formula.
    longName.replace("AKERMANITE ", QByteArray(5000, 'A') + ' ');
    QTest::newRow("a name of 5 000 characters")
        << longName << int(dbSlop16::read_damaged)
        << QStringLiteral("line 11: a name or formula of 5000 characters, longer than the 4 096 a database may hold");
    // The heading is searched for through the whole text, so the message gives the last line, 84,
    // and not the place where the heading should stand.
    QByteArray noHeading = f;
    noHeading.replace("minerals that do not", "minerals which do not");
    QTest::newRow("no mineral heading") << noHeading << int(dbSlop16::read_missing)
                                        << QStringLiteral("line 84: the file ends without a \"minerals that do not\" "
                                                          "heading: no SLOP data file");
    QTest::newRow("an empty file") << QByteArray() << int(dbSlop16::read_missing)
                                   << QStringLiteral("line 1: the file is empty: no SLOP data file");
}

void test_slop16::damaged_files_are_refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, failure);
    // A good database in place: the refused import leaves it byte for byte.
    const QString source = dir.filePath(QStringLiteral("damaged.dat"));
    const QString target = dir.filePath(QStringLiteral("damaged.db"));
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile out(source);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    counting_prompt yes;
    {
        dbSlop16 good;
        good.setPrompt(&yes);
        // All data rows use the same file names; removing the target lets each start from a newly
        // written database.
        QFile::remove(target);
        QCOMPARE(good.dbSlop16_read(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_slop16.dat")), 0);
        QCOMPARE(good.dbSlop16_write(target), dbSlop16::write_ok);
    }
    // The fetched variable bytes hides the helper function of that name, hence the leading colons.
    const QByteArray before = ::bytes(target);
    dbimport_job job;
    job.source = source;
    job.target = target;
    // Runs reading and writing as one job, so this also checks that a failed read keeps the writer
    // from starting.
    const dbimport_result r = dbimport_slop16(job, &yes);
    QCOMPARE(r.read, code);
    // -1 means that no write was tried; a write that fails has a code of its own.
    QCOMPARE(r.write, -1);
    // contains looks for an equal entry, not for a part of one: the message must be the prefix and
    // the failure text, nothing more.
    QVERIFY2(r.messages.contains(QStringLiteral(" > ") + failure), qPrintable(r.messages.join(QLatin1Char('\n'))));
    QCOMPARE(::bytes(target), before);
    QVERIFY(!leftovers(target));
}

void test_slop16::second_read_replaces_records()
{
    dbSlop16 s;
    QCOMPARE(s.dbSlop16_read_text(fixture()), 0);
    QCOMPARE(s.dbSlop16_read_text(aqueousEnding(QString())), 0);
    // Without clearing, the second read would leave 4 minerals here and 3 aqueous species below.
    QCOMPARE(s.list_minerals0.size(), 2);
    QCOMPARE(s.list_aqueous.size(), 1);
}

void test_slop16::path_and_text_agree()
{
    dbSlop16 s;
    // Reading by path must give the same records as reading the text, which is what slop holds.
    QCOMPARE(s.dbSlop16_read(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_slop16.dat")), 0);
    QCOMPARE(s.list_aqueous.size(), slop.list_aqueous.size());
    QCOMPARE(s.list_minerals3.first()->Tti, slop.list_minerals3.first()->Tti);
}

void test_slop16::writes_solids_by_phase()
{
    const QString path = dir.filePath(QStringLiteral("phases.db"));
    // These three strings come back below as source, version and format of the INFO row.
    slop.setVersion(QStringLiteral("slop16.dat"), QStringLiteral("vdb.1.0.3"), QStringLiteral("jsdb.260801"));
    counting_prompt prompt;
    slop.setPrompt(&prompt);
    QCOMPARE(slop.dbSlop16_write(path), dbSlop16::write_ok);
    slop.setPrompt(nullptr);
    QVERIFY(prompt.questions.isEmpty()); // a new file overwrites nothing
    QCOMPARE(prompt.depth, 0);
    QCOMPARE(slop.db_file, path);

    // Two minerals without transition, one with one, one with three: ids 1-2, 3-4, 5-8.
    QCOMPARE(rows(path, QStringLiteral("SELECT id, name, phase, nPhases FROM solids ORDER BY id")),
             (QList<QVariantList>{{1, "AKERMANITE", 0, 0}, {2, "QUARTZ,A", 0, 0}, {3, "ALBITE", 0, 1},
                                  {4, "ALBITE", 1, 1}, {5, "IRON", 0, 3}, {6, "IRON", 1, 3},
                                  {7, "IRON", 2, 3}, {8, "IRON", 3, 3}}));
    // Row 7 is the third phase of IRON, so it takes entry 2 of each list: 1673, 165 and 5.8. Row 8
    // is the last phase, with 0 for the transition values. Tmax belongs to the mineral and is
    // repeated in each of its rows.
    QCOMPARE(rows(path, QStringLiteral("SELECT Tti, deltaHti, ai, Tmax FROM solids WHERE id IN (7, 8)")),
             (QList<QVariantList>{{1673.0, 165.0, 5.8, 1812.0}, {0.0, 0.0, 6.74, 1812.0}}));
    QCOMPARE(rows(path, QStringLiteral("SELECT id, name, c1, c2, omega, charge FROM solutes ORDER BY id")),
             (QList<QVariantList>{{1, "H2O,AQ", 0.0, 0.0, 0.0, 0.0}, {2, "CL-", -4.4, -5.714, 1.456, -1.0}}));
    QCOMPARE(rows(path, QStringLiteral("SELECT id, name, form_str, c, Tmax FROM gases ORDER BY id")),
             (QList<QVariantList>{{1, "Ar,g", "ARGON", 0.0, 8000.0}, {2, "CH4,g", "METHANE", 13.0, 2000.0}}));
    QCOMPARE(rows(path, QStringLiteral("SELECT id, source, version, format, comment FROM INFO")),
             (QList<QVariantList>{{820454400, "slop16.dat", "vdb.1.0.3", "jsdb.260801", "new table"}}));
    QVERIFY(QDateTime::fromString(one(path, QStringLiteral("SELECT time FROM INFO")).toString(), Qt::ISODate).isValid());
    for (const char *table : {"solutes", "solids", "gases"})
        QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM %1 WHERE tag <> 820454400").arg(QLatin1String(table))).toInt(), 0);
    // INFO, solutes, solids and gases; a helper table left behind would make it more.
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 4);
}

void test_slop16::writes_every_column()
{
    // No column of any row is NULL, also for a record of short lines; long names stay whole.
    dbSlop16 s;
    const QString longName = QStringLiteral("A-NAME-LONGER-THAN-THIRTY-CHARACTERS,AQ");
    // The tail is one record of six lines with most values missing. These must reach the database
    // as 0 or empty text, not as NULL.
    QCOMPARE(s.dbSlop16_read_text(aqueousEnding(QStringLiteral(" ") + longName + QStringLiteral(" X\nx\n\n1\n\n\n"))), 0);
    QCOMPARE(s.list_aqueous.size(), 2);
    const QString path = dir.filePath(QStringLiteral("columns.db"));
    counting_prompt prompt;
    s.setPrompt(&prompt);
    QCOMPARE(s.dbSlop16_write(path), dbSlop16::write_ok);
    // The name has 39 characters, so a cut at 30 would show.
    QCOMPARE(one(path, QStringLiteral("SELECT name FROM solutes WHERE id = 2")).toString(), longName);
    for (const char *table : {"INFO", "solutes", "solids", "gases"}) {
        // The column names come from the database itself, so a column added later is checked
        // without a change here.
        const QList<QVariantList> cols = rows(path, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
        QVERIFY(!cols.isEmpty());
        for (const QVariantList &c : cols) {
            const QString column = c.value(1).toString();
            QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(QLatin1String(table), column)).toInt(), 0);
        }
    }
}

void test_slop16::writer_answers()
{
    // Cannot open: the notice, nothing made.
    const QString missing = dir.filePath(QStringLiteral("no folder/x.db"));
    counting_prompt prompt;
    slop.setPrompt(&prompt);
    QCOMPARE(slop.dbSlop16_write(missing), dbSlop16::write_cannot_open);
    QCOMPARE(prompt.notices, (QList<QString>{"Cannot open database file.\n Returning to previous window"}));
    QVERIFY(!QFile::exists(missing));

    // Cancel leaves an existing file as it was.
    const QString path = dir.filePath(QStringLiteral("answers.db"));
    // The file is new, so this write asks nothing; it only makes the target for the refusal that
    // follows.
    QCOMPARE(slop.dbSlop16_write(path), dbSlop16::write_ok);
    counting_prompt no(false);
    slop.setPrompt(&no);
    const QByteArray before = bytes(path);
    QCOMPARE(slop.dbSlop16_write(path), dbSlop16::write_cancelled);
    QCOMPARE(bytes(path), before);

    // A rewrite replaces the four tables and keeps any other.
    QVERIFY(exec(path, {QStringLiteral("CREATE TABLE notes (text varchar(10))"),
                        QStringLiteral("INSERT INTO notes VALUES ('kept')"),
                        QStringLiteral("INSERT INTO solutes (id) VALUES (99)")}));
    slop.setPrompt(&prompt);
    QCOMPARE(slop.dbSlop16_write(path), dbSlop16::write_ok);
    QCOMPARE(one(path, QStringLiteral("SELECT text FROM notes")).toString(), QStringLiteral("kept"));
    // The extra row with id 99 is gone: the solutes table was made anew and not filled up.
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), 2);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM INFO")).toInt(), 1);

    // A statement that fails leaves the target untouched.
    QVERIFY(exec(path, {QStringLiteral("DROP TABLE gases"), QStringLiteral("CREATE VIEW gases AS SELECT 1 AS one")}));
    // gases is now a view, which SQLite refuses to drop as a table. The bytes are taken after this
    // change, so they are the state the failed write has to leave.
    const QByteArray withView = bytes(path);
    QCOMPARE(slop.dbSlop16_write(path), dbSlop16::write_statement_failed);
    QCOMPARE(bytes(path), withView);
    QVERIFY(!leftovers(path));
    // The same prompt served the refused, completed and failed writes since the start, so each of
    // them has set depth back.
    QCOMPARE(prompt.depth, 0);

    // Empty lists still give the four tables, with only the INFO row.
    dbSlop16 empty;
    // This object dies before the prompt does, so its pointer needs no clearing, unlike that of
    // slop below.
    empty.setPrompt(&prompt);
    const QString emptyPath = dir.filePath(QStringLiteral("empty.db"));
    QCOMPARE(empty.dbSlop16_write(emptyPath), dbSlop16::write_ok);
    QCOMPARE(one(emptyPath, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 4);
    QCOMPARE(one(emptyPath, QStringLiteral("SELECT count(*) FROM INFO")).toInt(), 1);
    QCOMPARE(one(emptyPath, QStringLiteral("SELECT count(*) FROM solids")).toInt(), 0);
    slop.setPrompt(nullptr);
}

void test_slop16::public_slop16()
{
    const QString path = QStringLiteral(TOVU_SHARED_DATA_DIR "/slop/slop16.dat");
    const QString text = readFile(path);
    TOVU_REQUIRE_DATA(TOVU_HAVE_SLOP_FILES, !text.isEmpty(), "slop16.dat not found in the shared data folder");
    // The file's own count summary, after its records.
    QMap<QString, int> counts;
    // Matches a line with a number first and a word in brackets last: "2  aqueous species  (naqs)"
    // gives the key naqs with the value 2.
    const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+.*\\((\\w+)\\)\\s*$"));
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            counts[m.captured(2)] = m.captured(1).toInt();
    }
    // One count for each of the six blocks. Any other number would mean that a record line matched
    // as well or that a count was missed.
    QCOMPARE(counts.size(), 6);

    dbSlop16 s;
    QCOMPARE(s.dbSlop16_read(path), 0);
    QCOMPARE(s.list_minerals0.size(), counts.value(QStringLiteral("nmin1")));
    QCOMPARE(s.list_minerals1.size(), counts.value(QStringLiteral("nmin2")));
    QCOMPARE(s.list_minerals2.size(), counts.value(QStringLiteral("nmin3")));
    QCOMPARE(s.list_minerals3.size(), counts.value(QStringLiteral("nmin4")));
    QCOMPARE(s.list_gases.size(), counts.value(QStringLiteral("ngas")));
    QCOMPARE(s.list_aqueous.size(), counts.value(QStringLiteral("naqs")));

    const QString db = dir.filePath(QStringLiteral("slop16.db"));
    counting_prompt prompt;
    s.setPrompt(&prompt);
    QCOMPARE(s.dbSlop16_write(db), dbSlop16::write_ok);
    // A mineral takes one row per phase, its transitions plus one. For the fixture the same sum is
    // 2 + 2 * 1 + 3 * 0 + 4 * 1 = 8, the ids 1 to 8 in writes_solids_by_phase.
    const int solidRows = counts.value(QStringLiteral("nmin1")) + 2 * counts.value(QStringLiteral("nmin2"))
                          + 3 * counts.value(QStringLiteral("nmin3")) + 4 * counts.value(QStringLiteral("nmin4"));
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM solids")).toInt(), solidRows);
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), counts.value(QStringLiteral("naqs")));
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM gases")).toInt(), counts.value(QStringLiteral("ngas")));
}

TOVU_TEST_CORE_MAIN(test_slop16)
#include "test_slop16.moc"
