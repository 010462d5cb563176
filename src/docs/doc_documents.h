#pragma once
// The HTML documents of a resource folder, as the about and quick-guide windows show them:
// listed by name without regard to case, only names with a dot, read whole as UTF-8.

#include <QString>
#include <QStringList>

class QTextBrowser;

namespace doc_documents {

// Shown in the first pane when the folder holds no document.
inline const char *noDocuments = "\n<b>no documents found</b>";

// The folder's document names, in name order ignoring case.
QStringList list(const QString &folder);

// The HTML a pane shows for the folder's document name: its text, or a bold line naming the
// path when the document is absent. A document that cannot be read gives an empty text.
QString html(const QString &folder, const QString &name);

// Fills the panes in order with the folder's first documents; further documents are not
// shown, and panes without a document of their own are left empty.
void fill(const QString &folder, const QList<QTextBrowser *> &panes);

} // namespace doc_documents
