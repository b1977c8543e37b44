#pragma once
// Independent solves (the points of a curve, the directions of a contour,
// the combinations of a check) spread over the processor's cores. Every solve
// starts afresh from its own inputs, so each result is the same bits whichever
// thread computes it and however many there are.

#include <functional>

#include "analysis/feedback.h"
#include "analysis/solver_state.h"

namespace velt {

// Worker threads the analyses use; 0 (the default) means one per core.
void setAnalysisThreads(int threads);
int analysisThreads();

// Runs body(i, state) for i = 0 … count − 1 on up to analysisThreads()
// threads, each with a solver state of its own. Afterwards `state` holds the
// solve tallies of all of them added to its own, and the solver fields (plane,
// forces, convergence) of the solve of the last index, as if the solves had
// run one after another. `span` is polled before each item (a cancellation
// stops every thread at its next item) and told the share of items done
// after each. The first exception thrown by a body stops the other threads at
// their next item and is rethrown here.
void forEachSolve(int count, SolverState& state, const FeedbackSpan& span,
                  const std::function<void(int i, SolverState& state)>& body);

}  // namespace velt
