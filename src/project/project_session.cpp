/*
 * Derives each new session by copying the current one and replacing parts in the copy only, so
 * holders of the old session see no change.
 */
#include "project_session.h"

project_session::ptr project_session::empty() { return std::make_shared<const project_session>(); }

project_session::ptr project_session::with_batch(std::shared_ptr<sbatch> next) const
{
    auto s = std::make_shared<project_session>(*this);
    s->batch_ = std::move(next);
    return s;
}

project_session::ptr project_session::with_project(std::shared_ptr<sbatch> next,
                                                   std::shared_ptr<jsdbfile_mgr> manager) const
{
    auto s = std::make_shared<project_session>(*this);
    s->batch_ = std::move(next);
    s->manager_ = std::move(manager);
    return s;
}

project_session::ptr project_session::with_reader(std::shared_ptr<dbreader> next) const
{
    auto s = std::make_shared<project_session>(*this);
    s->reader_ = std::move(next);
    // Later with_batch or with_project copies carry this pointer along, so the reader's batch
    // outlives its replacement in batch_.
    s->readerBatch_ = batch_;
    return s;
}
