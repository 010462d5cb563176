/*
 * Answers decoration requests with a rendered picture of the page, kept by page number in a cache
 * that is emptied when the model resets or the document changes its status or is replaced; other
 * roles go to the source model.
 */
#include "pdfThumbnailModel.h"

#include <QPdfDocument>

pdfThumbnailModel::pdfThumbnailModel(QObject *parent) : QIdentityProxyModel(parent)
{
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cache.clear(); });
}

void pdfThumbnailModel::setDocument(QPdfDocument *document)
{
    if (doc)
        disconnect(doc, nullptr, this, nullptr);
    doc = document;
    cache.clear();
    if (doc)
        connect(doc, &QPdfDocument::statusChanged, this, [this] { cache.clear(); });
    setSourceModel(doc ? doc->pageModel() : nullptr);
}

QVariant pdfThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole || !doc || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const int page = index.row();
    if (page < 0 || page >= doc->pageCount())
        return QVariant();
    auto cached = cache.constFind(page);
    if (cached != cache.constEnd())
        return *cached;
    // A page of 595 x 842 points becomes 90 x 128. A size that rounds to nothing gives a null
    // image, cached as well.
    const QSize size = doc->pagePointSize(page).scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio).toSize();
    QImage image = size.isEmpty() ? QImage() : doc->render(page, size);
    cache.insert(page, image);
    return image;
}
