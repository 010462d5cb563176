#include "GraphCapture.h"

#include "GraphSurfaceWidget.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QPainter>
#include <QPixmap>

namespace {

// The widget and its descendants that only hold others and paint nothing but a background:
// direct QWidget subclasses (plain widgets, tab widgets and bars, our own holders), except the
// viewports of scroll areas, whose background is the table's own, and plain frames, whose box
// is what they show (the legend's colour squares). Those already without a background are left
// out, so they stay so afterwards.
QList<QWidget *> containers(QWidget *root)
{
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    QList<QWidget *> plain;
    for (QWidget *w : std::as_const(all)) {
        const QMetaObject *meta = w->metaObject();
        const bool holder = meta == &QWidget::staticMetaObject ||
                            (meta->superClass() == &QWidget::staticMetaObject && meta != &QFrame::staticMetaObject);
        const auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        if (holder && !(area && area->viewport() == w) && !w->testAttribute(Qt::WA_NoSystemBackground))
            plain.append(w);
    }
    return plain;
}

} // namespace

QImage GraphCapture::grab(QWidget *widget, bool transparent)
{
    if (!widget)
        return QImage();
    QImage image;
    qreal ratio = 1.0;
    if (transparent) {
        ratio = widget->devicePixelRatioF();
        const QSize size = (QSizeF(widget->size()) * ratio).toSize();
        if (size.isEmpty())
            return QImage();
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        // The children's drawing without the window's background, and without the backgrounds
        // that containers paint (a style sheet gives every widget one): only what they hold.
        const QList<QWidget *> plain = containers(widget);
        for (QWidget *w : plain)
            w->setAttribute(Qt::WA_NoSystemBackground, true);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        for (QWidget *w : plain)
            w->setAttribute(Qt::WA_NoSystemBackground, false);
    } else {
        const QPixmap shot = widget->grab();
        if (shot.isNull())
            return QImage();
        ratio = shot.devicePixelRatio();
        image = shot.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(1.0);

    QList<GraphSurfaceWidget *> renderers = widget->findChildren<GraphSurfaceWidget *>();
    if (auto *self = qobject_cast<GraphSurfaceWidget *>(widget))
        renderers.prepend(self);
    QPainter painter(&image);
    for (GraphSurfaceWidget *r : std::as_const(renderers)) {
        if (!r->hasGraph() || !r->isVisibleTo(widget))
            continue;
        QWidget *view = r->graphScene()->view();
        if (!view || view->size().isEmpty())
            continue;
        const QPoint at = view->mapTo(widget, QPoint(0, 0));
        const QRect target(QPointF(at * ratio).toPoint(), (QSizeF(view->size()) * ratio).toSize());
        const QImage graph = r->renderGraphImage(target.size(), transparent);
        if (graph.isNull())
            continue;
        // The graph replaces what lies under its window, also where it is clear.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, graph);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return image;
}
