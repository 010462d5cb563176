/*
 * Fetches two JSON documents and turns each outcome into signals. A check tests its address, get()
 * sends the request and arms its limits, and the finished signal brings the reply to a handler,
 * where takeBody() sorts out failures before anything is parsed. An abort leaves its reason as a
 * property on the reply, which is how the limits set in get() reach takeBody(). The addresses and
 * the current version have to be set before a check is started.
 */
#include "UpdateManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVersionNumber>

#include <cmath>
#include <limits>

namespace {

// Shared by all instances, and read again for each redirect, not only when a check starts.
bool allowLocal = false;

// Why a reply was aborted, kept on the reply for its finished handler.
const char *tooLargeProperty = "tovu_tooLarge";
const char *timedOutProperty = "tovu_timedOut";
const char *refusedRedirectProperty = "tovu_refusedRedirect";

// A value of another type is not converted: a version given as the number 2 reads as empty, and
// handleUpdateReply then reports an invalid version number.
QString textOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// A whole number within the 32-bit range, else 0.
qint32 timecodeOf(const QJsonObject &o)
{
    const QJsonValue v = o.value(QLatin1String("timecode"));
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. 2024010112 passes; 1.5 and 3000000000 give 0.
    if (d != std::floor(d) || d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(d);
}

} // namespace

// The network manager has no parent, so the destructor deletes it itself, after the signals are
// blocked.
UpdateManager::UpdateManager(QObject *parent)
    : QObject(parent), network(new QNetworkAccessManager())
{
}

UpdateManager::~UpdateManager()
{
    // Replies still in flight go with the network manager; whatever they report on the way
    // out must not reach a main window that is being torn down.
    blockSignals(true);
    delete network;
}

void UpdateManager::setUpdateUrl(const QUrl &url) { urlUpdate = url; }
void UpdateManager::setNewsUrl(const QUrl &url) { urlNews = url; }
void UpdateManager::setCurrentVersion(const QString &version) { currentVersion = version; }
// Zero or less brings back the default. Requests already sent keep the deadline they started with.
void UpdateManager::setRequestDeadline(int ms) { deadlineMs = ms > 0 ? ms : request_deadline_ms; }

void UpdateManager::setAllowLocalForTesting(bool allow) { allowLocal = allow; }

bool UpdateManager::isAllowedUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (!allowLocal)
        return false;
    if (scheme == QLatin1String("file"))
        return true;
    // The host is compared as text, so localhost is refused even under the test switch.
    return scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

void UpdateManager::checkAll()
{
    checkForUpdates();
    checkForNews();
}

// Tests redirects only, so the caller must have passed url through isAllowedUrl() first. The
// caller also connects to finished; the reply is released in takeBody().
QNetworkReply *UpdateManager::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(transfer_timeout_ms);
    // Each redirect is put to us before a request goes to its address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    auto abortFor = [reply](const char *reason) {
        if (reply->isFinished() || reply->property(reason).toBool())
            return;
        // The reason is set before abort(), which emits finished at once: the handler runs inside
        // that call and already needs the property.
        reply->setProperty(reason, true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, reply, [reply, abortFor](const QUrl &target) {
        // Only an address we would have fetched ourselves: never from https down to http.
        const bool downgrade = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                               && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        // The downgrade test counts when local addresses are allowed: isAllowedUrl() alone would
        // then let an https reply lead to plain http on 127.0.0.1.
        if (isAllowedUrl(target) && !downgrade)
            emit reply->redirectAllowed();
        else
            abortFor(refusedRedirectProperty);
    });
    // Drop a reply that announces or delivers more than the cap, before it is buffered whole.
    connect(reply, &QNetworkReply::downloadProgress, reply, [abortFor](qint64 received, qint64 total) {
        // The total is -1 while the size is unknown, so the received count must be tested too. The
        // cap is 262144 bytes: exactly that many pass, one more aborts.
        if (received > max_reply_bytes || total > max_reply_bytes)
            abortFor(tooLargeProperty);
    });
    // The transfer time-out starts again with every byte; this one does not.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [abortFor] { abortFor(timedOutProperty); });
    // Stopped on finish so that it cannot fire while the reply waits for deletion.
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs);
    return reply;
}

bool UpdateManager::takeBody(QNetworkReply *reply, QByteArray &body, QString &failure, const char *tooLarge,
                             const char *timedOut)
{
    // Deletion waits for the event loop, so the reply can still be read below, and every return
    // path is covered.
    reply->deleteLater();
    // The properties are tested before error(), since an aborted reply also carries an error,
    // whose general text would hide the reason. The transfer time-out sets no property and is
    // reported through errorString().
    if (reply->property(tooLargeProperty).toBool()) {
        failure = QString::fromLatin1(tooLarge);
        return false;
    }
    if (reply->property(timedOutProperty).toBool()) {
        failure = QString::fromLatin1(timedOut);
        return false;
    }
    if (reply->property(refusedRedirectProperty).toBool()) {
        failure = QStringLiteral("Refused redirected address.");
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
        return false;
    }
    // Asking for one byte more than the cap tells a body that just fits from one that is too long,
    // even if no progress signal gave it away.
    body = reply->read(max_reply_bytes + 1);
    if (body.size() > max_reply_bytes) {
        failure = QString::fromLatin1(tooLarge);
        return false;
    }
    return true;
}

// A refused address is reported before this returns, so receivers must be connected beforehand; a
// request that is sent reports later.
void UpdateManager::checkForUpdates()
{
    if (!urlUpdate.isValid() || urlUpdate.isEmpty()) {
        emit updateCheckFailed(QStringLiteral("Invalid update URL."));
        return;
    }
    if (!isAllowedUrl(urlUpdate)) {
        emit updateCheckFailed(QStringLiteral("Refused update URL: only https is allowed."));
        return;
    }
    QNetworkReply *reply = get(urlUpdate);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleUpdateReply(reply); });
}

void UpdateManager::checkForNews()
{
    if (!urlNews.isValid() || urlNews.isEmpty()) {
        emit newsCheckFailed(QStringLiteral("Invalid news URL."));
        return;
    }
    if (!isAllowedUrl(urlNews)) {
        emit newsCheckFailed(QStringLiteral("Refused news URL: only https is allowed."));
        return;
    }
    QNetworkReply *reply = get(urlNews);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleNewsReply(reply); });
}

TovuUpdateInfo UpdateManager::parseUpdateInfo(const QJsonObject &manifest)
{
    TovuUpdateInfo info;
    info.timecode = timecodeOf(manifest);
    info.version = textOf(manifest, "version");
    info.versionold = textOf(manifest, "versionold");
    info.title = textOf(manifest, "title");
    info.releasedate = textOf(manifest, "releasedate");
    info.urldownload = textOf(manifest, "urldownload");
    info.urlreleasenote = textOf(manifest, "urlreleasenote");
    return info;
}

QList<TovuNewsItem> UpdateManager::parseNewsItems(const QJsonObject &feed)
{
    QList<TovuNewsItem> items;
    const QJsonValue list = feed.value(QLatin1String("newsitems"));
    // A feed without the array gives an empty list, which handleNewsReply reports as a finished
    // check, not a failure.
    if (!list.isArray())
        return items;
    for (const QJsonValue &element : list.toArray()) {
        // Skipped entries leave no gap: an object, a number and an object give two items.
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        TovuNewsItem item;
        item.timecode = timecodeOf(o);
        item.newsdate = textOf(o, "newsdate");
        item.version = textOf(o, "version");
        item.title = textOf(o, "title");
        item.remark = textOf(o, "remark");
        item.urlnews = textOf(o, "urlnews");
        items.append(item);
    }
    return items;
}

// Once the manifest parses, updateCheckFinished is emitted first and then exactly one more signal:
// a version comparison result, or updateCheckFailed when either version cannot be read. A receiver
// must therefore expect a failure after a finish.
void UpdateManager::handleUpdateReply(QNetworkReply *reply)
{
    QByteArray body;
    QString failure;
    if (!takeBody(reply, body, failure, "Update information too large.", "Update check timed out.")) {
        emit updateCheckFailed(failure);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        emit updateCheckFailed(QStringLiteral("Unable to parse update information."));
        return;
    }
    const TovuUpdateInfo info = parseUpdateInfo(doc.object());
    emit updateCheckFinished(info);

    // Read when the reply arrives, so a version set while the request was under way is the one
    // compared.
    const QVersionNumber current = QVersionNumber::fromString(currentVersion);
    const QVersionNumber published = QVersionNumber::fromString(info.version);
    if (current.isNull() || published.isNull()) {
        emit updateCheckFailed(QStringLiteral("Invalid application version number."));
        return;
    }
    // Segments compare as numbers, not text: 1.9 against a published 1.10 is negative and
    // announces an update. A missing segment ranks lower, so 1.2 comes before 1.2.0.
    const int order = QVersionNumber::compare(current, published);
    if (order < 0)
        emit updateAvailable(info);
    else if (order == 0)
        emit applicationIsCurrent(info);
    else
        emit applicationIsNewer(info);
}

// Emits one signal for each reply, either newsCheckFailed or newsCheckFinished.
void UpdateManager::handleNewsReply(QNetworkReply *reply)
{
    QByteArray body;
    QString failure;
    if (!takeBody(reply, body, failure, "News information too large.", "News check timed out.")) {
        emit newsCheckFailed(failure);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        emit newsCheckFailed(QStringLiteral("Unable to parse news information."));
        return;
    }
    emit newsCheckFinished(parseNewsItems(doc.object()));
}
