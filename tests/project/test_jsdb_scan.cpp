// A project file whose waters are read one block at a time must read exactly as the whole
// document does, and a file that reading does not take must fall back to the whole read.

#include "project/jsdb_scan.h"
#include "project/jsdbfile_mgr.h"
#include "tovu_test.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What a manager read, as saving would write it. The header's date is the time of
// writing, so two writes a second apart differ there; it is left out.
QByteArray saved_form(jsdbfile_mgr &mgr)
{
    sbatch batch;
    std::swap(batch.sdata, mgr.sdata);
    QJsonObject top = jsdbfile_mgr::json_document(&batch);
    std::swap(batch.sdata, mgr.sdata);
    QJsonObject header = top.value(u"header").toObject();
    header.remove(u"date");
    top.insert(u"header", header);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TOVU_TEST_DATA_DIR "/project/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small current-format project around the given "allwaters" members.
QByteArray project(const QByteArray &members, const QByteArray &tail = QByteArray())
{
    return R"({"header": {"format": "jsdb.260801", "description": "t"},
 "control parameters": {"csolvitmax": "50"},
 "waters": {"nwaters": "3", "list": ["a", "b", "c"], "allwaters": {)" +
           members + "}}" + tail + "}\n";
}

} // namespace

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

void test_jsdb_scan::parts_read_as_whole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("inParts");

    const QByteArray a = R"("water_idx_0": {"name": "a", "index": "1", "TC": "25"})";
    const QByteArray b = R"("water_idx_1": {"name": "b", "index": "2", "composition": [{"element": "Ca", "molal": "0.001"}]})";
    QTest::newRow("full fixture") << fixture("full.jsdb") << true;
    QTest::newRow("old format fixture") << fixture("old_format.jsdb") << true;
    QTest::newRow("plain") << project(a + ", " + b) << true;
    QTest::newRow("members out of order") << project(b + ", " + a) << true;
    QTest::newRow("a repeated name keeps the later block")
        << project(a + ", " + b + R"(, "water_idx_0": {"name": "c", "index": "1"})") << true;
    QTest::newRow("names beyond ASCII sort as the document does")
        << project(R"("é": {"name": "a", "index": "1"}, "z": {"name": "b", "index": "2"}, "Z": {"name": "c", "index": "3"})") << true;
    QTest::newRow("a block that is no object") << project(a + R"(, "water_idx_1": 12, "water_idx_2": [1, 2])") << true;
    QTest::newRow("empty waters") << project("") << true;
    QTest::newRow("texts with escapes and numbers")
        << project(R"("w": {"name": "a\"b\\c\u00e9", "index": "1", "x": -0.5e-3, "y": [true, false, null, {}]})") << true;
    // Not taken: read whole, with the same outcome.
    QTest::newRow("escaped water name") << project(R"("w\u0061": {"name": "a", "index": "1"})") << false;
    QTest::newRow("carriage returns") << project(a).replace('\n', "\r\n") << false;
    QTest::newRow("a tab inside a text") << project(R"("w": {"name": "a	b", "index": "1"})") << false;
    QTest::newRow("a second waters section") << project(a, R"(, "waters": {"nwaters": "0"})") << false;
    QTest::newRow("number out of range") << project(R"("w": {"name": "a", "index": 1e400})") << false;
    QTest::newRow("garbage after the document") << project(a) + "x" << false;
    QTest::newRow("cut short") << project(a + ", " + b).chopped(10) << false;
    QTest::newRow("invalid UTF-8") << project(R"("w": {"name": "a)" + QByteArray("\xC3\x28") + R"(", "index": "1"})") << false;
    QTest::newRow("waters not an object") << QByteArray(R"({"header": {"format": "jsdb.260801"}, "waters": [1]})") << false;
}

void test_jsdb_scan::parts_read_as_whole()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, inParts);
    QVERIFY(!content.isEmpty());
    const QString path = dir.filePath(QStringLiteral("p%1.jsdb").arg(QTest::currentDataTag()).remove(' '));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(jsdb::scan_layout(f).has_value(), inParts);
    }
    jsdbfile_mgr fromFile;
    const jsdb_report r1 = fromFile.read_file(path);

    QByteArray whole = content;
    whole.removeIf([](char c) { return c == '\r'; });
    jsdbfile_mgr fromMemory;
    const jsdb_report r2 = fromMemory.read_document(whole);

    QCOMPARE(r1.status, r2.status);
    QCOMPARE(r1.codes, r2.codes);
    QCOMPARE(r1.problems, r2.problems);
    QCOMPARE(saved_form(fromFile), saved_form(fromMemory));
}

void test_jsdb_scan::taken_or_not_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("blocks");

    QTest::newRow("two waters") << project(R"("x": {}, "y": {"a": [1, {"b": "}"}]})") << 2;
    QTest::newRow("a repeated name") << project(R"("x": {}, "x": {})") << 1;
    QTest::newRow("no allwaters") << QByteArray(R"({"waters": {"nwaters": "0"}})") << -1;
    QTest::newRow("top not an object") << QByteArray(R"([{"waters": {"allwaters": {}}}])") << -1;
    QTest::newRow("leading zero") << project(R"("x": {"n": 01})") << -1;
    QTest::newRow("a bare dot") << project(R"("x": {"n": 1.})") << -1;
    QTest::newRow("unknown escape") << project(R"("x": {"n": "\x"})") << -1;
    QTest::newRow("trailing comma") << project(R"("x": {},)") << -1;
    QTest::newRow("deep nesting") << project(R"("x": )" + QByteArray(300, '[') + QByteArray(300, ']')) << -1;
}

void test_jsdb_scan::taken_or_not()
{
    QFETCH(QByteArray, content);
    QFETCH(int, blocks);
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const auto found = jsdb::scan_layout(buffer);
    QCOMPARE(found ? int(found->blocks.size()) : -1, blocks);
    if (!found)
        return;
    // Each block is its member's value, whole.
    for (const jsdb::water_block &b : found->blocks) {
        const QByteArray value = content.mid(b.begin, b.end - b.begin);
        QVERIFY2(value.startsWith('{') && value.endsWith('}'), value.constData());
    }
    QCOMPARE(content.at(found->allwaters_begin), '{');
    QCOMPARE(content.at(found->allwaters_end - 1), '}');
}

TOVU_TEST_CORE_MAIN(test_jsdb_scan)
#include "test_jsdb_scan.moc"
