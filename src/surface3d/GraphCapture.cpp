#include "GraphCapture.h"

#include "GraphSurfaceWidget.h"

#include <QPainter>
#include <QPixmap>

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
        // The children's drawing without the window's background.
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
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
