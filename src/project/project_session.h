#pragma once
// The live project: the batch of the configuration, the project-file manager that read its
// file and the database reader that loaded its database.
//
// A session never changes once made. The project page makes a new one whenever it replaces a
// part, so whoever holds a session (the page, and the set-up page through the main window)
// keeps its three parts alive and consistent until it lets go; the last holder frees them.
// Parts that stay are shared with the session before. The reader points at the control set of
// the batch it loaded for, so a session also keeps that batch while it keeps the reader.

#include <memory>

class dbreader;
class jsdbfile_mgr;
class sbatch;

class project_session
{
public:
    using ptr = std::shared_ptr<const project_session>;

    // A session without parts.
    static ptr empty();

    // The same session with a new batch (a new configuration, or a batch handed back).
    ptr with_batch(std::shared_ptr<sbatch> next) const;
    // The same session with a new batch and manager (a project opened or created).
    ptr with_project(std::shared_ptr<sbatch> next, std::shared_ptr<jsdbfile_mgr> manager) const;
    // The same session with a new reader, made for the session's batch.
    ptr with_reader(std::shared_ptr<dbreader> next) const;

    sbatch *batch() const { return batch_.get(); }
    jsdbfile_mgr *manager() const { return manager_.get(); }
    dbreader *reader() const { return reader_.get(); }

private:
    std::shared_ptr<sbatch> batch_;
    std::shared_ptr<jsdbfile_mgr> manager_;
    std::shared_ptr<dbreader> reader_;
    // The batch the reader was made for, whose control set the reader points at.
    std::shared_ptr<sbatch> readerBatch_;
};
