/*
 * Logs the refused save and reports 1 without touching the batch.
 */
#include "jsdbfile_mgr.h"

#include <QDebug>

int jsdbfile_mgr::jsdbfile_json_save(sbatch *)
{
    qDebug() << "JM: ##### project files are not available in this build; nothing written";
    return 1;
}
