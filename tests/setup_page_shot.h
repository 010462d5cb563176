#pragma once
// Shared by the screenshot programs that start on the set-up page: the shipped swmaj
// example on a page inside a scroll area, as the main window shows it, and Run pressed.

#include "setup/water_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

struct setup_page_shot
{
    const QString example = QStringLiteral("swmaj-seawater.jsdb");
    setup_fixture::project project; // outlives the page that area owns
    QScrollArea area;
    setup *page = nullptr;

    // False when the cmp database or the example is missing.
    bool available() const
    {
        return QFile::exists(setup_fixture::cmp_path()) && QFile::exists(water_fixture::example_path(example));
    }

    // Shows the example on a new page, on its Water Composition tab; false when it does not open.
    bool open()
    {
        project = setup_fixture::open_project(water_fixture::example_document(example), example);
        if (!project.reader)
            return false;
        page = new setup(nullptr);
        area.setWidgetResizable(false);
        area.setWidget(page);
        area.resize(1028, 1028);
        area.show();
        setup_fixture::show_on(*page, project);
        page->findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
        return true;
    }

    // The page up for a program called with argc arguments: 0, or the program's exit code
    // (2 without an output path or the files, 3 when the example does not open).
    int start(int argc)
    {
        if (argc < 2 || !available())
            return 2;
        return open() ? 0 : 3;
    }

    // Presses Run; the status line's text, also printed for the log.
    QString run()
    {
        QTest::mouseClick(page->findChild<QPushButton *>("pushButton_run"), Qt::LeftButton);
        const QString status = page->findChild<QLineEdit *>("lineEdit_spcnStat")->text();
        std::printf("status \"%s\"\n", qPrintable(status));
        return status;
    }
};
