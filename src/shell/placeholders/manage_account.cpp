/*
 * Builds a dialog that holds nothing but the shared note.
 */
#include "manage_account.h"

#include "placeholder_page.h"

manage_account::manage_account(QWidget *parent) : QDialog(parent)
{
    placeholder::fill(this, QStringLiteral("Account settings"));
    resize(500, 300);
}
