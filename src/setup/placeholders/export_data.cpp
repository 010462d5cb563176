/*
 * Shows a placeholder note and remembers the water's index, ignoring the batch.
 */
#include "export_data.h"

#include "placeholder_note.h"

export_data::export_data(QWidget *parent) : QDialog(parent)
{
    setup_placeholder::fill(this, QStringLiteral("Data export"));
}

void export_data::setup_water(sbatch *, int water) { index = water; }
