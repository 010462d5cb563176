#pragma once
// The document's page model with a picture of each page as its decoration, for the viewer's
// Pages tab. Qt 6.4's page model has no image role; pages are rendered on first request and
// kept until the document changes.

#include <QHash>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPdfDocument>
#include <QPointer>


class pdfThumbnailModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit pdfThumbnailModel(QObject *parent = nullptr);

    // Longest side of a thumbnail, in pixels.
    static constexpr int thumbnailSize = 128;

    void setDocument(QPdfDocument *document);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPointer<QPdfDocument> doc;
    mutable QHash<int, QImage> cache;
};
