/*
 * Finds a folder's documents and loads them into text panes. fill() takes the names from list()
 * and pairs them with the panes by position, so the sorted file names decide which document lands
 * where.
 */
#include "doc_documents.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>

namespace doc_documents {

QStringList list(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString html(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("\n<b>document ") + path + QStringLiteral(" not found</b>");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void fill(const QString &folder, const QList<QTextBrowser *> &panes)
{
    // Clearing comes first, so a pane beyond the last document keeps no text from an earlier fill.
    for (QTextBrowser *pane : panes)
        pane->clear();
    const QStringList names = list(folder);
    if (names.isEmpty()) {
        if (!panes.isEmpty())
            panes.first()->setHtml(QString::fromLatin1(noDocuments));
        return;
    }
    // Stops at the shorter of the two lists: two panes and three names show names 0 and 1.
    for (qsizetype i = 0; i < panes.size() && i < names.size(); ++i)
        panes[i]->setHtml(html(folder, names[i]));
}

} // namespace doc_documents
