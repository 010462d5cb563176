// The update and news check against local documents only: a server on 127.0.0.1 and file://.

#include "shell/UpdateManager.h"
#include "local_http_server.h"
#include "tovu_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>


namespace {

// Which of the outcome signals fired, in order, with the failure text.
struct outcome
{
    // Names are appended as the signals fire, and the tests compare the whole list, so an extra,
    // missing or reordered signal fails a row just as a wrong outcome does.
    QStringList signalsSeen;
    // Stays empty unless updateCheckFailed fires.
    QString failure;
};

// Connects first and starts the check last, because a refusal can be emitted inside
// checkForUpdates() itself. The connections last as long as the manager, so call this once per
// manager: a second call would record each signal twice.
void runUpdate(UpdateManager &manager, outcome &out)
{
    // Not an outcome by itself: "finished" is followed by a verdict or by "failed", so the wait
    // below does not stop at it.
    QObject::connect(&manager, &UpdateManager::updateCheckFinished, [&](auto) { out.signalsSeen << "finished"; });
    QObject::connect(&manager, &UpdateManager::updateAvailable, [&](auto) { out.signalsSeen << "available"; });
    QObject::connect(&manager, &UpdateManager::applicationIsCurrent, [&](auto) { out.signalsSeen << "current"; });
    QObject::connect(&manager, &UpdateManager::applicationIsNewer, [&](auto) { out.signalsSeen << "newer"; });
    QObject::connect(&manager, &UpdateManager::updateCheckFailed, [&](const QString &why) {
        out.signalsSeen << "failed";
        out.failure = why;
    });
    // If the wait below times out, the macro returns from this function only. The caller still
    // goes on to compare whatever was recorded.
    manager.checkForUpdates();
    // Each outcome ends with one of these.
    QTRY_VERIFY_WITH_TIMEOUT(out.signalsSeen.contains("available") || out.signalsSeen.contains("current")
                                 || out.signalsSeen.contains("newer") || out.signalsSeen.contains("failed"),
                             20000);
}

} // namespace

// Qt Test runs the private slots and feeds each test the rows of its _data twin. Every test builds
// its own manager, so the static switch set in init() is the one piece of manager state they
// share.
class TestUpdateManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, not just once per test function, so a row that changes the
    // static switch cannot affect the next one.
    void init() { UpdateManager::setAllowLocalForTesting(true); }
    void cleanup() { UpdateManager::setAllowLocalForTesting(false); }

    // update_outcome() sets the running version to 1.0.3, so the published versions here are to be
    // read against that.
    void update_outcome_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("failure");

        // Only the version varies. Starting from a QByteArray makes each + a concatenation; two
        // bare C strings could not be added.
        auto manifest = [](const char *version) {
            return QByteArray("{\"timecode\": 2026091512, \"version\": \"") + version
                   + "\", \"versionold\": \"1.0.0\", \"title\": \"Tovu\", \"releasedate\": \"15 Sep 2026\", \"urldownload\": \"https://www.corvane.example/download\", \"urlreleasenote\": \"https://www.corvane.example/notes\"}";
        };
        const QStringList available{"finished", "available"};
        QTest::newRow("newer published") << QByteArray("200 OK") << manifest("1.0.4") << available << QString();
        QTest::newRow("same version") << QByteArray("200 OK") << manifest("1.0.3") << QStringList{"finished", "current"} << QString();
        QTest::newRow("fourth number 0 is later") << QByteArray("200 OK") << manifest("1.0.3.0") << available << QString();
        // The same rule the other way round: 1.0 is a leading part of 1.0.3 and so older, which
        // makes the running program the newer one.
        QTest::newRow("two numbers is older") << QByteArray("200 OK") << manifest("1.0") << QStringList{"finished", "newer"} << QString();
        // Only the leading 1.0.4 counts, so a release candidate is offered like the release.
        QTest::newRow("suffix ignored") << QByteArray("200 OK") << manifest("1.0.4-rc1") << available << QString();
        // No number can be read from the front. The JSON itself is good, so "finished" still comes
        // before the failure.
        QTest::newRow("letter first") << QByteArray("200 OK") << manifest("v1.0.4") << QStringList{"finished", "failed"}
                                      << QString("Invalid application version number.");
        QTest::newRow("no version key") << QByteArray("200 OK") << QByteArray("{\"title\": \"x\"}")
                                        << QStringList{"finished", "failed"} << QString("Invalid application version number.");
        // The closing brace is missing, so parsing fails and "finished" is never emitted.
        QTest::newRow("truncated json") << QByteArray("200 OK") << QByteArray("{\"version\": \"1.0.4\"")
                                        << QStringList{"failed"} << QString("Unable to parse update information.");
        // Valid JSON, but the top level has to be an object.
        QTest::newRow("json array") << QByteArray("200 OK") << QByteArray("[\"1.0.4\"]") << QStringList{"failed"}
                                    << QString("Unable to parse update information.");
        // The padding alone is 307200 bytes. The JSON is well formed and offers a later version,
        // so size is the one reason to reject it.
        QTest::newRow("too large") << QByteArray("200 OK")
                                   << QByteArray("{\"version\": \"1.0.4\", \"pad\": \"") + QByteArray(300 * 1024, 'x') + "\"}"
                                   << QStringList{"failed"} << QString("Update information too large.");
        // The body is a good manifest for a later version, so the status must decide. The empty
        // failure text leaves the message uncompared.
        QTest::newRow("not found") << QByteArray("404 Not Found") << manifest("1.0.4") << QStringList{"failed"} << QString();
    }

    void update_outcome()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        QFETCH(QString, failure);

        local_http_server server;
        server.status = status;
        server.body = body;
        UpdateManager manager;
        manager.setCurrentVersion("1.0.3");
        manager.setUpdateUrl(server.url());
        outcome out;
        runUpdate(manager, out);
        QCOMPARE(out.signalsSeen, expected);
        if (!failure.isEmpty())
            QCOMPARE(out.failure, failure);
    }

    // 1.0.10 against 1.0.9 shows that the parts compare as numbers: 10 is above 9, while as text
    // "1.0.10" would sort before "1.0.9".
    void manifest_from_file()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("tovueq-update.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"version\": \"1.0.10\"}");
        // Closing flushes the buffered text to disk before the manager reads the file.
        file.close();
        UpdateManager manager;
        manager.setCurrentVersion("1.0.9");
        manager.setUpdateUrl(QUrl::fromLocalFile(file.fileName()));
        outcome out;
        runUpdate(manager, out);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(out.signalsSeen, (QStringList{"finished", "available"}));
    }

    void refused_addresses_data()
    {
        QTest::addColumn<bool>("testSwitch");
        QTest::addColumn<QString>("address"); // "server" for the local server's http address
        QTest::addColumn<QString>("failure");
        QTest::newRow("http refused without the test switch") << false << "server" << "Refused update URL: only https is allowed.";
        QTest::newRow("file refused without the test switch") << false << "file:///nonexistent/tovueq-update.json"
                                                               << "Refused update URL: only https is allowed.";
        QTest::newRow("http to another host") << true << "http://localhost:9/tovueq-update.json"
                                              << "Refused update URL: only https is allowed.";
        // A local address is not enough; the scheme has to be allowed too.
        QTest::newRow("ftp") << true << "ftp://127.0.0.1/tovueq-update.json" << "Refused update URL: only https is allowed.";
        QTest::newRow("empty") << true << "" << "Invalid update URL.";
    }

    void refused_addresses()
    {
        QFETCH(bool, testSwitch);
        QFETCH(QString, address);
        QFETCH(QString, failure);
        local_http_server server;
        server.body = "{\"version\": \"1.0.4\"}";
        // Overrides the value from init() for this row; cleanup() turns the switch off again.
        UpdateManager::setAllowLocalForTesting(testSwitch);
        UpdateManager manager;
        manager.setCurrentVersion("1.0.3");
        manager.setUpdateUrl(address == "server" ? server.url() : QUrl(address));
        QSignalSpy failed(&manager, &UpdateManager::updateCheckFailed);
        manager.checkForUpdates();
        // Refusal is immediate: no request goes out.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), failure);
        // Gives a connection that was wrongly started the chance to reach the server, so that the
        // count of 0 below means something.
        QCoreApplication::processEvents();
        QCOMPARE(server.connections, 0);
    }

    void news_feed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("timecodes");
        // The timecodes are held as int: 2026120108 still fits below the limit of 2147483647.
        QTest::newRow("two items in order")
            << QByteArray("{\"newsitems\": [{\"timecode\": 2026120108, \"title\": \"B\"}, {\"timecode\": 2026010100, \"title\": \"A\"}]}")
            << QStringList{"B", "A"} << QList<int>{2026120108, 2026010100};
        // A timecode of the wrong type does not drop the item; its title is kept and the code
        // becomes 0.
        QTest::newRow("string timecode reads 0")
            << QByteArray("{\"newsitems\": [{\"timecode\": \"2026120108\", \"title\": \"S\"}]}") << QStringList{"S"} << QList<int>{0};
        QTest::newRow("fractional timecode reads 0")
            << QByteArray("{\"newsitems\": [{\"timecode\": 2026120108.5, \"title\": \"F\"}]}") << QStringList{"F"} << QList<int>{0};
        QTest::newRow("non-objects skipped")
            << QByteArray("{\"newsitems\": [\"text\", 3, {\"timecode\": 1, \"title\": \"O\"}]}") << QStringList{"O"} << QList<int>{1};
        // This row and the next two must end in newsCheckFinished with an empty list, not in a
        // failure.
        QTest::newRow("empty array") << QByteArray("{\"newsitems\": []}") << QStringList{} << QList<int>{};
        QTest::newRow("no newsitems") << QByteArray("{\"other\": 1}") << QStringList{} << QList<int>{};
        QTest::newRow("newsitems not an array") << QByteArray("{\"newsitems\": {\"title\": \"x\"}}") << QStringList{} << QList<int>{};
    }

    void news_feed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, timecodes);
        local_http_server server;
        server.body = body;
        UpdateManager manager;
        manager.setNewsUrl(server.url("/tovueq-news.json"));
        QSignalSpy finished(&manager, &UpdateManager::newsCheckFinished);
        manager.checkForNews();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        // The spy stores signal arguments as QVariant, so the list has to be taken out by its
        // exact type.
        const auto items = finished.at(0).at(0).value<QList<TovuNewsItem>>();
        QStringList gotTitles;
        QList<int> gotCodes;
        for (const TovuNewsItem &item : items) {
            gotTitles << item.title;
            gotCodes << item.timecode;
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotCodes, timecodes);
    }

    // A server that sends a byte now and then keeps the transfer time-out from ever firing;
    // the deadline counts from the request.
    void deadline_against_a_trickling_server_data()
    {
        QTest::addColumn<bool>("news");
        QTest::addColumn<QString>("failure");
        QTest::newRow("update") << false << "Update check timed out.";
        QTest::newRow("news") << true << "News check timed out.";
    }
    void deadline_against_a_trickling_server()
    {
        QFETCH(bool, news);
        QFETCH(QString, failure);
        local_http_server server;
        // One body of 148 bytes serves both checks, as it carries a version and a newsitems array.
        server.body = "{\"version\": \"1.0.4\", \"newsitems\": [], \"pad\": \"" + QByteArray(100, 'x') + "\"}";
        server.trickle_ms = 100; // the whole body would take more than 12 s
        UpdateManager manager;
        manager.setCurrentVersion("1.0.3");
        manager.setRequestDeadline(1000);
        // Both signals must have the same parameter types, or the conditional would not compile.
        QSignalSpy failed(&manager, news ? &UpdateManager::newsCheckFailed : &UpdateManager::updateCheckFailed);
        if (news) {
            manager.setNewsUrl(server.url("/tovueq-news.json"));
            manager.checkForNews();
        } else {
            manager.setUpdateUrl(server.url());
            manager.checkForUpdates();
        }
        // The wait is shorter than the time the whole body needs, so a check that read to the end
        // would not pass.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QCOMPARE(failed.at(0).at(0).toString(), failure);
        // Together the two bounds show that the reply had begun and was cut off before its end.
        QVERIFY(server.bytes_sent > 0);
        QVERIFY(server.bytes_sent < server.body.size());
    }

    // A redirect is put to the address rules before any request goes to its target.
    void redirects_checked_before_followed_data()
    {
        QTest::addColumn<QString>("target"); // %1 stands for the second server's port
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("failure"); // empty: not compared
        QTest::addColumn<int>("followed");
        QTest::newRow("to another host") << "http://localhost:%1/tovueq-update.json" << QStringList{"failed"}
                                         << "Refused redirected address." << 0;
        // The HTTP client itself will not redirect to a scheme it cannot fetch.
        QTest::newRow("to another scheme") << "ftp://127.0.0.1:%1/tovueq-update.json" << QStringList{"failed"}
                                           << QString() << 0;
        QTest::newRow("to an allowed address") << "http://127.0.0.1:%1/tovueq-update.json"
                                               << QStringList{"finished", "available"} << QString() << 1;
    }
    void redirects_checked_before_followed()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        QFETCH(QString, failure);
        QFETCH(int, followed);
        // Built before the first server because its port goes into that server's redirect target.
        local_http_server landing;
        landing.body = "{\"version\": \"1.0.4\"}";
        local_http_server first;
        first.status = "302 Found";
        first.location = target.arg(landing.serverPort()).toLatin1();
        UpdateManager manager;
        manager.setCurrentVersion("1.0.3");
        manager.setUpdateUrl(first.url());
        outcome out;
        runUpdate(manager, out);
        QCOMPARE(out.signalsSeen, expected);
        if (!failure.isEmpty())
            QCOMPARE(out.failure, failure);
        // Shows that the redirect was really fetched, so a count of 0 at the landing server means
        // it was not followed.
        QCOMPARE(first.connections, 1);
        QCOMPARE(landing.connections, followed);
    }

    // An HTML page in place of the feed must be reported as a failure, unlike JSON without news
    // items, which gives an empty list.
    void news_not_json()
    {
        local_http_server server;
        server.body = "<html>moved</html>";
        UpdateManager manager;
        manager.setNewsUrl(server.url("/tovueq-news.json"));
        QSignalSpy failed(&manager, &UpdateManager::newsCheckFailed);
        manager.checkForNews();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(failed.at(0).at(0).toString(), QString("Unable to parse news information."));
    }
};

// The class is declared in a .cpp file, so the moc output is included after it; Qt Test finds the
// slots through that meta-object.
TOVU_TEST_MAIN(TestUpdateManager)
#include "test_update_manager.moc"
