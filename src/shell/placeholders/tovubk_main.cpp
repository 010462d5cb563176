/*
 * Gives the page its note and leaves its size alone.
 */
#include "tovubk_main.h"

#include "placeholder_page.h"

tovubk_main::tovubk_main(QWidget *parent) : QWidget(parent)
{
    placeholder::fill(this, QStringLiteral("Simulator launcher"));
}
