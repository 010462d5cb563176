/*
 * Copies the batch's list of water pointers, then shows a placeholder note.
 */
#include "water_manager.h"

#include "placeholder_note.h"
#include "sbatch.h"

water_manager::water_manager(sbatch *batch, QWidget *parent) : QDialog(parent)
{
    // A null batch leaves the list empty.
    if (batch)
        waters = batch->sdata->waters;
    setup_placeholder::fill(this, QStringLiteral("Water manager"));
}
