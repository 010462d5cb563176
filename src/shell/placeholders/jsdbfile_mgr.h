#pragma once
// Stand-in for the project-file manager until the project-file subsystem provides it.

class sbatch;

class jsdbfile_mgr
{
public:
    // Writes the batch to its project file; here always the status 1 (nothing written).
    static int jsdbfile_json_save(sbatch *batch);
};
