/*
 * Shows a placeholder note with a Close button, ignoring batch and reader.
 */
#include "setup_add_gas.h"

#include "placeholder_note.h"

setup_add_gas::setup_add_gas(sbatch *, dbreader *, QWidget *parent) : QDialog(parent)
{
    setup_placeholder::fill(this, QStringLiteral("Gases browser"));
}
