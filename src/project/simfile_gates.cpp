/*
 * Puts Qt's blocking dialogs and the application's exit behind virtual methods, reached through
 * current(). That call returns the object last given to install(), or a built-in one that forwards
 * to Qt. The two database tools have no dialog here: they write a debug line, and
 * run_database_manager() answers false as if nothing had been chosen.
 */
#include "simfile_gates.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// Not owned: an installed object must live until install() is called again with another one or
// with nullptr.
simfile_gates *installed = nullptr;
} // namespace

simfile_gates &simfile_gates::current()
{
    // Created on the first call and kept until the program ends, so references to it stay valid.
    static simfile_gates real;
    return installed ? *installed : real;
}

void simfile_gates::install(simfile_gates *gates) { installed = gates; }

QString simfile_gates::open_file(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString simfile_gates::save_file(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

void simfile_gates::notice(const QString &title, const QString &text, const QPoint &pos)
{
    QMessageBox box;
    box.setWindowTitle(title);
    // Paths in the text are the user's: never let them render as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.move(pos);
    box.exec();
}

void simfile_gates::critical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

int simfile_gates::run_dialog(QDialog *dialog) { return dialog->exec(); }

bool simfile_gates::run_database_manager(QWidget *)
{
    // The database tools are a library of their own that this build does not hold yet.
    qDebug() << "SF: ## database manager not available in this build";
    return false;
}

void simfile_gates::show_database_parser(QWidget *)
{
    qDebug() << "SF: ## database parser not available in this build";
}

void simfile_gates::quit() { QCoreApplication::quit(); }
