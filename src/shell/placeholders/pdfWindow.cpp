/*
 * Shows the note on a separate central widget, because a main window already has its own layout,
 * and turns an opened address into a window title only.
 */
#include "pdfWindow.h"

#include "placeholder_page.h"

#include "dialog_gates.h"

pdfWindow::pdfWindow(QMainWindow *parent) : QMainWindow(parent)
{
    auto *centre = new QWidget(this);
    placeholder::fill(centre, QStringLiteral("Guide viewer"));
    setCentralWidget(centre);
    resize(600, 400);
}

void pdfWindow::open(const QUrl &url) { setWindowTitle(url.fileName()); }

void pdfWindow::on_actionQuit_triggered() { dialog_gates::current().quit(); }
