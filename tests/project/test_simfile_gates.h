#pragma once
// Gates of the project page that answer every dialog from a script and record what was
// asked, so that no test waits for a click.

#include "simfile_gates.h"

#include <QDialog>
#include <QStringList>

#include <functional>

struct page_gates : simfile_gates
{
    QStringList openAnswers;  // answers of the open-file dialogs, in turn; then cancel
    QStringList saveAnswers;  // answers of the save-file dialogs, in turn; then cancel
    QStringList openStarts;   // where each open-file dialog started
    QStringList saveStarts;
    QStringList notices;      // "title|text" of the boxes without icon
    QStringList criticals;    // "title|text" of the critical boxes
    // Plays a modal dialog in place of the user; default: reject.
    std::function<int(QDialog *)> onDialog = [](QDialog *d) { d->reject(); return d->result(); };
    // Plays the database manager; default: cancelled.
    std::function<bool()> onManager = [] { return false; };
    int parsers = 0;
    int quits = 0;

    page_gates() { simfile_gates::install(this); }
    ~page_gates() override { simfile_gates::install(nullptr); }

    QString open_file(QWidget *, const QString &, const QString &start, const QString &) override
    {
        openStarts << start;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString save_file(QWidget *, const QString &, const QString &start, const QString &) override
    {
        saveStarts << start;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void notice(const QString &title, const QString &text, const QPoint &) override
    {
        notices << title + "|" + text;
    }
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        criticals << title + "|" + text;
    }
    int run_dialog(QDialog *dialog) override { return onDialog(dialog); }
    bool run_database_manager(QWidget *) override { return onManager(); }
    void show_database_parser(QWidget *) override { ++parsers; }
    void quit() override { ++quits; }
};
