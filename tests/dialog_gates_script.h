#pragma once
// A dialog_gates double for tests: every box and dialog is answered from a script and recorded,
// so no test waits for a click. Construct one in a test; it installs itself for its lifetime.

#include "foundation/ui/dialog_gates.h"

#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include <functional>

struct dialog_gates_script : dialog_gates
{
    struct shown
    {
        icon kind;
        QString title;
        QString text;
        QString informative;
        QStringList buttons;
        std::optional<QPoint> pos;
    };

    QList<shown> boxes;           // every message box, in order
    QList<int> answers;           // button index for each box, in turn; then default_answer
    int default_answer = 0;
    QStringList openAnswers;      // open-file (and folder) answers, in turn; then cancel
    QList<QStringList> openManyAnswers;
    QStringList saveAnswers;      // save-file answers, in turn; then cancel
    QStringList textAnswers;      // get_text answers, in turn; then cancel
    QList<QColor> colorAnswers;   // get_color answers, in turn; then cancel
    QStringList fileStarts;       // start folder of every file dialog
    QStringList dialogs;          // class names of the dialogs run
    QList<QUrl> opened;           // addresses handed to the browser
    int quits = 0;
    // Plays a modal dialog in place of the user; default: reject.
    std::function<int(QDialog *)> onDialog = [](QDialog *d) { d->reject(); return d->result(); };

    dialog_gates_script() { dialog_gates::install(this); }
    ~dialog_gates_script() override { dialog_gates::install(nullptr); }
    dialog_gates_script(const dialog_gates_script &) = delete;
    dialog_gates_script &operator=(const dialog_gates_script &) = delete;

    int message(const message_box &box) override
    {
        boxes.append({box.kind, box.title, box.text, box.informative, box.buttons, box.pos});
        return answers.isEmpty() ? default_answer : answers.takeFirst();
    }
    QString open_file(QWidget *, const QString &, const QString &start, const QString &) override
    {
        fileStarts << start;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QStringList open_files(QWidget *, const QString &, const QString &start, const QString &) override
    {
        fileStarts << start;
        return openManyAnswers.isEmpty() ? QStringList() : openManyAnswers.takeFirst();
    }
    QString save_file(QWidget *, const QString &, const QString &start, const QString &) override
    {
        fileStarts << start;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString existing_directory(QWidget *, const QString &, const QString &start) override
    {
        fileStarts << start;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    std::optional<QString> get_text(QWidget *, const QString &, const QString &, const QString &) override
    {
        if (textAnswers.isEmpty())
            return std::nullopt;
        return textAnswers.takeFirst();
    }
    QColor get_color(QWidget *, const QColor &, const QString &) override
    {
        return colorAnswers.isEmpty() ? QColor() : colorAnswers.takeFirst();
    }
    int run_dialog(QDialog *dialog) override
    {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        return onDialog(dialog);
    }
    void open_url(const QUrl &url) override { opened << url; }
    void quit() override { ++quits; }

    // Texts of the boxes shown, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const shown &b : boxes)
            out << b.text;
        return out;
    }

    // Clicks the named buttons of a dialog in order, then reports its result.
    static std::function<int(QDialog *)> clicks(QStringList names)
    {
        return [names](QDialog *d) {
            for (const QString &name : names)
                if (auto *b = d->findChild<QPushButton *>(name))
                    b->click();
            return d->result();
        };
    }
};
