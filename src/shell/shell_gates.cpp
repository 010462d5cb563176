/*
 * Routes the shell's modal questions, address opening and quitting through one replaceable object.
 * Callers ask current() for it and call its virtual methods; the implementations here open real
 * message boxes and block until they are answered. Questions are judged by which button was
 * clicked, so closing a box otherwise counts as the negative answer.
 */
#include "shell_gates.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {
// Not owned: it must be reset through install(nullptr) before the installed object is destroyed,
// or current() would return a dead reference.
shell_gates *installed = nullptr;
} // namespace

shell_gates &shell_gates::current()
{
    // Built on the first call to current(), and kept for use again after an installed object is
    // withdrawn.
    static shell_gates real;
    return installed ? *installed : real;
}

void shell_gates::install(shell_gates *gates) { installed = gates; }

int shell_gates::run_dialog(QDialog *dialog) { return dialog->exec(); }

void shell_gates::notice_terminating()
{
    QMessageBox box;
    box.setText(QStringLiteral("Tovu Terminating"));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool shell_gates::ask_yes_no(const QString &text, const QPoint &pos)
{
    QMessageBox box;
    box.setText(text);
    QPushButton *yes = box.addButton(QStringLiteral("YES"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("NO"), QMessageBox::ActionRole);
    box.move(pos);
    box.exec();
    // The buttons are custom ones, so the clicked button is compared and not the value exec
    // returns. Any end other than YES gives false.
    return box.clickedButton() == yes;
}

void shell_gates::warn(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok);
}

bool shell_gates::offer_update(QWidget *parent, const QString &version, const QString &releaseDate)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Tovu Update Available"));
    // Both texts come from the network: never let them render as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("Tovu version %1 is available.").arg(version));
    box.setInformativeText(QStringLiteral("<p>%1</p>")
                               .arg(QStringLiteral("Release date: %1").arg(releaseDate).toHtmlEscaped()));
    box.setIcon(QMessageBox::Information);
    QPushButton *download = box.addButton(QStringLiteral("Download"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.exec();
    // Escape acts as "Later", the button with the reject role, so only an explicit click on
    // "Download" gives true.
    return box.clickedButton() == download;
}

void shell_gates::open_url(const QUrl &url) { QDesktopServices::openUrl(url); }

void shell_gates::quit() { QCoreApplication::quit(); }
