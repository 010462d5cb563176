#pragma once
// The guide viewer's page selector: a spin box over the document's pages that shows each
// page by its label. Qt 6.4 has no QPdfPageSelector; this is the part of it the viewer uses.

#include <QPdfDocument>
#include <QPointer>
#include <QSpinBox>


class pdfPageSelector : public QSpinBox
{
    Q_OBJECT

public:
    explicit pdfPageSelector(QWidget *parent = nullptr);

    void setDocument(QPdfDocument *document);
    QPdfDocument *document() const { return doc; }

    // The current page, 0-based.
    int currentPage() const { return value(); }
    // The current page's label ("iv", "12"); empty without a document.
    QString currentPageLabel() const;

public slots:
    void setCurrentPage(int page);

signals:
    void currentPageChanged(int page);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    void update_range();
    // The page whose label is text, else the page numbered text (from 1); -1 for neither.
    int page_of(const QString &text) const;

    QPointer<QPdfDocument> doc;
};
