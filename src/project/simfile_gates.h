#pragma once
// The project page's file dialogs, message boxes, modal runs and its way out, behind one
// seam: the program shows the real dialogs, tests install their own answers so that
// nothing waits for a click.

#include <QPoint>
#include <QString>

class QDialog;
class QWidget;

class simfile_gates
{
public:
    virtual ~simfile_gates() = default;

    // An open-file dialog; the chosen path, or empty when cancelled.
    virtual QString open_file(QWidget *parent, const QString &caption, const QString &start,
                              const QString &filter);
    // A save-file dialog; the chosen path, or empty when cancelled.
    virtual QString save_file(QWidget *parent, const QString &caption, const QString &start,
                              const QString &filter);
    // A box without icon and one "OK" button, placed at pos (screen coordinates).
    virtual void notice(const QString &title, const QString &text, const QPoint &pos);
    // A critical box with one OK button.
    virtual void critical(QWidget *parent, const QString &title, const QString &text);
    // Runs a dialog modally and returns its result code.
    virtual int run_dialog(QDialog *dialog);
    // The database manager: runs it modally; true when the user confirmed a choice.
    // Without the database tools in the build it reports that and returns false.
    virtual bool run_database_manager(QWidget *parent);
    // The database parser, shown without blocking the page.
    virtual void show_database_parser(QWidget *parent);
    // Ends the application's event loop.
    virtual void quit();

    // The gates in force: the installed ones, else the real dialogs.
    static simfile_gates &current();
    // Installs gates (not owned); nullptr goes back to the real dialogs.
    static void install(simfile_gates *gates);
};
