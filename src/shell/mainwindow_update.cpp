// What the main window does with the outcomes of the update and news check.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "foundation/ui/dialog_gates.h"

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>

namespace {

// Appends a paragraph whose text is shown as it stands, never as markup.
void appendPlain(QTextBrowser *pane, const QString &text)
{
    // Escaping comes before the line breaks go in; the other way round the inserted break tags
    // would be escaped too and show as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The pane guesses the format of what is appended. The enclosing span makes it read the string
    // as rich text, so escaped characters appear as the original ones and not as entities.
    pane->append(QStringLiteral("<span>") + html + QStringLiteral("</span>"));
}

// The scheme is compared without regard to case, and an address with no host is turned down even
// when its scheme fits.
bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && !url.host().isEmpty();
}

} // namespace

QString MainWindow::plain_with_links(const QString &text)
{
    // Compiled once and shared by all calls. A link ends at white space, an angle bracket or a
    // quote, so it cannot break out of the quoted attribute it is put into below.
    static const QRegularExpression address(QStringLiteral("https://[^\\s<>\"']+"));
    QString html;
    qsizetype at = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each stretch between links is escaped on its own, because escaping the whole text first
        // would change what the pattern finds. With a link at 3 to 20, characters 0 to 2 go out
        // here, then the anchor, and the next stretch starts at 20.
        html += text.mid(at, m.capturedStart() - at).toHtmlEscaped();
        const QString link = m.captured().toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%1</a>").arg(link);
        at = m.capturedEnd();
    }
    // The rest after the last link; without any link, at is still 0 and this is the whole text.
    html += text.mid(at).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

QString MainWindow::news_html(const TovuNewsItem &item)
{
    // One call fills all three places in a single pass. Chained calls would take a "%2" inside the
    // date or title for a placeholder.
    return QStringLiteral("<p><b><i>%1</i></b><br><b>%2</b><br>%3")
               .arg(plain_with_links(item.newsdate), plain_with_links(item.title), plain_with_links(item.remark))
           + QStringLiteral("</p>");
}

void MainWindow::checkForUpdates()
{
    // Marks the next outcome as one the user asked for. The outcome handlers clear it again, and
    // those with nothing to offer write to the message pane only while it is set.
    updateCheckRequested = true;
    updater->checkForUpdates();
}

// Only logs the answer; updateCheckRequested is left as it is for the handler of the actual
// outcome.
void MainWindow::handleUpdateCheckFinished(const TovuUpdateInfo &info)
{
    qDebug() << "Update check completed";
    qDebug() << "Latest version:" << info.version;
    qDebug() << "Minimum version:" << info.versionold;
    qDebug() << "Release date:" << info.releasedate;
    qDebug() << "Download URL:" << info.urldownload;
    qDebug() << "Release notes:" << info.urlreleasenote;
}

bool MainWindow::offer_update(const QString &version, const QString &releaseDate)
{
    dialog_gates::message_box box;
    box.parent = this;
    box.kind = dialog_gates::icon::information;
    box.title = QStringLiteral("Tovu Update Available");
    // Both texts come from the network: plain text only.
    box.text = QStringLiteral("Tovu version %1 is available.").arg(version);
    box.informative = QStringLiteral("Release date: %1").arg(releaseDate);
    box.buttons = {QStringLiteral("Download"), QStringLiteral("Later")};
    // The answer 0 is taken as "Download", the first entry of the button list, so the order of
    // that list matters.
    return dialog_gates::current().message(box) == 0;
}

void MainWindow::handleUpdateAvailable(const TovuUpdateInfo &info)
{
    // The offer is made whether or not the user asked for the check, so the flag is cleared here
    // without being read.
    updateCheckRequested = false;
    if (!offer_update(info.version, info.releasedate))
        return;
    const QUrl url(info.urldownload, QUrl::TolerantMode);
    if (isHttps(url))
        dialog_gates::current().open_url(url);
    else
        qDebug() << "MW: ##### download address refused, not https:" << info.urldownload;
}

void MainWindow::handleApplicationIsCurrent(const TovuUpdateInfo &info)
{
    if (updateCheckRequested)
        appendPlain(ui->textBrowser_Messages,
                    QStringLiteral("** Update check: Tovu %1 is the current verion").arg(info.version));
    updateCheckRequested = false;
}

void MainWindow::handleApplicationIsNewer(const TovuUpdateInfo &info)
{
    if (updateCheckRequested)
        appendPlain(ui->textBrowser_Messages,
                    QStringLiteral("** Update check: this build is newer than the currently published version (%1)")
                        .arg(info.version));
    updateCheckRequested = false;
}

void MainWindow::handleUpdateCheckFailed(const QString &)
{
    if (updateCheckRequested)
        appendPlain(ui->textBrowser_Messages, QStringLiteral("** Update Check: unable to check for updates\n"));
    updateCheckRequested = false;
}

void MainWindow::handleNewsCheckFailed(const QString &reason)
{
    qDebug() << "News check failed:" << reason;
}

void MainWindow::handleNewsCheckFinished(const QList<TovuNewsItem> &items)
{
    if (items.isEmpty())
        return;
    // Year, month, day and hour form one number, largest unit first, so comparing numbers compares
    // times: the 5th of March at 9 h ends in 030509, below 030510 an hour later. Going back a
    // month from the 31st lands on the last day of a shorter month.
    const qint64 threshold =
        QDateTime::currentDateTime().addMonths(-1).toString(QStringLiteral("yyyyMMddHH")).toLongLong();
    QTextBrowser *pane = ui->textBrowser_Messages;
    pane->append(QStringLiteral("<br><b>Tovu News & Updates</b>"));
    bool shown = false;
    for (const TovuNewsItem &item : items) {
        // An item exactly at the threshold is already too old.
        if (item.timecode <= threshold)
            continue;
        pane->append(QStringLiteral("----------"));
        pane->append(news_html(item));
        pane->append(QStringLiteral("<br>"));
        shown = true;
    }
    // The heading is in the pane by now, so a list of old items only still gets a line beneath it.
    if (!shown)
        pane->append(QStringLiteral("No news update in last 1 month"));
}

void MainWindow::openMessageLink(const QUrl &url)
{
    // Tested here independently of the pattern in plain_with_links, so the rule holds for whatever
    // put the link into the pane.
    if (isHttps(url))
        dialog_gates::current().open_url(url);
    else
        qDebug() << "MW: ##### link refused, not https:" << url.toString();
}
