/*
 * Message boxes and a wait cursor stand behind the prompt interface; each box is placed from the
 * stored parser position, read afresh at every call.
 */
#include "db_prompt_box.h"

#include "foundation/ui/dialog_gates.h"

#include <QApplication>
#include <QSettings>

namespace {
// Beside the Data Parser, wherever it was last.
QPoint beside_parser()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    const int x = settings.value(QStringLiteral("x")).toInt();
    const int y = settings.value(QStringLiteral("y")).toInt();
    settings.endGroup();
    // Without stored values both numbers are 0 and the box goes to (150, 150).
    return QPoint(x + 150, y + 150);
}
} // namespace

void db_prompt_box::inform(const QString &text)
{
    dialog_gates::current().choose(text, {QStringLiteral("OK")}, beside_parser());
}

bool db_prompt_box::confirm(const QString &text)
{
    // Only answer 0, the position of OK in the list, counts as consent.
    return dialog_gates::current().choose(text, {QStringLiteral("OK"), QStringLiteral("Cancel")}, beside_parser()) == 0;
}

void db_prompt_box::busy(bool on)
{
    // Override cursors stack, so each busy(true) needs its own busy(false).
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void db_prompt_box::install_default()
{
    // Static, so the address handed over stays valid after this call.
    static db_prompt_box box;
    db_prompt::install(&box);
}
