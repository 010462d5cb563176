/*
 * Shows a placeholder note with a Close button, ignoring batch and reader.
 */
#include "setup_add_element.h"

#include "placeholder_note.h"

setup_add_element::setup_add_element(sbatch *, dbreader *, QWidget *parent) : QDialog(parent)
{
    setup_placeholder::fill(this, QStringLiteral("Elements browser"));
}
