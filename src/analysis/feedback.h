#pragma once
// What a long analysis reports while it runs and how it is stopped: the
// caller (a window's worker, the batch program) hands one of these in; the
// analysis polls it once per solve. Nothing here knows about the windows.

#include <atomic>
#include <functional>

#include "model/errors.h"

namespace velt {

// Thrown out of an analysis that was asked to stop; its results are left as
// they were.
class AnalysisCancelled : public VeltError {
public:
    AnalysisCancelled() : VeltError("The analysis was cancelled.") {}
};

class AnalysisFeedback {
public:
    // Called with the share of the work done, 0 … 100, from whichever
    // thread finished a piece of it; it must be safe to call from any thread.
    std::function<void(int percent)> onProgress;

    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Throws AnalysisCancelled when a stop was asked for.
    void poll() const
    {
        if (cancelled())
            throw AnalysisCancelled();
    }
    void progress(int percent) const
    {
        if (onProgress)
            onProgress(percent);
    }

private:
    std::atomic<bool> cancelled_{false};
};

// The share of an analysis's progress one step of it covers: a curve run
// as the third of six reports 33 … 50 %.
struct FeedbackSpan {
    const AnalysisFeedback* feedback = nullptr;
    double from = 0, to = 100;

    FeedbackSpan() = default;
    FeedbackSpan(const AnalysisFeedback* f) : feedback(f) {}  // NOLINT: the whole run
    FeedbackSpan(const AnalysisFeedback* f, double a, double b) : feedback(f), from(a), to(b) {}

    // Part i of n equal parts of this span.
    FeedbackSpan part(int i, int n) const
    {
        const double w = (to - from) / n;
        return {feedback, from + i * w, from + (i + 1) * w};
    }
    void poll() const
    {
        if (feedback)
            feedback->poll();
    }
    // `fraction` (0 … 1) of this span done.
    void progress(double fraction) const
    {
        if (feedback)
            feedback->progress(static_cast<int>(from + fraction * (to - from) + 0.5));
    }
};

}  // namespace velt
