#pragma once
// Independent solves of one analysis spread over the processor's cores. Every
// solve starts afresh from the section and its own load, so each result is
// the same whichever thread computes it, and the curves come out identical to
// a run on one core.

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "analysis/solver_state.h"

namespace velt {

// Runs task(i, state) for i = 0 … n − 1, lowest indices first, each thread on
// a solver state of its own. Afterwards `state` holds what task `keep` left
// in its state (the solve a one-core run would have ended with). When tasks
// throw, the exception of the lowest index is rethrown after all have ended
// and `state` is left unchanged.
template <class Task>
void runSolves(int n, SolverState& state, int keep, Task&& task)
{
    if (n <= 0)
        return;
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, n);
    std::atomic<int> next{0};
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
    SolverState kept = state;
    auto work = [&] {
        SolverState local = state;
        for (int i = next++; i < n; i = next++) {
            try {
                task(i, local);
            } catch (...) {
                errors[static_cast<std::size_t>(i)] = std::current_exception();
            }
            if (i == keep)
                kept = local;
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(workers - 1));
        for (int w = 1; w < workers; ++w)
            helpers.emplace_back(work);
        work();
    }  // the helpers join here
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
    state = kept;
}

}  // namespace velt
