#pragma once
// Runs one analysis at a time on a worker thread, over a copy of the section
// taken when it starts, so that the windows keep painting and answering
// while it solves. The section is locked for as long as a run goes; results
// reach the workspace only from the UI thread, only when the run completed.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/solver_state.h"
#include "ui/workspace.h"

class QThread;

namespace velt {

// What one run works on and leaves behind. The worker touches only this.
struct AnalysisTask {
    enum class Outcome { Done, Cancelled, Failed };

    SectionModel model;  // the section as the run started, fibers included
    AnalysisResults results;  // the workspace's results as the run started
    SolverState state;
    AnalysisFeedback feedback;
    Outcome outcome = Outcome::Done;
    std::string error;  // why a failed run failed
    std::atomic<int> percent{0};
};

// The fiber strains and stresses of the run's last solve, into `to`, when
// `to` still holds the very fibers the run worked on; false otherwise.
bool copyFiberState(SectionModel& to, const SectionModel& from);

class AnalysisRunner : public QObject {
    Q_OBJECT
public:
    // Runs on the worker: fills task.results (and task.model's fiber state).
    using Work = std::function<void(AnalysisTask&)>;
    // Runs on the UI thread when the run has ended, whatever the outcome,
    // after the section was unlocked and, for a completed run, the fiber
    // state was copied back.
    using Finished = std::function<void(AnalysisTask&)>;

    // `lockSection` is called with true when a run starts and false when it
    // ends.
    AnalysisRunner(Workspace& workspace, std::function<void(bool)> lockSection, QObject* parent = nullptr);
    ~AnalysisRunner() override;

    bool running() const { return thread_ != nullptr; }
    // The object that started the current run (null when none runs).
    const QObject* owner() const { return running() ? owner_.data() : nullptr; }

    // Copies the workspace's section and results and starts `work` on them.
    // Refused (false) while another run goes.
    bool start(QObject* owner, Work work, Finished finished);
    // Asks the current run to stop; it ends soon after as cancelled.
    void cancel();
    // Stops the current run and waits for its thread, without reporting;
    // for the end of the program.
    void shutdown();

signals:
    void runningChanged(bool running);
    // The share of the current run done, 0 … 100.
    void progressed(int percent);

private:
    void threadEnded();

    Workspace& workspace_;
    std::function<void(bool)> lockSection_;
    QThread* thread_ = nullptr;
    QPointer<QObject> owner_;
    std::uint64_t serial_ = 0;  // numbers the runs, so late progress of an ended one is dropped
    std::shared_ptr<AnalysisTask> task_;
    Finished finished_;
};

}  // namespace velt
