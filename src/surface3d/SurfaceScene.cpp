/*
 * Picks the scene a renderer draws with: an installed factory comes first, then a
 * DataVisSurfaceScene if the OpenGL probe passed, else null.
 */
#include "SurfaceScene.h"

#include "DataVisSurfaceScene.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace {

// Built on first use, so a setFactory() call made during static initialisation still finds it
// ready.
SurfaceScene::Factory &installedFactory()
{
    static SurfaceScene::Factory factory;
    return factory;
}

bool probeOpenGL()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.isEmpty() || platform == QLatin1String("offscreen") ||
        platform == QLatin1String("minimal")) {
        qDebug() << "SS: no 3-D graph on the platform" << platform;
        return false;
    }
    QOpenGLContext context;
    if (!context.create()) {
        qDebug() << "SS: ## no OpenGL context: no 3-D graph";
        return false;
    }
    QOffscreenSurface surface;
    // The surface takes the format the context really got, because makeCurrent() needs the two to
    // be compatible.
    surface.setFormat(context.format());
    surface.create();
    const bool ok = surface.isValid() && context.makeCurrent(&surface);
    if (ok)
        context.doneCurrent();
    else
        qDebug() << "SS: ## OpenGL context cannot be made current: no 3-D graph";
    return ok;
}

} // namespace

SurfaceScene::~SurfaceScene() = default;

std::unique_ptr<SurfaceScene> SurfaceScene::create(QWidget *parent)
{
    if (installedFactory())
        return installedFactory()(parent);
    if (!openGLAvailable())
        return nullptr;
    return std::make_unique<DataVisSurfaceScene>(parent);
}

void SurfaceScene::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

bool SurfaceScene::openGLAvailable()
{
    // The first answer stays for the whole process, a failure too: asked while the platform name
    // is still empty, it remains false.
    static const bool available = probeOpenGL();
    return available;
}
