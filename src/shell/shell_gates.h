#pragma once
// The shell's modal questions and its way out, behind one seam: the program shows real boxes,
// tests install their own answers so that nothing waits for a click.

#include <QPoint>
#include <QString>

class QDialog;
class QUrl;
class QWidget;

class shell_gates
{
public:
    virtual ~shell_gates() = default;

    // Runs a dialog modally (agreement, installer, database tools) and returns its result code.
    virtual int run_dialog(QDialog *dialog);
    // The "Tovu Terminating" notice after the agreement was declined.
    virtual void notice_terminating();
    // A question with the buttons "YES" and "NO", placed at pos; true for "YES".
    virtual bool ask_yes_no(const QString &text, const QPoint &pos);
    // A warning with an empty title and one OK button.
    virtual void warn(QWidget *parent, const QString &text);
    // The notice of a published later version; true when the user chose "Download".
    virtual bool offer_update(QWidget *parent, const QString &version, const QString &releaseDate);
    // Hands an address to the default browser.
    virtual void open_url(const QUrl &url);
    // Ends the application's event loop.
    virtual void quit();

    // The gates in force: the installed ones, else the real boxes.
    static shell_gates &current();
    // Installs gates (not owned); nullptr goes back to the real boxes.
    static void install(shell_gates *gates);
};
