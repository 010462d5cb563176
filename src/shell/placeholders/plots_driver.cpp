/*
 * Sets the note on a central widget, since a main window's own layout cannot take it.
 */
#include "plots_driver.h"

#include "placeholder_page.h"

plots_driver::plots_driver(QWidget *parent) : QMainWindow(parent)
{
    auto *centre = new QWidget(this);
    placeholder::fill(centre, QStringLiteral("Plots utility"));
    setCentralWidget(centre);
    setWindowTitle(QStringLiteral("Plots Utility"));
    resize(600, 400);
}
