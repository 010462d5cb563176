#include "GraphCapture.h"

#include "GraphSurfaceWidget.h"

#include <QPainter>
#include <QPixmap>

QImage GraphCapture::grab(QWidget *widget)
{
    if (!widget)
        return QImage();
    const QPixmap shot = widget->grab();
    if (shot.isNull())
        return QImage();
    const qreal ratio = shot.devicePixelRatio();
    QImage image = shot.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
        const QImage graph = r->renderGraphImage(target.size());
        if (!graph.isNull())
            painter.drawImage(target, graph);
    }
    return image;
}
