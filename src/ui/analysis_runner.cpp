/*
 * Runs an analysis on a worker thread against a private copy of the section and hands the outcome
 * back on the UI thread. start() fills an AnalysisTask, which the thread's function and the runner
 * share, and the work changes only that task. When the thread finishes, a queued call to
 * threadEnded() unlocks the section, copies the fiber state back if the run completed, and reports
 * to the caller. shutdown() ends a run without any of that reporting.
 */
#include "ui/analysis_runner.h"

#include <QThread>

#include <new>

namespace velt {

bool copyFiberState(SectionModel& to, const SectionModel& from)
{
    // Compared in full before the first write, so a refused copy leaves `to` as it was.
    if (to.MESH_SOURCE != from.MESH_SOURCE || to.NFIB() != from.NFIB() || to.NCFIB() != from.NCFIB())
        return false;
    // Both fiber arrays are numbered from 1.
    for (int i = 1; i <= to.NFIB(); ++i) {
        to.FIBS[i].EPS = from.FIBS[i].EPS;
        to.FIBS[i].STRESS = from.FIBS[i].STRESS;
    }
    for (int i = 1; i <= to.NCFIB(); ++i)
        to.CFIBS[i].EPS = from.CFIBS[i].EPS;
    return true;
}

AnalysisRunner::AnalysisRunner(Workspace& workspace, std::function<void(bool)> lockSection, QObject* parent)
    : QObject(parent), workspace_(workspace), lockSection_(std::move(lockSection))
{
}

AnalysisRunner::~AnalysisRunner() { shutdown(); }

bool AnalysisRunner::start(QObject* owner, Work work, Finished finished)
{
    if (running())
        return false;
    auto task = std::make_shared<AnalysisTask>();
    task->model = workspace_.model;
    task->results = workspace_.results;
    // Progress comes from whichever worker finished a piece; only a larger
    // share is passed on, once, to the UI thread.
    const std::uint64_t serial = ++serial_;
    // The callback is stored inside the task, so it takes a raw pointer; a shared_ptr here would
    // make the task keep itself alive.
    task->feedback.onProgress = [this, t = task.get(), serial](int percent) {
        int seen = t->percent.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen`. With 40 stored, a worker bringing 42 that loses to one
        // storing 45 sees 45 and leaves without a signal.
        while (percent > seen)
            if (t->percent.compare_exchange_weak(seen, percent, std::memory_order_relaxed)) {
                QMetaObject::invokeMethod(
                    this,
                    [this, serial, percent] {
                        // Runs later on the UI thread, when the run may have ended or another may
                        // have started.
                        if (running() && serial == serial_)
                            emit progressed(percent);
                    },
                    Qt::QueuedConnection);
                break;
            }
    };

    task_ = task;
    owner_ = owner;
    finished_ = std::move(finished);
    thread_ = QThread::create([task, work = std::move(work)] {
        // An exception leaving the thread's function would end the program, so each one becomes an
        // outcome.
        try {
            work(*task);
        } catch (const AnalysisCancelled&) {
            task->outcome = AnalysisTask::Outcome::Cancelled;
        } catch (const std::bad_alloc&) {
            task->outcome = AnalysisTask::Outcome::Failed;
            task->error = "There is not enough memory for this analysis.";
        } catch (const std::exception& e) {
            task->outcome = AnalysisTask::Outcome::Failed;
            task->error = e.what();
        } catch (...) {
            task->outcome = AnalysisTask::Outcome::Failed;
            task->error = "The analysis failed for an unknown reason.";
        }
    });
    connect(thread_, &QThread::finished, this, &AnalysisRunner::threadEnded, Qt::QueuedConnection);
    if (lockSection_)
        lockSection_(true);
    emit runningChanged(true);
    thread_->start();
    return true;
}

void AnalysisRunner::cancel()
{
    if (task_)
        task_->feedback.cancel();
}

void AnalysisRunner::shutdown()
{
    if (!thread_)
        return;
    task_->feedback.cancel();
    // A threadEnded() call already queued can still arrive; it returns at once because thread_ is
    // null by then.
    thread_->disconnect(this);
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    task_.reset();
    finished_ = nullptr;
}

void AnalysisRunner::threadEnded()
{
    if (!thread_)
        return;
    // finished is emitted from the thread while it is still winding up, so wait for its real end
    // before deleting it.
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    // The members are emptied before anyone is told, so running() is already false and `finished`
    // may start the next run.
    const std::shared_ptr<AnalysisTask> task = std::move(task_);
    const Finished finished = std::move(finished_);
    finished_ = nullptr;
    // A stop asked for counts even when the work got to its end first: the
    // one who asked (or closed the window) expects nothing to change.
    if (task->outcome == AnalysisTask::Outcome::Done && task->feedback.cancelled())
        task->outcome = AnalysisTask::Outcome::Cancelled;
    if (lockSection_)
        lockSection_(false);
    if (task->outcome == AnalysisTask::Outcome::Done)
        copyFiberState(workspace_.model, task->model);
    emit runningChanged(false);
    if (finished)
        finished(*task);
}

}  // namespace velt
