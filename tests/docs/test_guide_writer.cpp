// Laying out a guide: bookmarks added to a finished PDF, chapters on pages of their own,
// headings kept with their text, and the failures that stop a build.

#include "tovu_test.h"
#include "qt_pdf_leaks.h"
#include "docs/guide_writer.h"
#include "docs/pdf_outline.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QTemporaryDir>

// One bookmark as the bookmark model reads it.
struct mark
{
    QString title;
    // Depth in the outline: 0 for a chapter, 1 for a section under it.
    int level;
    // Counted from 0, as the PDF model does.
    int page;
};
// QCOMPARE on two QList<mark> needs this operator for the elements.
bool operator==(const mark &a, const mark &b) { return a.title == b.title && a.level == b.level && a.page == b.page; }
// Qt Test finds this overload through the argument's type and uses it to print the element that
// differs, for example "Section (level 1, page 1)". The returned string is allocated, and Qt Test
// frees it.
char *toString(const mark &m)
{
    return QTest::toString(QStringLiteral("%1 (level %2, page %3)").arg(m.title).arg(m.level).arg(m.page));
}

namespace {
// A PDF of the given number of pages, written by Qt as the guides are.
QByteArray pages_pdf(int pages, const QString &title = QStringLiteral("Pages"))
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setTitle(title);
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // The painter starts on a first page that is already there, so a new one is begun only
        // from the second on: 3 pages take 2 calls.
        if (i)
            writer.newPage();
        p.drawText(200, 200, QStringLiteral("page %1").arg(i + 1));
    }
    // Ending the painter writes the closing parts of the PDF. Without it the bytes returned would
    // be an unfinished file.
    p.end();
    return bytes;
}

// Keeps the bytes alive for as long as the document reads them.
struct loaded
{
    // The order of the three members matters: the buffer points at the bytes and the document
    // reads from the buffer. They are built in this order and destroyed in reverse, so nothing is
    // read after it is gone.
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument doc;

    explicit loaded(const QByteArray &pdf) : bytes(pdf), buffer(&bytes)
    {
        // The document reads through the device, so it must be open before load().
        buffer.open(QIODevice::ReadOnly);
        doc.load(&buffer);
    }
};

QList<mark> bookmarks_of(QPdfDocument &doc)
{
    QPdfBookmarkModel model;
    model.setDocument(&doc);
    QList<mark> out;
    // A std::function, because the lambda calls itself by name and so must capture a variable
    // whose type is already known.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex i = model.index(r, 0, parent);
            out.append({i.data().toString(), i.data(int(QPdfBookmarkModel::Role::Level)).toInt(),
                        i.data(int(QPdfBookmarkModel::Role::Page)).toInt()});
            // Going down right after adding the parent puts each chapter before its sections, in
            // reading order: One, Part A, Two.
            walk(i);
        }
    };
    // An invalid index stands for the root, whose children are the chapters.
    walk(QModelIndex());
    return out;
}
} // namespace

class test_guide_writer : public QObject
{
    Q_OBJECT

private slots:
    void outlineReadsBack()
    {
        QByteArray pdf = pages_pdf(3);
        // Keeps the original bytes: append() changes the array it is given, and the copy detaches
        // from it.
        const QByteArray before = pdf;
        // The first title has letters outside ASCII, which must survive being written to the
        // outline and read back. Two sections share page 1, so their order cannot come from the
        // page number alone.
        const QList<pdf_outline::entry> entries = {{QStringLiteral("Größen und Einheiten"), 0, 0, 800},
                                                   {QStringLiteral("Section"), 1, 1, 700},
                                                   {QStringLiteral("Another"), 1, 1, 400},
                                                   {QStringLiteral("Last chapter"), 0, 2, 800}};
        QString why;
        QCOMPARE(pdf_outline::append(pdf, entries, &why), pdf_outline::status_ok);
        QVERIFY(pdf.startsWith(before));   // an update appends; the original bytes stay

        loaded file(pdf);
        QCOMPARE(file.doc.status(), QPdfDocument::Status::Ready);
        QCOMPARE(file.doc.pageCount(), 3);
        // The document's title must still be found after the update, not only its pages.
        QCOMPARE(file.doc.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Pages"));
        QCOMPARE(bookmarks_of(file.doc), (QList<mark>{{QStringLiteral("Größen und Einheiten"), 0, 0},
                                                      {QStringLiteral("Section"), 1, 1},
                                                      {QStringLiteral("Another"), 1, 1},
                                                      {QStringLiteral("Last chapter"), 0, 2}}));
        // page_objects() must also be able to read a file that already carries an appended update.
        QCOMPARE(pdf_outline::page_objects(pdf).size(), 3);
    }

    void outlineRefusals_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("status");
        QTest::newRow("not a PDF") << QByteArray("plain text, no trailer") << 0 << pdf_outline::status_no_trailer;
        // The trailer stands at the end of a PDF, so the first 400 bytes are without it and the
        // result is the same as for plain text.
        QTest::newRow("truncated") << pages_pdf(2).left(400) << 0 << pdf_outline::status_no_trailer;
        // Two pages are numbered 0 and 1, so 2 is the first number out of range.
        QTest::newRow("page past the end") << pages_pdf(2) << 2 << pdf_outline::status_bad_page;
        QTest::newRow("negative page") << pages_pdf(2) << -1 << pdf_outline::status_bad_page;
        // The first append() succeeds and leaves an outline in the file. The row then asks for
        // page 0, which exists, so the outline is the only ground for refusal.
        QByteArray twice = pages_pdf(1);
        pdf_outline::append(twice, {{QStringLiteral("once"), 0, 0, 100}});
        QTest::newRow("already has an outline") << twice << 0 << pdf_outline::status_has_outline;
    }
    void outlineRefusals()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(int, page);
        const QByteArray before = pdf;
        QString why;
        // QTEST compares the result with the "status" column of the current row.
        QTEST(pdf_outline::append(pdf, {{QStringLiteral("x"), 0, page, 100}}, &why), "status");
        // A refused call must leave the caller's bytes as they were, with no half-written update
        // at the end.
        QCOMPARE(pdf, before);
        QVERIFY(!why.isEmpty());
    }

    void chaptersAndSections()
    {
        guide_writer writer;
        writer.subtitle = QStringLiteral("version 9");
        QByteArray pdf;
        // The first heading is the title and gets no bookmark. The rest falls on three pages: the
        // front matter on 0, One with its Part A on 1, Two on 2.
        const QString text = QStringLiteral("# The Title\n\nFront matter.\n\n"
                                            "# One\n\nFirst chapter.\n\n## Part A\n\nText of A.\n\n"
                                            "# Two\n\n![A picture](no-such-picture.png)\n");
        // A missing picture does not stop the build: the status is still ok, the fault is listed
        // in problems(), and the page shows a placeholder, as checked below.
        QCOMPARE(writer.make(text, pdf), guide_writer::status_ok);
        QCOMPARE(writer.title(), QStringLiteral("The Title"));
        QCOMPARE(writer.problems(), QStringList{QStringLiteral("image no-such-picture.png not found")});

        loaded file(pdf);
        QCOMPARE(file.doc.pageCount(), 3);
        QCOMPARE(file.doc.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("The Title"));
        QCOMPARE(bookmarks_of(file.doc), (QList<mark>{{QStringLiteral("One"), 0, 1},
                                                      {QStringLiteral("Part A"), 1, 1},
                                                      {QStringLiteral("Two"), 0, 2}}));
        QVERIFY(file.doc.getAllText(0).text().contains(QStringLiteral("version 9")));
        QVERIFY(file.doc.getAllText(2).text().contains(QStringLiteral("[picture: no-such-picture.png]")));
    }

    void headingsStayWithTheirText()
    {
        // Sections of uneven length, so that some headings would otherwise end a page.
        QString text = QStringLiteral("# Long Guide\n\n# Chapter\n\n");
        // The sections have 1, 2, 3, 4 and 5 lines in turn, 120 lines in all, so page ends fall at
        // different places within a section.
        for (int s = 0; s < 40; ++s) {
            text += QStringLiteral("## Section %1\n\n").arg(s);
            for (int line = 0; line < 1 + s % 5; ++line)
                text += QStringLiteral("Line %1 of section %2, long enough to fill a good part of a line of text.\n\n")
                            .arg(line)
                            .arg(s);
        }
        guide_writer writer;
        QByteArray pdf;
        QCOMPARE(writer.make(text, pdf), guide_writer::status_ok);
        loaded file(pdf);
        // With the front page taking one, the chapter must run over at least three, or there would
        // be too few page breaks to test.
        QVERIFY(file.doc.pageCount() > 3);
        for (const pdf_outline::entry &e : writer.headings()) {
            if (e.level != 1)
                continue;
            // e.page is the page the writer recorded for the heading, so this also checks that
            // record against the finished PDF.
            const QString page = file.doc.getAllText(e.page).text();
            // The search respects case, so "Section 7" is not found in a line that says "of
            // section 7".
            const qsizetype at = page.indexOf(e.title);
            QVERIFY2(at >= 0, qPrintable(e.title));
            // Running text follows the heading on its own page.
            QVERIFY2(page.indexOf(QStringLiteral("of section"), at) > at, qPrintable(e.title));
        }
    }

    void failures()
    {
        guide_writer writer;
        QByteArray pdf;
        // A heading further down does not count: the text has to open with the title.
        QCOMPARE(writer.make(QStringLiteral("No title line.\n\n# Late title\n"), pdf), guide_writer::status_no_title);
        QCOMPARE(writer.make(QString(), pdf), guide_writer::status_no_title);

        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("missing-folder/guide.pdf"));
        // The folder is not created for the caller; the write fails and leaves no file behind.
        QCOMPARE(writer.write(QStringLiteral("# Title\n\ntext\n"), target), guide_writer::status_write_failed);
        QVERIFY(!QFile::exists(target));
        const QString good = dir.filePath(QStringLiteral("guide.pdf"));
        // The same writer is used again after three failures, so a failed call must not spoil the
        // next one.
        QCOMPARE(writer.write(QStringLiteral("# Title\n\ntext\n"), good), guide_writer::status_ok);
        QVERIFY(QFile(good).size() > 0);
    }
};

TOVU_TEST_MAIN(test_guide_writer)
#include "test_guide_writer.moc"
