/*
 * Puts the shared unavailable note on a dialog of fixed starting size.
 */
#include "dbparse_driver.h"

#include "placeholder_page.h"

dbparse_driver::dbparse_driver(QWidget *parent) : QDialog(parent)
{
    placeholder::fill(this, QStringLiteral("Database parser"));
    resize(500, 300);
}
