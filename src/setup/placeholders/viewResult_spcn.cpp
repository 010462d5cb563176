/*
 * Shows a placeholder note and keeps just the index from update_ui_result, ignoring the batch.
 */
#include "viewResult_spcn.h"

#include "placeholder_note.h"

viewResult_spcn::viewResult_spcn(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Result Viewer"));
    setup_placeholder::fill(this, QStringLiteral("Result viewer"));
}

void viewResult_spcn::update_ui_result(sbatch *, int water) { index = water; }
