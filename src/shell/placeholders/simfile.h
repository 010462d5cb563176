/*
 * Passes a batch through the page unchanged, from update_batch to retrieve_sbatch, without taking
 * ownership of it. No project data is held, so the other two retrieve methods return null.
 */
#pragma once
// Stand-in for the project page until the project-file subsystem provides it.

#include "global.h"

#include <QString>
#include <QWidget>

class dbreader;
class jsdbfile_mgr;
class sbatch;

class simfile : public QWidget
{
    Q_OBJECT

public:
    explicit simfile(QWidget *parent = nullptr);

    void set_simType(simulation_type type);
    // Callers have to test for null here and in retrieve_dbdata.
    jsdbfile_mgr *retrieve_jsdb() { return nullptr; }
    dbreader *retrieve_dbdata() { return nullptr; }
    sbatch *retrieve_sbatch() { return batch; }
    void update_batch(sbatch *b) { batch = b; }
    void adjustForCurrentFile(const QString &path) { currentFile = path; }

public slots:
    void settings_ui_update() {}
    // A slot in spite of its name: it can be connected to, and does nothing.
    void signal_update_simfile() {}

signals:
    void signal_simfile_save();
    void signal_simfile_close();
    void signal_simfile_setup();
    void signal_docAbout_open();
    void signal_docAbout_close();
    void signal_docUserGuide_open();
    void signal_docUserGuide_close();
    void signal_docPlotsGuide_open();
    void signal_docPlotsGuide_close();

private:
    sbatch *batch = nullptr;
    QString currentFile;
};
