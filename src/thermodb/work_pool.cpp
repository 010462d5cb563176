// Worker threads shared by the loads.

#include "work_pool.h"

#include <system_error>

// Shares the indices of one loop at a time between the calling thread and the workers. run
// publishes the task, its count and a new generation under lock and wakes the workers; they and
// the caller then draw indices from next until it reaches count. The caller waits on done until
// busy is back to zero, because current points at its own argument and must not outlive the call.
work_pool::work_pool(int threads)
{
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back([this] { serve(); });
        } catch (const std::system_error &) {
            break; // the threads started do the work
        }
    }
}

work_pool::~work_pool()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread &w : workers)
        w.join();
}

void work_pool::take_tasks(const std::function<void(int)> &task, int n)
{
    for (;;) {
        int i;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (next >= n)
                return;
            i = next++;
        }
        task(i);
    }
}

void work_pool::serve()
{
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int)> *task;
        int n;
        {
            std::unique_lock<std::mutex> guard(lock);
            // Comparing generations catches a run published before this wait began: seen 0 against
            // generation 1 goes straight on.
            wake.wait(guard, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
            // Woken after the run had ended: nothing left to take.
            if (!current)
                continue;
            task = current;
            n = count;
            // Counted in the same hold of lock that read current, so run cannot find busy at zero
            // and return in between.
            ++busy;
        }
        take_tasks(*task, n);
        {
            std::lock_guard<std::mutex> guard(lock);
            --busy;
        }
        done.notify_all();
    }
}

void work_pool::run(int n, const std::function<void(int)> &task)
{
    if (n <= 0)
        return;
    if (workers.empty() || n == 1) {
        for (int i = 0; i < n; ++i)
            task(i);
        return;
    }
    std::lock_guard<std::mutex> mine(turn);
    {
        std::lock_guard<std::mutex> guard(lock);
        current = &task;
        count = n;
        next = 0;
        ++generation;
    }
    wake.notify_all();
    take_tasks(task, n);
    // Every index is taken; wait for the workers still running theirs.
    std::unique_lock<std::mutex> guard(lock);
    done.wait(guard, [&] { return busy == 0 && next >= count; });
    current = nullptr;
}
