/*
 * Shows the note and remembers the batch, ignoring the other arguments of set_simType.
 */
#include "setup.h"

#include "placeholder_page.h"

setup::setup(QWidget *parent) : QWidget(parent)
{
    placeholder::fill(this, QStringLiteral("Speciation set-up"));
}

void setup::set_simType(simulation_type, jsdbfile_mgr *, dbreader *, sbatch *b) { batch = b; }
