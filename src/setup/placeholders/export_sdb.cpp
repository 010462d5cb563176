/*
 * Shows a placeholder note and keeps the batch pointer for data_source().
 */
#include "export_sdb.h"

#include "placeholder_note.h"

export_sdb::export_sdb(QWidget *parent) : QWidget(parent)
{
    setup_placeholder::fill(this, QStringLiteral("SDB export"));
}

void export_sdb::setup_dataSource(sbatch *batch) { source = batch; }
