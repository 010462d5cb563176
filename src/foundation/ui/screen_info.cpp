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
    const int y = scrGeometry.height() / 3 - own.height() / 2;
    // On a screen smaller than the helper the formula goes negative: keep the title
    // bar reachable.
    return QPoint(qMax(x, scrGeometry.left()), qMax(y, scrGeometry.top()));
}

QRect screen_sizes::inside(QRect frame, QRect available)
{
    const QSize size = frame.size().boundedTo(available.size());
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

void screen_info::fit_on_screen(QWidget *w)
{
    if (!w)
        return;
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect client = w->geometry();
    const QRect frame = w->frameGeometry();
    const QMargins border = w->isVisible() ? QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                                      frame.right() - client.right(), frame.bottom() - client.bottom())
                                           : QMargins(8, 32, 8, 8);
    // A window's pos is that of its frame.
    const QRect fitted = screen_sizes::inside(QRect(w->pos(), client.size().grownBy(border)), screen->availableGeometry());
    const QSize size = fitted.size().shrunkBy(border);
    if (size != client.size())
        w->resize(size);
    if (fitted.topLeft() != w->pos())
        w->move(fitted.topLeft());
}

QWidget *screen_info::scrolled_form(QWidget *window)
{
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
