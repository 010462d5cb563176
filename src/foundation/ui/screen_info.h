#pragma once
// Screen sizes of the main window, its pages and the result viewer, the standard
// position of a window, and a description of the platform. Measures the primary
// screen once, when constructed; never shown.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class screen_info;
}
QT_END_NAMESPACE

// The sizes as a pure function of a screen, so they can be checked without one.
struct screen_sizes
{
    QSize scrSize90;     // 90% of the screen size, truncated
    QRect scrGeometry;   // the screen geometry

    static screen_sizes from_screen(QSize size, QRect geometry);

    int window_main_width() const;
    int window_main_height() const;
    int setup_height() const;
    int result_height() const;

    // Where a window at current goes: left alone when x and y are both at least 10,
    // otherwise centred by the helper's own size, but never above or left of the screen.
    QPoint standard_position(QPoint current, QSize own) const;

    // A window's frame (title bar and border included) kept inside the available area of
    // a screen: no larger than the area, and moved no more than it must.
    static QRect inside(QRect frame, QRect available);
};

class screen_info : public QWidget
{
    Q_OBJECT

public:
    explicit screen_info(QWidget *parent = nullptr);
    ~screen_info() override;

    QSize scrSize90;       // 90% of the primary screen's size
    QRect scrGeometry;     // primary screen geometry
    QSize scrSize;         // width and height of scrGeometry
    QString kernelType;
    QString kernelVersion;
    QString cpuArchitecture;
    QString productType;
    QString productVersion;
    QString productName;
    QString hostName;

    int window_main_width();
    int window_main_height();
    int login_width() { return 580; }
    int login_height() { return 680; }
    int mainMenu_width() { return 700; }
    int mainMenu_height() { return 540; }
    int simfile_width() { return 800; }
    int simfile_height() { return 540; }
    int setup_width() { return 1028; }
    int setup_height();
    int result_width() { return 780; }
    int result_height();

    // Moves w to the standard position unless it already lies away from the top-left corner.
    void scrPosition_center(QWidget *w);
    // Room kept for a title bar and a border while a window's decoration is not known yet.
    static constexpr QMargins unknownFrame{8, 32, 8, 8};
    // The decoration around the window's client area; unknownFrame until it has one.
    static QMargins frame_of(const QWidget &window);
    // The available area (the screen less its panels) of the screen the window is on.
    static QRect available_of(const QWidget &window);
    // Moves the window, and shrinks it where it must, so that its frame lies inside the
    // available area of its screen; a minimum size larger than the screen gives way to it.
    static void fit_on_screen(QWidget *w);
    // For a fixed form larger than some screens: a widget for the form inside a frameless
    // scroll area that fills window. The caller builds its form on the returned widget,
    // then connects its slots by name on window.
    static QWidget *scrolled_form(QWidget *window);
    // Writes the platform description to the debug output.
    void platformInfo();
    void generalInfo() {}

private:
    screen_sizes sizes() const;

    Ui::screen_info *ui;
};
