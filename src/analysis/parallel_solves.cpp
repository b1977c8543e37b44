/*
 * Shares the indices of a loop of solves among threads through one atomic counter. Each thread
 * works on its own SolverState, and the caller's thread takes part as worker 0. After the join the
 * tallies are summed, an error is rethrown, and otherwise the solver fields of the last index are
 * handed back.
 */
#include "analysis/parallel_solves.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velt {

namespace {

std::atomic<int> configuredThreads{0};

}  // namespace

void setAnalysisThreads(int threads) { configuredThreads.store(std::max(0, threads)); }

int analysisThreads()
{
    const int configured = configuredThreads.load();
    if (configured > 0)
        return configured;
    // hardware_concurrency may return 0 when the number of cores is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void forEachSolve(int count, SolverState& state, const FeedbackSpan& span,
                  const std::function<void(int i, SolverState& state)>& body)
{
    if (count <= 0)
        return;
    const int threads = std::min(analysisThreads(), count);
    std::atomic<int> next{0};
    int done = 0;
    std::mutex progressMutex;
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    std::vector<SolverState> states(static_cast<std::size_t>(threads));
    SolverState last;  // the solver fields after the last index

    auto work = [&](int t) {
        SolverState& own = states[static_cast<std::size_t>(t)];
        for (;;) {
            // Each index goes to exactly one thread, so bodies may write to separate slots by
            // index without a lock.
            const int i = next.fetch_add(1);
            if (i >= count || failed.load())
                return;
            try {
                span.poll();
                body(i, own);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!failed.exchange(true))
                    error = std::current_exception();
                return;
            }
            // One thread alone gets this index, and last is read only after the join, so it needs
            // no mutex.
            if (i == count - 1) {
                last = own;
            }
            // Under the lock, so that the shares are reported in order.
            std::lock_guard<std::mutex> lock(progressMutex);
            span.progress(static_cast<double>(++done) / count);
        }
    };
    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        pool.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work, t);
        work(0);
        for (std::thread& th : pool)
            th.join();
    }
    // Tallies are added before the rethrow, so the solves of a failed run still count.
    for (const SolverState& s : states)
        state.counts += s.counts;
    if (error)
        std::rethrow_exception(error);
    // If the last solve left no solution, the caller keeps its own solver fields.
    if (last.solved) {
        const SolveCounts counts = state.counts;
        state = last;
        state.counts = counts;
    }
}

}  // namespace velt
