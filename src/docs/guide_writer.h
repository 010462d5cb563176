#pragma once
// Lays out a guide written in Markdown on A4 pages and writes it as a PDF: a title page, one
// new page per chapter, running footers, and a bookmark tree of the chapters and sections.
//
// The text's first line is the guide's title ("# Tovu User Guide"): it becomes the PDF's title
// and the title page, together with what follows it up to the first chapter. Every later "# "
// heading starts a chapter, every "## " heading a section. Images are named by file name and
// looked up in the image folders.

#include "pdf_outline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

class guide_writer
{
public:
    static constexpr int status_ok = 0;
    static constexpr int status_no_title = 1;       // the text does not begin with a "# " title
    static constexpr int status_outline_failed = 2; // the bookmarks could not be added
    static constexpr int status_write_failed = 3;   // the PDF file could not be written

    QStringList imageFolders;   // where images named in the text are looked up, in order
    QString subtitle;           // printed under the title, e.g. "Tovu version 1.0.3"

    // Builds the PDF in memory; status_ok or one of the codes above.
    int make(const QString &markdown, QByteArray &pdf);
    // make(), then writes the file in one step so a failed build leaves no half file.
    int write(const QString &markdown, const QString &pdfPath);

    QString title() const { return docTitle; }
    // Bookmarks of the last make(), in document order.
    const QList<pdf_outline::entry> &headings() const { return outline; }
    // One line per problem met (missing images, write errors); not all of them are failures.
    const QStringList &problems() const { return notes; }

private:
    void style(QTextDocument &doc) const;
    void place_images(QTextDocument &doc);

    QString docTitle;
    QList<pdf_outline::entry> outline;
    QStringList notes;
};
