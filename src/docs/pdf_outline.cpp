#include "pdf_outline.h"

#include <QRegularExpression>

#include <cctype>

namespace {

// Byte offset of the dictionary of object num (the first "<<" after "num 0 obj"), or -1.
// The last definition wins, as in a reader that follows incremental updates.
qsizetype object_at(const QByteArray &pdf, int num)
{
    const QByteArray head = QByteArray::number(num) + " 0 obj";
    qsizetype at = pdf.size();
    while ((at = pdf.lastIndexOf(head, at - 1)) >= 0) {
        // Only a whole number counts: "12 0 obj" must not match "2 0 obj".
        if (at == 0 || !std::isdigit(static_cast<unsigned char>(pdf[at - 1])))
            return pdf.indexOf("<<", at + head.size());
    }
    return -1;
}

// The dictionary that starts at from ("<<"), with nested dictionaries, or empty.
QByteArray dictionary_at(const QByteArray &pdf, qsizetype from)
{
    if (from < 0 || pdf.mid(from, 2) != "<<")
        return {};
    int depth = 0;
    for (qsizetype i = from; i + 1 < pdf.size(); ++i) {
        if (pdf[i] == '<' && pdf[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            if (--depth == 0)
                return pdf.mid(from, i + 2 - from);
            ++i;
        }
    }
    return {};
}

QByteArray object_dictionary(const QByteArray &pdf, int num) { return dictionary_at(pdf, object_at(pdf, num)); }

// The object number of "/key n 0 R" in a dictionary, or -1.
int reference(const QByteArray &dict, const char *key)
{
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int integer(const QByteArray &dict, const char *key)
{
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page objects under a page-tree node, depth first; false when the tree is broken.
bool collect_pages(const QByteArray &pdf, int node, QList<int> &pages, int depth)
{
    if (depth > 32)
        return false;
    const QString dict = QString::fromLatin1(object_dictionary(pdf, node));
    if (dict.isEmpty())
        return false;
    static const QRegularExpression pagesType(QStringLiteral("/Type\\s*/Pages\\b"));
    if (!pagesType.match(dict).hasMatch()) {
        pages << node;
        return true;
    }
    static const QRegularExpression kidsRe(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    const auto kids = kidsRe.match(dict);
    if (!kids.hasMatch())
        return false;
    static const QRegularExpression refRe(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
    auto it = refRe.globalMatch(kids.captured(1));
    while (it.hasNext())
        if (!collect_pages(pdf, it.next().captured(1).toInt(), pages, depth + 1))
            return false;
    return true;
}

// A text string as UTF-16BE hex with its byte-order mark, so any title is plain ASCII here.
QByteArray pdf_text(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

QByteArray real(double v) { return QByteArray::number(v, 'f', 2); }

struct item
{
    int entry = 0;            // index into the entries
    int parent = -1;          // index into the items, -1 for the root
    QList<int> children;
};

} // namespace

QList<int> pdf_outline::page_objects(const QByteArray &pdf)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        return {};
    const int root = reference(dictionary_at(pdf, pdf.indexOf("<<", trailerAt)), "Root");
    const int tree = reference(object_dictionary(pdf, root), "Pages");
    QList<int> pages;
    if (tree < 0 || !collect_pages(pdf, tree, pages, 0))
        return {};
    return pages;
}

int pdf_outline::append(QByteArray &pdf, const QList<entry> &entries, QString *problem)
{
    auto fail = [problem](int status, const QString &why) {
        if (problem)
            *problem = why;
        return status;
    };

    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return fail(status_no_trailer, QStringLiteral("no trailer (cross-reference streams are not read)"));
    const QByteArray trailer = dictionary_at(pdf, pdf.indexOf("<<", trailerAt));
    const int size = integer(trailer, "Size");
    const int root = reference(trailer, "Root");
    const int info = reference(trailer, "Info");
    const QByteArray prev = pdf.mid(startxrefAt + 9, 32).simplified().split(' ').value(0);
    if (size <= 0 || root < 0 || prev.isEmpty())
        return fail(status_no_trailer, QStringLiteral("the trailer lacks /Size, /Root or startxref"));

    QByteArray catalog = object_dictionary(pdf, root);
    if (catalog.isEmpty())
        return fail(status_no_catalog, QStringLiteral("catalogue object %1 not found").arg(root));
    if (catalog.contains("/Outlines"))
        return fail(status_has_outline, QStringLiteral("the file already has an outline"));

    const QList<int> pages = page_objects(pdf);
    if (pages.isEmpty())
        return fail(status_no_pages, QStringLiteral("the page tree cannot be read"));
    for (const entry &e : entries)
        if (e.page < 0 || e.page >= pages.size())
            return fail(status_bad_page,
                        QStringLiteral("bookmark \"%1\" names page %2 of %3").arg(e.title).arg(e.page + 1).arg(pages.size()));

    // Build the tree: chapters at the top, each section under the chapter before it.
    QList<item> items;
    QList<int> top;
    for (int i = 0; i < entries.size(); ++i) {
        item it;
        it.entry = i;
        if (entries[i].level > 0 && !top.isEmpty()) {
            it.parent = top.last();
            items[it.parent].children << int(items.size());
        } else {
            top << int(items.size());
        }
        items << it;
    }

    // Number the new objects: the outline root, then one per item.
    const int outlineRoot = size;
    auto object_of = [outlineRoot](int itemIndex) { return outlineRoot + 1 + itemIndex; };
    const int newSize = outlineRoot + 1 + int(items.size());

    QList<QPair<int, QByteArray>> objects;
    QByteArray rootDict = "<< /Type /Outlines";
    if (!top.isEmpty())
        rootDict += " /First " + QByteArray::number(object_of(top.first())) + " 0 R /Last "
                    + QByteArray::number(object_of(top.last())) + " 0 R";
    rootDict += " /Count " + QByteArray::number(items.size()) + " >>";
    objects.append({outlineRoot, rootDict});

    for (int i = 0; i < items.size(); ++i) {
        const item &it = items[i];
        const entry &e = entries[it.entry];
        const QList<int> &siblings = it.parent < 0 ? top : items[it.parent].children;
        const qsizetype pos = siblings.indexOf(i);
        QByteArray d = "<< /Title " + pdf_text(e.title);
        d += " /Parent " + QByteArray::number(it.parent < 0 ? outlineRoot : object_of(it.parent)) + " 0 R";
        if (pos > 0)
            d += " /Prev " + QByteArray::number(object_of(siblings[pos - 1])) + " 0 R";
        if (pos + 1 < siblings.size())
            d += " /Next " + QByteArray::number(object_of(siblings[pos + 1])) + " 0 R";
        if (!it.children.isEmpty()) {
            // A positive count leaves the chapter open in readers that honour it.
            d += " /First " + QByteArray::number(object_of(it.children.first())) + " 0 R /Last "
                 + QByteArray::number(object_of(it.children.last())) + " 0 R /Count "
                 + QByteArray::number(it.children.size());
        }
        d += " /Dest [" + QByteArray::number(pages[e.page]) + " 0 R /XYZ null " + real(e.top) + " null] >>";
        objects.append({object_of(i), d});
    }

    // The new catalogue: the old one with the outline, opened with the bookmarks showing.
    catalog.chop(2);
    catalog = catalog.trimmed() + "\n/Outlines " + QByteArray::number(outlineRoot) + " 0 R\n/PageMode /UseOutlines\n>>";
    objects.prepend({root, catalog});

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QList<QPair<int, qsizetype>> offsets;
    for (const auto &[num, dict] : objects) {
        offsets.append({num, pdf.size() + update.size()});
        update += QByteArray::number(num) + " 0 obj\n" + dict + "\nendobj\n";
    }

    // Cross-reference entries are exactly 20 bytes; the catalogue and the new run are separate
    // subsections because their numbers are not contiguous.
    auto line = [](qsizetype offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; };
    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(root) + " 1\n" + line(offsets[0].second);
    update += QByteArray::number(outlineRoot) + ' ' + QByteArray::number(objects.size() - 1) + '\n';
    for (qsizetype i = 1; i < offsets.size(); ++i)
        update += line(offsets[i].second);
    update += "trailer\n<<\n/Size " + QByteArray::number(newSize) + "\n/Root " + QByteArray::number(root) + " 0 R\n";
    if (info >= 0)
        update += "/Info " + QByteArray::number(info) + " 0 R\n";
    update += "/Prev " + prev + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";

    pdf += update;
    return status_ok;
}
