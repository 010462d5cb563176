#pragma once
// Adds a bookmark tree (the PDF outline) to a finished PDF by an incremental update: the
// original bytes stay as they are, and a new catalogue, the outline items, a cross-reference
// section and a trailer pointing back at the old one follow them. QPdfWriter cannot write an
// outline itself; this is the one step the guides need beyond it.

#include <QByteArray>
#include <QList>
#include <QString>

class pdf_outline
{
public:
    // One bookmark: a level-0 entry is a chapter, a level-1 entry a section of the chapter
    // before it (a section before any chapter becomes a chapter of its own).
    struct entry
    {
        QString title;
        int level = 0;
        int page = 0;       // 0-based page index
        double top = 0.0;   // destination height on the page, PDF units from the page's bottom
    };

    static constexpr int status_ok = 0;
    static constexpr int status_no_trailer = 1;   // no classic trailer with /Root and /Size
    static constexpr int status_no_catalog = 2;   // the catalogue object is missing
    static constexpr int status_no_pages = 3;     // the page tree is missing or empty
    static constexpr int status_bad_page = 4;     // an entry names a page the file does not have
    static constexpr int status_has_outline = 5;  // the catalogue already carries an outline

    // Appends the outline to pdf; on failure pdf is unchanged and problem says why.
    static int append(QByteArray &pdf, const QList<entry> &entries, QString *problem = nullptr);

    // The object numbers of the pages, in page order; empty when the tree cannot be read.
    static QList<int> page_objects(const QByteArray &pdf);
};
