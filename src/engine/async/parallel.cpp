/*
 * Shares a loop's indexes out in batches among the calling thread and a few lasting workers.
 * `ParallelFor` puts a `Loop` on its stack, `Workers::Run` offers it, and each thread claims
 * batches from an atomic counter until none are left. The caller works too, and returns only after
 * every worker that joined has left the loop.
 */
#include "engine/async/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr unsigned MostThreads = 4;

/// One loop, from which any thread may take batches.
struct Loop {
    void Work() {
        // Each `fetch_add` claims one batch for one thread. With a count of 10 and batches of 4
        // these are 0 to 3, 4 to 7 and 8 to 9; a claim at 12 ends the work.
        for (std::size_t first = next.fetch_add(batchSize); first < count; first = next.fetch_add(batchSize)) {
            try {
                for (std::size_t index = first; index < std::min(first + batchSize, count); ++index) body(index);
            } catch (...) {
                // Only the first thread to fail writes `failure`, so the exception pointer needs
                // no lock.
                if (!hasFailed.exchange(true)) failure = std::current_exception();
            }
        }
    }

    std::size_t count;
    std::size_t batchSize;
    const std::function<void(std::size_t)>& body;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> hasFailed{false};
    std::exception_ptr failure{};
};

/// Threads that help with one loop at a time. The caller never waits for a worker that has not joined in yet.
class Workers {
public:
    Workers() {
        // The total includes the caller, so at most three threads are started. An unknown core
        // count is reported as 0 and becomes 1, which means no workers.
        const unsigned total = std::clamp(std::thread::hardware_concurrency(), 1U, MostThreads);
        while (threads.size() + 1 < total) threads.emplace_back([this](std::stop_token stop) { Help(stop); });
    }

    void Run(Loop& loop) {
        // A loop started inside another, or from a second thread while one runs, is done by its
        // caller alone. Waiting for the workers from inside a body could block forever.
        if (isTaken.exchange(true)) return loop.Work();
        std::unique_lock lock(mutex);
        offered = &loop;
        lock.unlock();
        hasOffer.notify_all();
        loop.Work();
        lock.lock();
        // Withdrawn under the lock before the wait, so that no worker can still join a loop that
        // is about to leave the caller's stack.
        offered = nullptr;
        hasFinished.wait(lock, [this] { return helping == 0; });
        isTaken = false;
    }

private:
    void Help(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        while (hasOffer.wait(lock, stop, [this] { return offered != nullptr; })) {
            Loop& loop = *offered;
            ++helping;
            lock.unlock();
            loop.Work();
            lock.lock();
            // No batches are left to claim by now; an offer left standing would wake this worker
            // for the same loop again.
            offered = nullptr;
            if (--helping == 0) hasFinished.notify_one();
        }
    }

    std::atomic<bool> isTaken = false;
    std::mutex mutex;
    std::condition_variable_any hasOffer;
    std::condition_variable hasFinished;
    Loop* offered = nullptr;
    int helping = 0;
    // Declared last, so it is destroyed first: the threads are stopped and joined while the mutex
    // and conditions still exist.
    std::vector<std::jthread> threads;
};

}  // namespace

void ParallelFor(std::size_t count, std::size_t batchSize, const std::function<void(std::size_t)>& body) {
    Loop loop{count, std::max<std::size_t>(batchSize, 1), body};
    if (count <= loop.batchSize) {
        loop.Work();
    } else {
        static Workers workers;
        workers.Run(loop);
    }
    if (loop.failure) std::rethrow_exception(loop.failure);
}

float ParallelSum(std::size_t count, std::size_t batchSize, const std::function<float(std::size_t)>& body) {
    batchSize = std::max<std::size_t>(batchSize, 1);
    // One sum per batch, with room for a partial last one: 10 indexes in batches of 4 need 10 / 4
    // + 1 = 3. A batch belongs to one thread, so no two threads write the same sum, and adding
    // them in batch order makes the result repeatable.
    std::vector<double> sums(count / batchSize + 1);
    ParallelFor(count, batchSize, [&](std::size_t index) { sums[index / batchSize] += body(index); });
    return static_cast<float>(std::accumulate(sums.begin(), sums.end(), 0.0));
}

}  // namespace engine
