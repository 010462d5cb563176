// A project file whose records are read one at a time must read exactly as the whole document
// does, texts too long refused alike, and a file that reading does not take must fall back to
// the whole read.

#include "project/jsdb_scan.h"
#include "project/jsdbfile_mgr.h"
#include "tovu_test.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

// Drops each message, since the malformed documents below are expected to make the readers
// complain.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What a manager read, as saving would write it. The header's date is the time of
// writing, so two writes a second apart differ there; it is left out.
QByteArray saved_form(jsdbfile_mgr &mgr)
{
    // The batch borrows the manager's sdata for the time of the write. The second swap must run
    // before the function ends, or the batch would be destroyed holding the manager's records and
    // the manager left with the batch's; nothing may return between the two.
    sbatch batch;
    std::swap(batch.sdata, mgr.sdata);
    QJsonObject top = jsdbfile_mgr::json_document(&batch);
    std::swap(batch.sdata, mgr.sdata);
    QJsonObject header = top.value(u"header").toObject();
    header.remove(u"date");
    top.insert(u"header", header);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

// Gives an empty array when the file can't be opened, which the check at the top of
// parts_read_as_whole turns into a failure.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TOVU_TEST_DATA_DIR "/project/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small current-format project around the given "allwaters" members.
QByteArray project(const QByteArray &members, const QByteArray &tail = QByteArray())
{
    // members lands inside "allwaters", and tail after the closing brace of "waters", so tail has
    // to start with its own comma. nwaters and list stay the same whatever members holds; the rows
    // vary the records, not the counts.
    return R"({"header": {"format": "jsdb.260801", "description": "t"},
 "control parameters": {"csolvitmax": "50"},
 "waters": {"nwaters": "3", "list": ["a", "b", "c"], "allwaters": {)" +
           members + "}}" + tail + "}\n";
}

} // namespace

// Two tables drive the tests. The first reads each document from a file and from memory and
// compares the outcomes; the second looks at scan_layout alone, at what it accepts and where it
// says the records lie.
class test_jsdb_scan : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        qInstallMessageHandler(quiet);
    }
    void parts_read_as_whole_data();
    void parts_read_as_whole();
    void taken_or_not_data();
    void taken_or_not();
};

// inParts tells whether scan_layout is to accept the content, refused whether both reads must end
// with err_text_too_long. A row that is not taken can still be read, so false in the first column
// doesn't mean that the document is bad.
void test_jsdb_scan::parts_read_as_whole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("inParts");
    QTest::addColumn<bool>("refused"); // for a text or key too long

    const QByteArray a = R"("water_idx_0": {"name": "a", "index": "1", "TC": "25"})";
    const QByteArray b = R"("water_idx_1": {"name": "b", "index": "2", "composition": [{"element": "Ca", "molal": "0.001"}]})";
    QTest::newRow("full fixture") << fixture("full.jsdb") << true << false;
    QTest::newRow("old format fixture") << fixture("old_format.jsdb") << true << false;
    QTest::newRow("plain") << project(a + ", " + b) << true << false;
    QTest::newRow("members out of order") << project(b + ", " + a) << true << false;
    QTest::newRow("a repeated name keeps the later block")
        << project(a + ", " + b + R"(, "water_idx_0": {"name": "c", "index": "1"})") << true << false;
    // The keys come in the reverse of their character order, which is Z (5A), z (7A), é (E9), so
    // reading them in file order would give other results than the document.
    QTest::newRow("names beyond ASCII sort as the document does") << project(
        R"("é": {"name": "a", "index": "1"}, "z": {"name": "b", "index": "2"}, "Z": {"name": "c", "index": "3"})")
                                                                  << true << false;
    QTest::newRow("a block that is no object")
        << project(a + R"(, "water_idx_1": 12, "water_idx_2": [1, 2])") << true << false;
    QTest::newRow("empty waters") << project("") << true << false;
    QTest::newRow("texts with escapes and numbers")
        << project(R"("w": {"name": "a\"b\\c\u00e9", "index": "1", "x": -0.5e-3, "y": [true, false, null, {}]})")
        << true << false;
    QTest::newRow("escaped water name") << project(R"("w\u0061": {"name": "a", "index": "1"})") << true << false;
    // Decoded, the keys sort as a with U+00E9, then a with the surrogate D83D, then b"q, while the
    // file lists them the other way round.
    QTest::newRow("escaped species names sort as decoded")
        << project(a, R"(, "solutes": {"nsolutes": "3", "allsolutes": {"b\"q": {"charge": "1"}, "a\ud83d\ude00": {},
                         "a\u00e9": {"charge": "2"}}})")
        << true << false;
    // The file keeps its carriage returns while the copy read from memory is stripped of them, so
    // this row shows that they make no difference.
    QTest::newRow("carriage returns") << project(a).replace('\n', "\r\n") << true << false;
    QTest::newRow("every record set") << project(
        a, R"x(, "elements": {"nelements": "1", "properties": {"Ca": {"symbol": "Ca", "molwt": "40.08"}}},
 "gases": {"ngases": "1", "properties": {"CO2(g)": {"name": "CO2(g)"}}},
 "solids": {"nsolids": "1", "allsolids": {"Calcite": {"name": "Calcite", "idrxns": [{"id": "0"}]}}},
 "reactions": {"aqueous": {"allrxns": {"OH-": {"name": "OH-"}}}, "gas": {"allrxns": {"CO2(g)": {}}},
               "solid": {"list": ["Calcite"], "allrxns": {"Calcite": {"name": "Calcite"}}}})x")
                                      << true << false;
    QTest::newRow("a record set that is no object")
        << project(a, R"(, "solutes": {"allsolutes": [1, 2]})") << true << false;
    // Refused alike, with the same lines.
    QTest::newRow("a water name too long")
        << project(R"("w": {"name": ")" + QByteArray(32768, 'n') + R"(", "index": "1"})") << true << true;
    // A description may be longer than a name; this one has 1048577 characters, one more than 2 to
    // the power of 20.
    QTest::newRow("a description too long")
        << project(a).replace(R"("description": "t")", R"("description": ")" + QByteArray((1 << 20) + 1, 'd') + '"')
        << true << true;
    // Texts are measured in the characters the pages count: a four-byte character is two.
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    // 32765 letters and the two units of the emoji make 32767, the longest name accepted. The next
    // row has one letter more, 32768, and is refused.
    QTest::newRow("a name of the longest length")
        << project(R"("w": {"name": ")" + QByteArray(32765, 'n') + emoji + R"(", "index": "1"})") << true << false;
    QTest::newRow("a name one past it") << project(R"("w": {"name": ")" + QByteArray(32766, 'n') + emoji
                                                   + R"(", "index": "1"})")
                                        << true << true;
    // The file holds 196608 bytes here, six for each escape, but the text counts as 32768
    // characters, one past the longest allowed.
    QTest::newRow("escapes count as their characters")
        << project(R"("w": {"name": ")" + QByteArray("\\u0061").repeated(32768) + R"(", "index": "1"})") << true
        << true;
    // This row and the two after it show that the length is also checked for a key, for a text in
    // place of a record and for a text inside a list.
    QTest::newRow("a record key too long")
        << project(R"(")" + QByteArray(32768, 'k') + R"(": {"name": "a"})") << true << true;
    QTest::newRow("a record that is a long text")
        << project(R"("w": ")" + QByteArray(32768, 't') + R"(")") << true << true;
    QTest::newRow("a long text in a list")
        << project(a).replace(R"(["a", "b", "c"])", R"(["a", ")" + QByteArray(40000, 'b') + R"("])") << true << true;
    // Not taken: read whole, with the same outcome.
    QTest::newRow("half a surrogate pair in a key")
        << project(R"("w\ud83d": {"name": "a", "index": "1"})") << false << false;
    // JSON wants control characters in a text to be escaped, so a raw tab is left to the whole
    // read.
    QTest::newRow("a tab inside a text") << project(R"("w": {"name": "a	b", "index": "1"})") << false << false;
    QTest::newRow("a second waters section") << project(a, R"(, "waters": {"nwaters": "0"})") << false << false;
    // The replacement puts an empty "allwaters" before the real one, while the layout has one span
    // for each record set.
    QTest::newRow("a second record set") << project(a).replace(R"("allwaters": {)",
                                                               R"("allwaters": {}, "allwaters": {)")
                                         << false << false;
    // The largest double is about 1.8e308, so 1e400 has no finite value.
    QTest::newRow("number out of range") << project(R"("w": {"name": "a", "index": 1e400})") << false << false;
    QTest::newRow("garbage after the document") << project(a) + "x" << false << false;
    // Ten characters less ends the document inside the text "0.001", which is left as "0.0 with no
    // closing quote.
    QTest::newRow("cut short") << project(a + ", " + b).chopped(10) << false << false;
    // C3 announces a two-byte character, but 28 can't be its second byte.
    QTest::newRow("invalid UTF-8") << project(R"("w": {"name": "a)" + QByteArray("\xC3\x28") + R"(", "index": "1"})")
                                   << false << false;
    QTest::newRow("waters not an object")
        << QByteArray(R"({"header": {"format": "jsdb.260801"}, "waters": [1]})") << true << false;
}

// Writes the content to a file, checks that scan_layout takes it or not as the row says, then
// reads it once through the file and once from memory. The two reads must agree in status, codes,
// problems and in what saving them would write.
void test_jsdb_scan::parts_read_as_whole()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, inParts);
    QFETCH(bool, refused);
    QVERIFY(!content.isEmpty());
    const QString path = dir.filePath(QStringLiteral("p%1.jsdb").arg(QTest::currentDataTag()).remove(' '));
    {
        // A file taken in parts is padded past what the limit below lets be read whole, so
        // that it is read in parts or refused, never quietly read whole.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Spaces after the document are plain JSON whitespace, so the padding changes no value,
        // and the copy read from memory can do without it.
        f.write(content + (inParts ? QByteArray(600 * 1024, ' ') : QByteArray()));
    }
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(jsdb::scan_layout(f).has_value(), inParts);
    }
    // Set just for this one read and removed before the first comparison below, because a failed
    // QCOMPARE returns at once and would leave the limit in place for the rows after it.
    QSettings().setValue(QStringLiteral("Files/jsdbMaxSizeMB"), 2);
    jsdbfile_mgr fromFile;
    const jsdb_report r1 = fromFile.read_file(path);
    QSettings().remove(QStringLiteral("Files/jsdbMaxSizeMB"));

    QByteArray whole = content;
    whole.removeIf([](char c) { return c == '\r'; });
    jsdbfile_mgr fromMemory;
    const jsdb_report r2 = fromMemory.read_document(whole);

    QCOMPARE(r1.status == jsdbfile_mgr::err_text_too_long, refused);
    QCOMPARE(r1.status, r2.status);
    QCOMPARE(r1.codes, r2.codes);
    QCOMPARE(r1.problems, r2.problems);
    // Compared for refused documents too, so both ways of reading must leave the same records
    // behind when they give up.
    QCOMPARE(saved_form(fromFile), saved_form(fromMemory));
}

// blocks counts records after repeated names are merged, so "x" given twice makes 1. A document
// without "allwaters" is still taken and gives 0, which is not the same as -1.
void test_jsdb_scan::taken_or_not_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("blocks"); // water records found; -1: not taken

    // The brace inside the text "}" must not be counted as the end of the block.
    QTest::newRow("two waters") << project(R"("x": {}, "y": {"a": [1, {"b": "}"}]})") << 2;
    QTest::newRow("a repeated name") << project(R"("x": {}, "x": {})") << 1;
    QTest::newRow("no allwaters") << QByteArray(R"({"waters": {"nwaters": "0"}})") << 0;
    QTest::newRow("top not an object") << QByteArray(R"([{"waters": {"allwaters": {}}}])") << -1;
    // JSON allows no zero before another digit, and the next row fails because a decimal point
    // needs a digit after it.
    QTest::newRow("leading zero") << project(R"("x": {"n": 01})") << -1;
    QTest::newRow("a bare dot") << project(R"("x": {"n": 1.})") << -1;
    QTest::newRow("unknown escape") << project(R"("x": {"n": "\x"})") << -1;
    QTest::newRow("trailing comma") << project(R"("x": {},)") << -1;
    // The 300 arrays are closed properly; it is the depth alone that makes the scan decline.
    QTest::newRow("deep nesting") << project(R"("x": )" + QByteArray(300, '[') + QByteArray(300, ']')) << -1;
}

void test_jsdb_scan::taken_or_not()
{
    QFETCH(QByteArray, content);
    QFETCH(int, blocks);
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const auto found = jsdb::scan_layout(buffer);
    // Null when the document was not taken, so found has to be tested before each use, as the next
    // two statements do.
    const jsdb::record_span *waters = found ? &found->sets[jsdb::set_waters] : nullptr;
    QCOMPARE(found ? int(waters->blocks.size()) : -1, blocks);
    if (!found || waters->begin < 0)
        return;
    // Each block is its member's value, whole.
    for (const jsdb::record_block &b : waters->blocks) {
        // begin and end are byte offsets into the content, with end one past the last byte. For a
        // block {} at offset 10, end is 12 and mid takes 2 bytes.
        const QByteArray value = content.mid(b.begin, b.end - b.begin);
        QVERIFY2(value.startsWith('{') && value.endsWith('}'), value.constData());
    }
    // Reached with a begin of 0 or more, as the return above leaves out a set that was not found.
    // The span covers the whole "allwaters" object including both its braces.
    QCOMPARE(content.at(waters->begin), '{');
    QCOMPARE(content.at(waters->end - 1), '}');
}

TOVU_TEST_CORE_MAIN(test_jsdb_scan)
#include "test_jsdb_scan.moc"
