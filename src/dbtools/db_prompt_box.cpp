#include "db_prompt_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace {
void place(QMessageBox &box)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    const int x = settings.value(QStringLiteral("x")).toInt();
    const int y = settings.value(QStringLiteral("y")).toInt();
    settings.endGroup();
    box.move(x + 150, y + 150);
}
} // namespace

void db_prompt_box::inform(const QString &text)
{
    QMessageBox box;
    place(box);
    box.setText(text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool db_prompt_box::confirm(const QString &text)
{
    QMessageBox box;
    place(box);
    box.setText(text);
    box.addButton(QMessageBox::Cancel);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
    box.exec();
    return box.clickedButton() == ok;
}

void db_prompt_box::busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void db_prompt_box::install_default()
{
    static db_prompt_box box;
    db_prompt::install(&box);
}
