/*
 * Carries the current batch through the page: set_simType stores the pointer and retrieve_sbatch
 * hands the same one back. The page does not delete the batch, so its owner must keep it alive
 * meanwhile.
 */
#pragma once
// Stand-in for the speciation set-up page until its subsystem provides it.

#include "global.h"

#include <QWidget>

class dbreader;
class jsdbfile_mgr;
class sbatch;

class setup : public QWidget
{
    Q_OBJECT

public:
    explicit setup(QWidget *parent = nullptr);

    void set_simType(simulation_type type, jsdbfile_mgr *mgr, dbreader *reader, sbatch *b);
    void settings_read() {}
    void setup_system() {}
    // Null until set_simType has been given a batch.
    sbatch *retrieve_sbatch() { return batch; }

signals:
    void signal_setup_save();
    void signal_setup_close();
    void signal_plots();
    void signal_docAbout_open();
    void signal_docAbout_close();
    void signal_docUserGuide_open();
    void signal_docUserGuide_close();
    void signal_docPlotsGuide_open();
    void signal_docPlotsGuide_close();

private:
    sbatch *batch = nullptr;
};
