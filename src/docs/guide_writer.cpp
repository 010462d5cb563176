#include "guide_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

// The text is laid out in 96-dpi pixels, as on a screen, and scaled onto the PDF pages.
constexpr qreal layoutDpi = 96.0;
constexpr qreal pxPerMm = layoutDpi / 25.4;
constexpr qreal ptPerMm = 72.0 / 25.4;
constexpr int pdfDpi = 600;

constexpr qreal marginLeft = 22.0;   // mm
constexpr qreal marginRight = 22.0;
constexpr qreal marginTop = 20.0;
constexpr qreal marginBottom = 24.0;
constexpr qreal footerFromBottom = 14.0;

const char *houseRed = "#690900";
const char *inkColour = "#222222";
const char *quietColour = "#666666";

QSizeF page_mm() { return QPageSize(QPageSize::A4).size(QPageSize::Millimeter); }

// The text area of a page, in layout pixels.
QSizeF body_px()
{
    const QSizeF mm = page_mm();
    return {(mm.width() - marginLeft - marginRight) * pxPerMm, (mm.height() - marginTop - marginBottom) * pxPerMm};
}

void set_block_font(QTextBlock block, qreal points, bool bold, const QColor &colour)
{
    // The Markdown reader sizes headings by a relative step, which outranks any point size:
    // each fragment gets its format back without it.
    struct span
    {
        int from, to;
        QTextCharFormat format;
    };
    QList<span> spans;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        spans.append({it.fragment().position(), it.fragment().position() + it.fragment().length(),
                      it.fragment().charFormat()});
    QTextCursor c(block);
    for (span &s : spans) {
        s.format.clearProperty(QTextFormat::FontSizeAdjustment);
        s.format.setFontPointSize(points);
        s.format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        s.format.setForeground(colour);
        c.setPosition(s.from);
        c.setPosition(s.to, QTextCursor::KeepAnchor);
        c.setCharFormat(s.format);
    }
}

// Top of the block's first line in the laid-out document: the block's own top may lie on the
// page before, when its first line was pushed over a page break.
qreal first_line_top(const QTextDocument &doc, const QTextBlock &block)
{
    const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? top + layout->lineAt(0).y() : top;
}

int page_of(const QTextDocument &doc, const QTextBlock &block)
{
    return int(first_line_top(doc, block) / doc.pageSize().height());
}

// Whether the block's first line runs over the end of its page.
bool crosses_page(const QTextDocument &doc, const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const qreal h = doc.pageSize().height();
    const qreal top = first_line_top(doc, block);
    return int(top / h) != int((top + layout->lineAt(0).height() - 0.5) / h);
}

} // namespace

void guide_writer::style(QTextDocument &doc) const
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        const int level = bf.headingLevel();
        if (b == doc.firstBlock()) {
            bf.setTopMargin(body_px().height() * 0.25);
            bf.setBottomMargin(10);
            c.setBlockFormat(bf);
            set_block_font(b, 28, true, QColor(houseRed));
        } else if (level == 1) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setTopMargin(0);
            bf.setBottomMargin(14);
            c.setBlockFormat(bf);
            set_block_font(b, 18, true, QColor(houseRed));
        } else if (level == 2) {
            bf.setTopMargin(16);
            bf.setBottomMargin(6);
            c.setBlockFormat(bf);
            set_block_font(b, 13, true, QColor(inkColour));
        } else if (level >= 3) {
            bf.setTopMargin(10);
            bf.setBottomMargin(4);
            c.setBlockFormat(bf);
            set_block_font(b, 11, true, QColor(inkColour));
        } else if (!c.currentTable()) {
            bf.setBottomMargin(c.currentList() ? 3 : 7);
            bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
            c.setBlockFormat(bf);
        }
    }

    // Tables: thin ruled cells over the full width, the header row shaded.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat tf = table->format();
        tf.setBorder(0.6);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderBrush(QColor("#999999"));
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(4);
        tf.setTopMargin(4);
        tf.setBottomMargin(10);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(tf);
        for (int col = 0; col < table->columns(); ++col) {
            QTextTableCell cell = table->cellAt(0, col);
            QTextCharFormat cf = cell.format();
            cf.setBackground(QColor("#eeeeee"));
            cell.setFormat(cf);
        }
    }
}

void guide_writer::place_images(QTextDocument &doc)
{
    struct found
    {
        int position;
        QTextImageFormat format;
    };
    QList<found> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.append({it.fragment().position(), it.fragment().charFormat().toImageFormat()});

    const QSizeF body = body_px();
    for (found &img : images) {
        const QString name = img.format.name();
        QString path;
        for (const QString &folder : imageFolders)
            if (QFileInfo::exists(QDir(folder).filePath(name))) {
                path = QDir(folder).filePath(name);
                break;
            }
        QTextCursor c(&doc);
        c.setPosition(img.position);
        c.setPosition(img.position + 1, QTextCursor::KeepAnchor);
        const QImage image(path);
        if (image.isNull()) {
            // A guide still builds without its pictures; the gap is named in the text.
            notes << QStringLiteral("image %1 not found").arg(name);
            c.insertText(QStringLiteral("[picture: %1]").arg(name), QTextCharFormat());
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        // Fit the picture into the text width and into two fifths of a page's height.
        const qreal scale = std::min({1.0, body.width() / image.width(), body.height() * 0.4 / image.height()});
        img.format.setWidth(image.width() * scale);
        img.format.setHeight(image.height() * scale);
        c.setCharFormat(img.format);
        if (c.block().text().trimmed().size() == 1) {
            QTextBlockFormat bf = c.blockFormat();
            bf.setAlignment(Qt::AlignHCenter);
            bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(4);
            bf.setBottomMargin(10);
            c.setBlockFormat(bf);
        }
    }
}

int guide_writer::make(const QString &markdown, QByteArray &pdf)
{
    docTitle.clear();
    outline.clear();
    notes.clear();

    QTextDocument doc;
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    const QTextBlock first = doc.firstBlock();
    if (first.blockFormat().headingLevel() != 1 || first.text().trimmed().isEmpty()) {
        notes << QStringLiteral("the guide must begin with its title as a \"# \" heading");
        return status_no_title;
    }
    docTitle = first.text().trimmed();
    style(doc);

    if (!subtitle.isEmpty()) {
        QTextCursor c(first);
        c.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat bf;
        bf.setBottomMargin(40);
        QTextCharFormat cf;
        cf.setFontPointSize(12);
        cf.setForeground(QColor(quietColour));
        c.insertBlock(bf, cf);
        c.insertText(subtitle);
    }
    place_images(doc);

    const QSizeF body = body_px();
    doc.setPageSize(body);

    // Two rules the text layout does not keep by itself: a picture too tall for the rest of a
    // page starts the next one, and a heading stays with the text it introduces. The first
    // block that breaks one gets a page break (or the heading over it does), and the whole text
    // is laid out again before the next look, since a moved block moves all after it.
    for (int guard = 0; guard < 200; ++guard) {
        QTextBlock broken;
        for (QTextBlock b = first.next(); b.isValid() && !broken.isValid(); b = b.next()) {
            const QTextBlockFormat bf = b.blockFormat();
            if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const bool heading = bf.headingLevel() >= 2 && b.next().isValid();
            if (heading ? page_of(doc, b) != page_of(doc, b.next()) : crosses_page(doc, b))
                broken = b;
        }
        if (!broken.isValid())
            break;
        while (broken.previous() != first && broken.previous().blockFormat().headingLevel() >= 2
               && !(broken.previous().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            broken = broken.previous();
        QTextBlockFormat bf = broken.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(broken).setBlockFormat(bf);
        doc.markContentsDirty(0, doc.characterCount());
    }

    // The bookmarks: chapters and their sections, with the height of the heading on its page.
    const qreal pageHeightPt = page_mm().height() * ptPerMm;
    for (QTextBlock b = first.next(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level != 1 && level != 2)
            continue;
        const qreal top = first_line_top(doc, b);
        const int page = qMin(int(top / body.height()), doc.pageCount() - 1);
        const qreal fromTopPt = marginTop * ptPerMm + (top - page * body.height()) * 72.0 / layoutDpi;
        outline.append({b.text().trimmed(), level - 1, page, pageHeightPt - fromTopPt});
    }

    pdf.clear();
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(pdfDpi);
        writer.setTitle(docTitle);
        writer.setCreator(QStringLiteral("Tovu"));

        QPainter p;
        if (!p.begin(&writer)) {
            notes << QStringLiteral("the PDF writer could not start");
            return status_write_failed;
        }
        const qreal devPerMm = pdfDpi / 25.4;
        const qreal scale = pdfDpi / layoutDpi;
        const int pages = doc.pageCount();
        QFont footerFont(QStringLiteral("Arial"));
        footerFont.setPointSizeF(8);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            // Page i of the laid-out text, shifted into the page's text area.
            const QRectF slice(0, i * body.height(), body.width(), body.height());
            p.save();
            p.translate(marginLeft * devPerMm, marginTop * devPerMm);
            p.scale(scale, scale);
            p.translate(0, -slice.top());
            // A line never spans two pages; the clip keeps a picture's rounded top edge on its own page.
            p.setClipRect(slice.adjusted(-20, 0, 20, -1));
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = slice;
            ctx.palette.setColor(QPalette::Text, QColor(inkColour));
            ctx.palette.setColor(QPalette::Link, QColor("#2d5986"));
            doc.documentLayout()->draw(&p, ctx);
            p.restore();

            if (i == 0)
                continue;
            // Running footer: a rule, the guide's title and the page number.
            const qreal y = (page_mm().height() - footerFromBottom) * devPerMm;
            const qreal left = marginLeft * devPerMm;
            const qreal right = (page_mm().width() - marginRight) * devPerMm;
            p.setPen(QPen(QColor("#bbbbbb"), devPerMm * 0.2));
            p.drawLine(QPointF(left, y - 3 * devPerMm), QPointF(right, y - 3 * devPerMm));
            p.setPen(QColor(quietColour));
            p.setFont(footerFont);
            const QRectF line(left, y - 2.5 * devPerMm, right - left, 5 * devPerMm);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, docTitle);
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        }
        p.end();
    }
    out.close();

    QString why;
    if (pdf_outline::append(pdf, outline, &why) != pdf_outline::status_ok) {
        notes << QStringLiteral("bookmarks could not be added: %1").arg(why);
        return status_outline_failed;
    }
    return status_ok;
}

int guide_writer::write(const QString &markdown, const QString &pdfPath)
{
    QByteArray pdf;
    const int status = make(markdown, pdf);
    if (status != status_ok)
        return status;
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        notes << QStringLiteral("cannot write %1: %2").arg(pdfPath, file.errorString());
        return status_write_failed;
    }
    return status_ok;
}
