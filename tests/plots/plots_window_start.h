#pragma once
// The plots window as a user reaches it, for the picture programs: the update check pointed
// nowhere before the main window is made, then the main window shown and its Plots button
// clicked.

#include "plots/plots_driver.h"
#include "shell/mainwindow.h"
#include "widget_support.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace plots_window {

// Before the main window is made: no update or news request leaves the machine.
inline void point_updates_nowhere()
{
    QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
    QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
}

// The plots window opened from the main window, or null when a window did not show.
inline plots_driver *open_from_main(QApplication &app, MainWindow &main)
{
    screenshot::prepare(app);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return nullptr;
    child<QPushButton>(&main, "pushButton_Plots")->click();
    auto *w = main.findChild<plots_driver *>();
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

} // namespace plots_window
