/*
 * Turns a spin box's numbers into page labels and typed text back into pages. The value is the
 * 0-based page, and the range follows the document's page count. The overrides that read text both
 * rely on page_of(), so what validates is also what gets selected.
 */
#include "pdfPageSelector.h"

#include <QLineEdit>
#include <QPdfDocument>

pdfPageSelector::pdfPageSelector(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, 0);
    // Without this, typing "12" would already jump to the page for "1".
    setKeyboardTracking(false);
    setMinimumWidth(80);
    connect(this, &QSpinBox::valueChanged, this, &pdfPageSelector::currentPageChanged);
}

void pdfPageSelector::setDocument(QPdfDocument *document)
{
    if (doc)
        disconnect(doc, nullptr, this, nullptr);
    doc = document;
    if (doc)
        connect(doc, &QPdfDocument::pageCountChanged, this, &pdfPageSelector::update_range);
    update_range();
}

void pdfPageSelector::update_range()
{
    const int pages = doc ? doc->pageCount() : 0;
    // An empty or absent document gives 0 to 0, not a maximum of -1; 12 pages give 0 to 11.
    setRange(0, qMax(0, pages - 1));
    // Labels change with the document even when the page number does not.
    lineEdit()->setText(textFromValue(value()));
}

QString pdfPageSelector::currentPageLabel() const { return doc ? doc->pageLabel(value()) : QString(); }

void pdfPageSelector::setCurrentPage(int page) { setValue(page); }

QString pdfPageSelector::textFromValue(int value) const
{
    if (!doc || doc->pageCount() == 0)
        return QString();
    return doc->pageLabel(value);
}

int pdfPageSelector::page_of(const QString &text) const
{
    const QString wanted = text.trimmed();
    if (!doc || wanted.isEmpty())
        return -1;
    // Labels win over numbers. With pages labelled i, ii, iii, iv, 1, 2, the text "1" gives index
    // 4, while "6" matches no label and gives index 5.
    for (int page = 0; page < doc->pageCount(); ++page)
        if (doc->pageLabel(page) == wanted)
            return page;
    bool ok = false;
    const int number = wanted.toInt(&ok);
    return ok && number >= 1 && number <= doc->pageCount() ? number - 1 : -1;
}

int pdfPageSelector::valueFromText(const QString &text) const
{
    const int page = page_of(text);
    return page < 0 ? value() : page;
}

QValidator::State pdfPageSelector::validate(QString &input, int &) const
{
    // Unknown text is never Invalid, since that would refuse the keystroke and block labels typed
    // letter by letter.
    return page_of(input) >= 0 ? QValidator::Acceptable : QValidator::Intermediate;
}
