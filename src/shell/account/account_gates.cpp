/*
 * Picks who answers the account's questions: a set of gates installed by pointer, or a built-in
 * one that shows a message box and passes quitting on to the shell's gates.
 */
#include "account_gates.h"

#include "shell_gates.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
account_gates *installed = nullptr;
} // namespace

account_gates &account_gates::current()
{
    static account_gates real;
    return installed ? *installed : real;
}

void account_gates::install(account_gates *gates) { installed = gates; }

bool account_gates::confirm(const QString &text, const QString &accept, const QString &reject,
                            std::optional<QPoint> pos)
{
    QMessageBox box;
    // The text may carry a typed user name: never let it render as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton *yes = box.addButton(accept, QMessageBox::ActionRole);
    box.addButton(reject, QMessageBox::ActionRole);
    if (pos)
        box.move(*pos);
    box.exec();
    // Both buttons share one role, so the answer is told by comparing the button itself.
    return box.clickedButton() == yes;
}

void account_gates::quit() { shell_gates::current().quit(); }
