/*
 * Turns measurements of the primary screen into window sizes and positions, and moves or shrinks
 * windows so that they fit. The constructor stores the measurements in public fields; the size
 * methods pack them into a screen_sizes on each call and leave the arithmetic to it, which needs
 * no screen. The static helpers work without an instance: fit_on_screen takes the area from
 * available_of and the decoration from frame_of, then has screen_sizes::inside place the whole
 * frame.
 */
#include "screen_info.h"
#include "ui_screen_info.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QScrollArea>
#include <QSysInfo>
#include <QVBoxLayout>

screen_sizes screen_sizes::from_screen(QSize size, QRect geometry)
{
    screen_sizes s;
    s.scrSize90 = QSize(int(size.width() * 0.9), int(size.height() * 0.9));
    s.scrGeometry = geometry;
    return s;
}

int screen_sizes::window_main_width() const
{
    return qMin(scrSize90.width(), scrGeometry.width());
}

int screen_sizes::window_main_height() const
{
    return qMin(scrSize90.height(), scrGeometry.height());
}

int screen_sizes::setup_height() const
{
    const int h90 = scrSize90.height();
    // A screen 1080 high has h90 = 972 and gives 922; one 1200 high has h90 = 1080 and gives the
    // full 1028.
    return h90 < 1028 ? h90 - 50 : 1028;
}

int screen_sizes::result_height() const
{
    const int h90 = scrSize90.height();
    return h90 < 900 ? h90 - 50 : 900;
}

QPoint screen_sizes::standard_position(QPoint current, QSize own) const
{
    if (current.x() >= 10 && current.y() >= 10)
        return current;
    const int x = scrGeometry.width() / 2 - own.width() / 2;
    // A third of the height, not half, puts the window above the middle: a screen 1080 high and a
    // helper 480 high give 360 - 240 = 120.
    const int y = scrGeometry.height() / 3 - own.height() / 2;
    // On a screen smaller than the helper the formula goes negative: keep the title
    // bar reachable.
    return QPoint(qMax(x, scrGeometry.left()), qMax(y, scrGeometry.top()));
}

QRect screen_sizes::inside(QRect frame, QRect available)
{
    const QSize size = frame.size().boundedTo(available.size());
    // The size is cut first, so the upper limit cannot fall below the lower one. The far edge is
    // x() + width() because QRect::right() is one less.
    const int x = qBound(available.left(), frame.x(), available.x() + available.width() - size.width());
    const int y = qBound(available.top(), frame.y(), available.y() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

screen_info::screen_info(QWidget *parent) : QWidget(parent), ui(new Ui::screen_info)
{
    ui->setupUi(this);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    scrGeometry = screen ? screen->geometry() : QRect();
    scrSize90 = screen_sizes::from_screen(size, scrGeometry).scrSize90;
    kernelType = QSysInfo::kernelType();
    kernelVersion = QSysInfo::kernelVersion();
    cpuArchitecture = QSysInfo::currentCpuArchitecture();
    productType = QSysInfo::productType();
    productVersion = QSysInfo::productVersion();
    productName = QSysInfo::prettyProductName();
    hostName = QSysInfo::machineHostName();
    scrSize = scrGeometry.size();
}

screen_info::~screen_info()
{
    // The Ui object is not a QObject, so Qt's parent ownership does not free it.
    delete ui;
}

screen_sizes screen_info::sizes() const
{
    screen_sizes s;
    s.scrSize90 = scrSize90;
    s.scrGeometry = scrGeometry;
    return s;
}

int screen_info::window_main_width() { return sizes().window_main_width(); }
int screen_info::window_main_height() { return sizes().window_main_height(); }
int screen_info::setup_height() { return sizes().setup_height(); }
int screen_info::result_height() { return sizes().result_height(); }

void screen_info::scrPosition_center(QWidget *w)
{
    if (!w)
        return;
    const QPoint to = sizes().standard_position(w->pos(), size());
    if (to != w->pos())
        w->move(to);
}

QMargins screen_info::frame_of(const QWidget &window)
{
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // The margins are all zero before the window is decorated, and also for a frameless window,
    // which then gets the reserve too.
    return frame.isNull() ? unknownFrame : frame;
}

QRect screen_info::available_of(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void screen_info::fit_on_screen(QWidget *w)
{
    if (!w)
        return;
    const QRect available = available_of(*w);
    if (available.isEmpty())
        return;
    const QMargins frame = frame_of(*w);
    const QSize room = available.marginsRemoved(frame).size();
    // The minimum goes down first, because Qt would otherwise enlarge the geometry set below back
    // to it.
    if (w->minimumWidth() > room.width() || w->minimumHeight() > room.height())
        w->setMinimumSize(w->minimumSize().boundedTo(room));
    // With an area of 1366 x 728 at 0,0 and margins 8, 32, 8, 8, a client area of 1400 x 700 at
    // 0,0 has a frame of 1416 x 740 at -8,-32; it is cut to 1366 x 728 at 0,0, which leaves a
    // client area of 1350 x 688 at 8,32.
    const QRect fitted = screen_sizes::inside(w->geometry().marginsAdded(frame), available).marginsRemoved(frame);
    if (fitted != w->geometry())
        w->setGeometry(fitted);
}

QWidget *screen_info::scrolled_form(QWidget *window)
{
    // The form has no parent until setWidget hands it to the scroll area, which window owns.
    // window must not have a layout yet, since Qt does not replace an existing one.
    auto *form = new QWidget;
    auto *area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(form);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return form;
}

void screen_info::platformInfo()
{
    qDebug() << " -----  OS DETAILS  -----";
    qDebug() << "          kernel type [ " << kernelType << " ]";
    qDebug() << "       kernel version [ " << kernelVersion << " ]";
    qDebug() << "  OS CPU architecture [ " << cpuArchitecture << " ]";
    qDebug() << "         product type [ " << productType << " ]";
    qDebug() << "      product version [ " << productVersion << " ]";
    qDebug() << "         product name [ " << productName << " ]";
    qDebug() << "            host name [ " << hostName << " ]";
    qDebug() << " ------------------------";
}
