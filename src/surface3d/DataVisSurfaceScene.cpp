#include "DataVisSurfaceScene.h"

#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QCustom3DItem>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QLinearGradient>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The library frames the graph tighter than the renderer's zoom counts on: at 100 a wide, low
// view cuts off the front of the box and its labels. The renderer's zoom is scaled by this.
constexpr float zoomScale = 0.8f;
// The library draws labels at a size relative to its font; the renderer's point sizes are those
// of the 2-D charts, which read about this many times smaller in the graph.
constexpr double fontScale = 4.0;

// A series' own colours are opaque: a translucent look is drawn by its item (see the header).
QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

// The graph, telling when it has drawn a frame: only then has it let go of the items and series
// taken off it (see retire()).
class DrawingSurface : public Q3DSurface
{
public:
    std::function<void()> frameDrawn;

protected:
    bool event(QEvent *e) override
    {
        const bool handled = Q3DSurface::event(e);
        // Both draw at once when the window is exposed, taking in every change made before.
        if ((e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) && isExposed() && frameDrawn)
            frameDrawn();
        return handled;
    }
};

// Tick labels that say nothing: the library has no switch to hide them.
class BlankLabelFormatter : public QValue3DAxisFormatter
{
public:
    using QValue3DAxisFormatter::QValue3DAxisFormatter;

protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new BlankLabelFormatter; }
    QString stringForValue(qreal, const QString &) const override { return QString(); }
};

} // namespace

DataVisSurfaceScene::DataVisSurfaceScene(QWidget *parent)
{
    auto *drawing = new DrawingSurface;
    drawing->frameDrawn = [this] { freeRetired(); };
    surface = drawing;
    container = QWidget::createWindowContainer(surface, parent);
    container->setMinimumSize(0, 0);
    container->setFocusPolicy(Qt::StrongFocus);
    surface->setAxisX(new QValue3DAxis);
    surface->setAxisY(new QValue3DAxis);
    surface->setAxisZ(new QValue3DAxis);
    // Labels on the floor turn towards the camera instead of lying edge-on to a low view, and
    // the titles with them: fixed along their axes they read as small tilted boxes.
    for (QValue3DAxis *a : {surface->axisX(), surface->axisY(), surface->axisZ()}) {
        a->setLabelAutoRotation(90.0f);
        a->setTitleFixed(false);
    }
    // The library starts level with the floor; start where the records' camera says (30 degrees
    // up, zoom 100).
    Q3DCamera *camera = surface->scene()->activeCamera();
    camera->setMinZoomLevel(10.0f * zoomScale);
    camera->setMaxZoomLevel(500.0f * zoomScale);
    camera->setYRotation(30.0f);
    camera->setZoomLevel(100.0f * zoomScale);
}

DataVisSurfaceScene::~DataVisSurfaceScene()
{
    for (Entry &e : entries) {
        surface->removeSeries(e.series);
        delete e.series;
        dropItem(e);
    }
    delete container; // and the graph with it
    freeRetired();
}

void DataVisSurfaceScene::retire(QCustom3DItem *item)
{
    surface->releaseCustomItem(item);
    retired.append(item);
}

void DataVisSurfaceScene::freeRetired()
{
    qDeleteAll(retired);
    retired.clear();
    qDeleteAll(retiredSeries);
    retiredSeries.clear();
}

QSurface3DSeries *DataVisSurfaceScene::series(SeriesId id) const
{
    const auto it = entries.constFind(id);
    return it == entries.cend() ? nullptr : it->series;
}

QCustom3DItem *DataVisSurfaceScene::translucentItem(SeriesId id) const
{
    const auto it = entries.constFind(id);
    return it == entries.cend() || !it->item || !it->item->isVisible() ? nullptr : it->item;
}

QValue3DAxis *DataVisSurfaceScene::axis(Axis a) const
{
    switch (a) {
    case AxisX:
        return surface->axisX();
    case AxisY:
        return surface->axisY();
    case AxisZ:
        return surface->axisZ();
    }
    return nullptr;
}

void DataVisSurfaceScene::fill(QSurface3DSeries *series, const SceneRows &rows) const
{
    // A row that does not advance across draws nothing; spread it over a sliver of the axis.
    const QValue3DAxis *across = surface->axisX();
    const double span = across ? double(across->max()) - double(across->min()) : 0.0;
    auto *array = new QSurfaceDataArray;
    array->reserve(rows.size());
    for (const QList<QVector3D> &row : rows) {
        auto *out = new QSurfaceDataRow;
        out->reserve(row.size());
        const bool flat = row.size() > 1 && row.first().x() == row.last().x();
        const double sliver = 1e-4 * (span > 0 ? span : std::max(1.0, double(std::abs(row.value(0).x()))));
        for (qsizetype i = 0; i < row.size(); ++i) {
            QVector3D p = row[i];
            if (flat)
                p.setX(float(p.x() + sliver * (double(i) / double(row.size() - 1) - 0.5)));
            out->append(QSurfaceDataItem(p));
        }
        array->append(out);
    }
    series->dataProxy()->resetArray(array);
}

SurfaceScene::SeriesId DataVisSurfaceScene::addSeries(const QString &name, const SceneRows &rows)
{
    auto *series = new QSurface3DSeries;
    series->setName(name);
    fill(series, rows);
    surface->addSeries(series);
    const SeriesId id = nextId++;
    Entry e;
    e.series = series;
    e.rows = rows;
    entries.insert(id, e);
    return id;
}

void DataVisSurfaceScene::setSeriesRows(SeriesId id, const SceneRows &rows)
{
    const auto it = entries.find(id);
    if (it == entries.end())
        return;
    fill(it->series, rows);
    it->rows = rows;
    it->meshCurrent = false;
    if (it->looked)
        applyLook(*it);
}

void DataVisSurfaceScene::setSeriesLook(SeriesId id, const SceneSeriesLook &look)
{
    const auto it = entries.find(id);
    if (it == entries.end())
        return;
    // An unknown draw mode keeps the one before: at first the library's, surface and wireframe.
    const bool known = look.drawMode >= 0 && look.drawMode <= 2;
    const int drawMode = known ? look.drawMode : it->looked ? it->look.drawMode : 2;
    if (it->looked && it->look.flatShading != look.flatShading)
        it->meshCurrent = false;
    it->look = look;
    it->look.drawMode = drawMode;
    it->looked = true;
    applyLook(*it);
}

void DataVisSurfaceScene::applyLook(Entry &e)
{
    QSurface3DSeries *s = e.series;
    const SceneSeriesLook &look = e.look;
    const bool translucent = SurfaceMesh::translucent(look) && showTranslucent(e);
    if (!translucent && e.item) {
        // Kept hidden while its rows stay, so the next translucent look needs no new mesh.
        if (e.meshCurrent)
            e.item->setVisible(false);
        else
            dropItem(e);
    }
    static const QSurface3DSeries::DrawFlags modes[] = {QSurface3DSeries::DrawSurface, QSurface3DSeries::DrawWireframe,
                                                        QSurface3DSeries::DrawSurfaceAndWireframe};
    // Translucent, the series draws at most the wireframe over its item.
    s->setDrawMode(translucent && look.drawMode == 2 ? QSurface3DSeries::DrawWireframe : modes[look.drawMode]);
    s->setFlatShadingEnabled(look.flatShading);
    if (look.gradient) {
        QLinearGradient g;
        QGradientStops stops = look.stops;
        for (QGradientStop &stop : stops)
            stop.second = opaque(stop.second);
        g.setStops(stops);
        s->setBaseGradient(g);
        s->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    } else {
        s->setColorStyle(Q3DTheme::ColorStyleUniform);
        s->setBaseColor(opaque(look.color));
    }
    s->setVisible(look.visible && (!translucent || look.drawMode == 2));
}

bool DataVisSurfaceScene::showTranslucent(Entry &e)
{
    if (!e.meshCurrent) {
        dropItem(e);
        const SceneRows drawn = SurfaceMesh::thinned(e.rows, SurfaceMesh::maxNodes);
        e.box = SurfaceMesh::box(drawn);
        const QByteArray text = SurfaceMesh::obj(drawn, e.box, e.look.flatShading, mirroredAxes());
        if (text.isEmpty())
            return false;
        if (!meshDir)
            meshDir = std::make_unique<QTemporaryDir>();
        const QString path = meshDir->filePath(QStringLiteral("surface-%1.obj").arg(++meshFiles));
        QFile file(path);
        if (!meshDir->isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qDebug() << "SS: ## surface mesh not written, the surface is drawn opaque:" << path << file.errorString();
            file.remove();
            return false;
        }
        e.meshFile = path;
        e.meshCurrent = true;
    }
    const QImage texture = SurfaceMesh::texture(e.look, e.box, surface->axisY()->min(), surface->axisY()->max(),
                                                surface->axisY()->reversed());
    if (!e.item || texture != e.texture) {
        e.item = replaceItem(e.item, e.meshFile, texture);
        e.item->setPosition(SurfaceMesh::centre(e.box));
        e.item->setScaling(SurfaceMesh::extent(e.box, axisSpans()));
        e.texture = texture;
    }
    e.item->setVisible(true);
    return true;
}

QCustom3DItem *DataVisSurfaceScene::replaceItem(QCustom3DItem *old, const QString &meshFile, const QImage &texture)
{
    // A texture set on an item already in the graph comes out black when the item has not been
    // drawn yet; so every texture goes in with an item of its own, mesh and texture set before
    // the item is added. The new item goes in before the old one leaves, so the library keeps
    // the mesh loaded (it holds meshes by file name while an item uses them), and stays alive
    // until the graph has drawn without it (retire()).
    auto *item = new QCustom3DItem;
    item->setScalingAbsolute(false);
    item->setShadowCasting(false);
    item->setMeshFile(meshFile);
    item->setTextureImage(texture);
    surface->addCustomItem(item);
    if (old)
        retire(old);
    return item;
}

void DataVisSurfaceScene::dropItem(Entry &e)
{
    if (e.item)
        retire(e.item);
    e.item = nullptr;
    e.texture = QImage();
    e.meshCurrent = false;
    if (!e.meshFile.isEmpty())
        QFile::remove(e.meshFile);
    e.meshFile.clear();
}

std::array<bool, 3> DataVisSurfaceScene::mirroredAxes() const
{
    // An item's mesh runs the depth axis the other way round from the data, and the library
    // mirrors no item along a reversed axis.
    return {surface->axisX()->reversed(), surface->axisY()->reversed(), !surface->axisZ()->reversed()};
}

void DataVisSurfaceScene::removeSeries(SeriesId id)
{
    const auto it = entries.find(id);
    if (it == entries.end())
        return;
    surface->removeSeries(it->series);
    retiredSeries.append(it->series);
    dropItem(*it);
    entries.erase(it);
}

void DataVisSurfaceScene::setPlane(const SceneRows &corners, const QColor &color, bool visible)
{
    if (!visible) {
        if (plane)
            plane->setVisible(false);
        return;
    }
    if (corners.size() != 2 || corners[0].size() != 2 || corners[1].size() != 2)
        return;
    // Flat along the axis on which all four corners agree.
    const QVector3D a = corners[0][0], b = corners[0][1], c = corners[1][0], d = corners[1][1];
    const int mesh = (a.y() == b.y() && a.y() == c.y() && a.y() == d.y())   ? 0
                     : (a.x() == b.x() && a.x() == c.x() && a.x() == d.x()) ? 1
                                                                            : 2;
    static const char *const meshes[] = {":/surface3d/meshes/plane_level.obj", ":/surface3d/meshes/plane_across.obj",
                                         ":/surface3d/meshes/plane_depth.obj"};
    if (!plane || mesh != planeMesh || color != planeColor) {
        QImage texture(2, 2, QImage::Format_ARGB32);
        texture.fill(color);
        plane = replaceItem(plane, QString::fromLatin1(meshes[mesh]), texture);
        planeMesh = mesh;
        planeColor = color;
    }
    planeCorners = corners;
    placePlane();
    plane->setVisible(true);
}

void DataVisSurfaceScene::placePlane()
{
    if (!plane || planeCorners.isEmpty())
        return;
    // Relative scaling counts in axis units: a scale of 1 spans one unit with the square's
    // -1..1. The flat direction keeps a sliver of its axis.
    const SurfaceMeshBox box = SurfaceMesh::box(planeCorners);
    plane->setPosition(SurfaceMesh::centre(box));
    plane->setScaling(SurfaceMesh::extent(box, axisSpans()));
}

QVector3D DataVisSurfaceScene::axisSpans() const
{
    return QVector3D(surface->axisX()->max() - surface->axisX()->min(), surface->axisY()->max() - surface->axisY()->min(),
                     surface->axisZ()->max() - surface->axisZ()->min());
}

void DataVisSurfaceScene::setAxisLook(Axis a, const SceneAxisLook &look)
{
    QValue3DAxis *ax = axis(a);
    if (!ax)
        return;
    ax->setTitle(look.title);
    ax->setTitleVisible(look.titleVisible);
    if (ax->reversed() != look.reversed) {
        ax->setReversed(look.reversed);
        // The library does not mirror items: their meshes are turned over instead.
        for (Entry &e : entries) {
            if (!e.meshCurrent)
                continue;
            e.meshCurrent = false;
            applyLook(e);
        }
    }
    ax->setLabelFormat(look.labelFormat);
    ax->setSegmentCount(look.segments);
    const bool blank = dynamic_cast<BlankLabelFormatter *>(ax->formatter()) != nullptr;
    if (!look.labelsVisible && !blank)
        ax->setFormatter(new BlankLabelFormatter);
    else if (look.labelsVisible && blank)
        ax->setFormatter(new QValue3DAxisFormatter);
}

void DataVisSurfaceScene::setAxisRange(Axis a, float min, float max)
{
    QValue3DAxis *ax = axis(a);
    if (!ax)
        return;
    const bool moved = ax->min() != min || ax->max() != max;
    ax->setRange(min, max);
    // A gradient runs over the height axis's range.
    if (moved && a == AxisY)
        for (Entry &e : entries)
            if (e.item && e.item->isVisible() && e.look.gradient)
                showTranslucent(e);
}

void DataVisSurfaceScene::setAxisAutoAdjust(Axis a, bool on)
{
    if (QValue3DAxis *ax = axis(a))
        ax->setAutoAdjustRange(on);
}

void DataVisSurfaceScene::setTheme(int preset)
{
    if (Q3DTheme *t = surface->activeTheme())
        t->setType(Q3DTheme::Theme(std::clamp(preset, 0, 7)));
}

void DataVisSurfaceScene::setGridVisible(bool on)
{
    if (Q3DTheme *t = surface->activeTheme())
        t->setGridEnabled(on);
}

QFont DataVisSurfaceScene::labelFont() const
{
    const Q3DTheme *t = surface->activeTheme();
    if (!t)
        return QFont();
    QFont f = t->font();
    f.setPointSizeF(f.pointSizeF() / fontScale);
    return f;
}

void DataVisSurfaceScene::setLabelFont(const QFont &font)
{
    if (Q3DTheme *t = surface->activeTheme()) {
        QFont f = font;
        f.setPointSizeF(font.pointSizeF() * fontScale);
        t->setFont(f);
    }
}

void DataVisSurfaceScene::setLabelBackgroundVisible(bool on)
{
    if (Q3DTheme *t = surface->activeTheme())
        t->setLabelBackgroundEnabled(on);
}

void DataVisSurfaceScene::setBackgroundVisible(bool on)
{
    if (Q3DTheme *t = surface->activeTheme())
        t->setBackgroundEnabled(on);
}

void DataVisSurfaceScene::setOrthographic(bool on)
{
    surface->setOrthoProjection(on);
}

void DataVisSurfaceScene::setShadowQuality(int quality)
{
    static const QAbstract3DGraph::ShadowQuality byIndex[] = {
        QAbstract3DGraph::ShadowQualityNone,       QAbstract3DGraph::ShadowQualityLow,
        QAbstract3DGraph::ShadowQualityMedium,     QAbstract3DGraph::ShadowQualityHigh,
        QAbstract3DGraph::ShadowQualitySoftLow,    QAbstract3DGraph::ShadowQualitySoftMedium,
        QAbstract3DGraph::ShadowQualitySoftHigh};
    surface->setShadowQuality(quality >= 0 && quality <= 6 ? byIndex[quality]
                                                           : QAbstract3DGraph::ShadowQualityMedium);
}

void DataVisSurfaceScene::setSelectionMode(int mode)
{
    // The library's flags are 0, 1, 2 and 4; ours count 0..3. A surface selects a whole row or
    // column only together with the slice view.
    switch (mode) {
    case 1:
        surface->setSelectionMode(QAbstract3DGraph::SelectionItem);
        break;
    case 2:
        surface->setSelectionMode(QAbstract3DGraph::SelectionRow | QAbstract3DGraph::SelectionSlice);
        break;
    case 3:
        surface->setSelectionMode(QAbstract3DGraph::SelectionColumn | QAbstract3DGraph::SelectionSlice);
        break;
    default:
        surface->setSelectionMode(QAbstract3DGraph::SelectionNone);
        break;
    }
}

double DataVisSurfaceScene::aspectRatio() const
{
    return surface->aspectRatio();
}

void DataVisSurfaceScene::setAspectRatios(double aspect, double horizontal)
{
    surface->setAspectRatio(aspect);
    surface->setHorizontalAspectRatio(horizontal);
}

void DataVisSurfaceScene::setCameraPreset(CameraPreset preset)
{
    Q3DCamera *camera = surface->scene()->activeCamera();
    switch (preset) {
    case CameraFrontLow:
        camera->setCameraPreset(Q3DCamera::CameraPresetFrontLow);
        break;
    case CameraFront:
        camera->setCameraPreset(Q3DCamera::CameraPresetFront);
        break;
    case CameraLeft:
        camera->setCameraPreset(Q3DCamera::CameraPresetLeft);
        break;
    case CameraIsometricRight:
        camera->setCameraPreset(Q3DCamera::CameraPresetIsometricRight);
        break;
    case CameraDirectlyAbove:
        camera->setCameraPreset(Q3DCamera::CameraPresetDirectlyAbove);
        break;
    }
}

void DataVisSurfaceScene::setCameraTarget(const QVector3D &target)
{
    surface->scene()->activeCamera()->setTarget(target);
}

void DataVisSurfaceScene::setCameraZoom(float zoom)
{
    surface->scene()->activeCamera()->setZoomLevel(zoom * zoomScale);
}

void DataVisSurfaceScene::setCameraXRotation(float degrees)
{
    surface->scene()->activeCamera()->setXRotation(degrees);
}

void DataVisSurfaceScene::setCameraYRotation(float degrees)
{
    // A surface is never seen from below: the library turns a negative elevation into 0.
    surface->scene()->activeCamera()->setYRotation(std::clamp(degrees, 0.0f, 90.0f));
}

void DataVisSurfaceScene::requestRender()
{
    surface->requestUpdate();
}

QImage DataVisSurfaceScene::draw(const QSize &size)
{
    // Drawing into an image takes in every change too.
    QImage image = surface->renderToImage(0, size);
    freeRetired();
    return image;
}

QImage DataVisSurfaceScene::renderImage(const QSize &size, bool transparent)
{
    if (size.isEmpty())
        return QImage();
    Q3DTheme *theme = surface->activeTheme();
    if (!transparent || !theme)
        return draw(size);
    // The library fills its window opaque. Drawn once on black and once on white, each pixel
    // shows how much of the window comes through it (its alpha is what does not) and, on black,
    // its own colour already weighted by that alpha: a translucent surface keeps its alpha, the
    // bare window comes out clear.
    const QColor window = theme->windowColor();
    theme->setWindowColor(Qt::black);
    const QImage onBlack = draw(size).convertToFormat(QImage::Format_ARGB32);
    theme->setWindowColor(Qt::white);
    const QImage onWhite = draw(size).convertToFormat(QImage::Format_ARGB32);
    theme->setWindowColor(window);
    if (onBlack.isNull() || onWhite.isNull() || onBlack.size() != onWhite.size())
        return QImage();
    QImage image(onBlack.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto *black = reinterpret_cast<const QRgb *>(onBlack.constScanLine(y));
        const auto *white = reinterpret_cast<const QRgb *>(onWhite.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb b = black[x], w = white[x];
            const int through = (qRed(w) - qRed(b) + qGreen(w) - qGreen(b) + qBlue(w) - qBlue(b) + 1) / 3;
            const int alpha = std::clamp(255 - through, std::max({qRed(b), qGreen(b), qBlue(b)}), 255);
            out[x] = qRgba(qRed(b), qGreen(b), qBlue(b), alpha);
        }
    }
    return image;
}
