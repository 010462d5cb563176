/*
 * Fills a plain widget with the shared note under its title.
 */
#include "doc_about.h"

#include "placeholder_page.h"

doc_about::doc_about(QWidget *parent) : QWidget(parent)
{
    placeholder::fill(this, QStringLiteral("About Tovu"));
    resize(500, 300);
}
