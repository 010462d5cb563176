#pragma once
// Gates that answer every modal question from a script and record what was asked.

#include "shell_gates.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include <functional>

struct scripted_gates : shell_gates
{
    // Plays a dialog in place of the user; returns its result code. Default: reject.
    std::function<int(QDialog *)> onDialog = [](QDialog *d) { d->reject(); return d->result(); };
    bool answerYes = false;      // answer to the database question
    bool answerDownload = false; // answer to the update notice

    QStringList dialogs;   // class names of the dialogs run
    int terminating = 0;   // "Tovu Terminating" notices
    QStringList questions; // database questions asked
    QStringList warnings;  // warnings shown
    QStringList offers;    // versions offered for download
    QList<QUrl> opened;    // addresses handed to the browser
    int quits = 0;

    scripted_gates() { shell_gates::install(this); }
    ~scripted_gates() override { shell_gates::install(nullptr); }

    int run_dialog(QDialog *dialog) override
    {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        return onDialog(dialog);
    }
    void notice_terminating() override { ++terminating; }
    bool ask_yes_no(const QString &text, const QPoint &) override
    {
        questions << text;
        return answerYes;
    }
    void warn(QWidget *, const QString &text) override { warnings << text; }
    bool offer_update(QWidget *, const QString &version, const QString &) override
    {
        offers << version;
        return answerDownload;
    }
    void open_url(const QUrl &url) override { opened << url; }
    void quit() override { ++quits; }

    // Clicks the named buttons of a dialog in order, then reports its result.
    static std::function<int(QDialog *)> clicks(QStringList buttons)
    {
        return [buttons](QDialog *d) {
            for (const QString &name : buttons)
                if (auto *b = d->findChild<QPushButton *>(name))
                    b->click();
            return d->result();
        };
    }
};
