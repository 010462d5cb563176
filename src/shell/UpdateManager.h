#pragma once
// Fetches the update manifest and the news feed and reports each outcome as a signal.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;

// One update manifest, fields named after the manifest keys.
struct TovuUpdateInfo {
    qint32 timecode = 0;    // carried only
    QString title;          // carried only
    QString version;        // latest published version
    QString versionold;     // logged as the minimum version
    QString releasedate;    // free text
    QString urldownload;    // opened on request (https only)
    QString urlreleasenote; // logged only
};

// One news item of the feed.
struct TovuNewsItem {
    qint32 timecode = 0; // yyyyMMddHH as a decimal number; decides whether the item is shown
    QString title;
    QString newsdate;    // date as displayed
    QString version;     // carried only
    QString remark;      // body; treated as untrusted text
    QString urlnews;     // carried only
};

class UpdateManager : public QObject
{
    Q_OBJECT

public:
    // Largest reply body taken; a larger one is dropped unread.
    static constexpr qint64 max_reply_bytes = 256 * 1024;
    // Transfer time-out of each request, in milliseconds; it starts again with every byte.
    static constexpr int transfer_timeout_ms = 15000;
    // Time allowed for a whole request from the moment it is sent, however it trickles.
    static constexpr int request_deadline_ms = 15000;

    explicit UpdateManager(QObject *parent = nullptr);
    ~UpdateManager() override;

    void setUpdateUrl(const QUrl &url);
    void setNewsUrl(const QUrl &url);
    void setCurrentVersion(const QString &version);
    // Overall deadline of the requests sent from now on, in milliseconds; tests shorten it.
    void setRequestDeadline(int ms);

    // Test builds only: also accept file:// and plain http to 127.0.0.1. Never set by the program.
    static void setAllowLocalForTesting(bool allow);
    // Whether an address may be fetched: https always, local addresses only under the test switch.
    static bool isAllowedUrl(const QUrl &url);

    // Fills a record from a manifest document; missing or mistyped keys read as 0 or empty.
    static TovuUpdateInfo parseUpdateInfo(const QJsonObject &manifest);
    // One item per object element of "newsitems", in array order.
    static QList<TovuNewsItem> parseNewsItems(const QJsonObject &feed);

public slots:
    void checkAll();
    void checkForUpdates();
    void checkForNews();
    void handleUpdateReply(QNetworkReply *reply);
    void handleNewsReply(QNetworkReply *reply);

signals:
    void updateCheckFinished(const TovuUpdateInfo &info);
    void newsCheckFinished(const QList<TovuNewsItem> &items);
    void updateCheckFailed(const QString &reason);
    void newsCheckFailed(const QString &reason);
    void updateAvailable(const TovuUpdateInfo &info);
    void applicationIsCurrent(const TovuUpdateInfo &info);
    void applicationIsNewer(const TovuUpdateInfo &info);

private:
    // Sends a capped GET with a deadline, whose redirects are checked before they are followed.
    QNetworkReply *get(const QUrl &url);
    // Takes the body of a finished reply; false with the failure text when it cannot be used.
    bool takeBody(QNetworkReply *reply, QByteArray &body, QString &failure, const char *tooLarge,
                  const char *timedOut);

    QNetworkAccessManager *network = nullptr;
    QUrl urlUpdate;
    QUrl urlNews;
    QString currentVersion;
    int deadlineMs = request_deadline_ms;
};
