#pragma once
// A few worker threads, and the loops that share work out to them. Starting a thread costs
// far more than most of the loader's loops, so the same threads serve every parallel step
// of every load.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class work_pool
{
public:
    // The calling thread and up to threads - 1 workers; fewer when the system has no more.
    explicit work_pool(int threads);
    ~work_pool();
    work_pool(const work_pool &) = delete;
    work_pool &operator=(const work_pool &) = delete;

    // Threads that take part in run, the caller included.
    int size() const { return int(workers.size()) + 1; }
    // Calls task(i) once for each i in [0, n), spread over the threads, and returns when
    // all calls have returned. A task must not throw, nor call run. Runs from several
    // threads take turns.
    void run(int n, const std::function<void(int)> &task);

private:
    void serve();
    // Takes indices of the current run until none is left.
    void take_tasks(const std::function<void(int)> &task, int n);

    std::vector<std::thread> workers;
    std::mutex turn;
    std::mutex lock;
    std::condition_variable wake, done;
    const std::function<void(int)> *current = nullptr;
    int count = 0;
    int next = 0;
    int busy = 0;
    unsigned generation = 0;
    bool stopping = false;
};

// Runs work(begin, end) over [0, n) in contiguous chunks, a few for each thread of the
// pool, so that a thread the system holds up leaves its next chunks to the others; fewer
// than 64 items are not worth waking the threads for. The chunks must not write anything
// another chunk reads or writes.
template <class Work>
void parallel_chunks(work_pool &pool, std::ptrdiff_t n, Work work)
{
    const std::ptrdiff_t chunks = std::clamp<std::ptrdiff_t>(n / 32, 1, 4 * std::ptrdiff_t(pool.size()));
    const std::ptrdiff_t size = (n + chunks - 1) / std::max<std::ptrdiff_t>(chunks, 1);
    pool.run(int(chunks), [&](int c) {
        const std::ptrdiff_t begin = c * size, end = std::min(n, begin + size);
        if (begin < end)
            work(begin, end);
    });
}
