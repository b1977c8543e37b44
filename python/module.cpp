// The module velt_section: its errors, the way analyses run beside the
// interpreter, and the numpy helpers the binding files share.

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/section_state.h"
#include "bindings.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/section_check.h"

namespace velt::python {

Busy::Busy(Section& s) : section_(s)
{
    idle(s);
    s.busy = true;
}

const Section& idle(const Section& s)
{
    if (s.busy)
        throw SectionBusy("the section is in use by an analysis running in another thread");
    return s;
}

void ensureMeshed(Section& s)
{
    if (meshIsCurrent(s.model))
        return;
    std::vector<std::string> problems = checkSection(s.model);
    MeshResult r = meshSection(s.model, Format("%g", {s.model.MESH_SIZE}), s.model.MESH_GRADES);
    problems.insert(problems.end(), r.warnings.begin(), r.warnings.end());
    s.notes = std::move(problems);
}

namespace {

// A thread that runs analyses, kept for the next one when it is done: an
// analysis started from a thread made for it ran its parallel solves at
// two thirds of the speed (BM_CheckMember1000FromAThread against
// ...FromOneKeptThread). The workers live as long as the process, so none
// is ever destroyed while it waits.
class Worker {
public:
    Worker()
    {
        std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return static_cast<bool>(job_); });
                std::function<void()> job = std::move(job_);
                job_ = nullptr;
                lock.unlock();
                job();
                lock.lock();
            }
        }).detach();
    }
    void run(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
        }
        wake_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
};

// The workers not running an analysis; a new one is made where every worker
// is busy (analyses called from several Python threads at once).
struct Workers {
    std::mutex lock;
    std::vector<Worker*> idle;

    static Workers& all()
    {
        static Workers* workers = new Workers;
        return *workers;
    }
    Worker* take()
    {
        std::lock_guard<std::mutex> hold(lock);
        if (idle.empty())
            return new Worker;
        Worker* w = idle.back();
        idle.pop_back();
        return w;
    }
    void giveBack(Worker* w)
    {
        std::lock_guard<std::mutex> hold(lock);
        idle.push_back(w);
    }
};

}  // namespace

void runWithoutLock(const std::function<void(const AnalysisFeedback*)>& work)
{
    AnalysisFeedback feedback;
    std::exception_ptr error;
    bool interrupted = false;
    {
        py::gil_scoped_release release;
        // The promise lives with the job, which may still be returning on
        // the worker when this side has seen it set.
        auto finished = std::make_shared<std::promise<void>>();
        std::future<void> done = finished->get_future();
        Worker* worker = Workers::all().take();
        worker->run([&, finished] {
            try {
                work(&feedback);
            } catch (...) {
                error = std::current_exception();
            }
            finished->set_value();
        });
        // Python runs signal handlers only on the main thread and only where
        // the interpreter is entered; a handler that raises (SIGINT's) stops
        // the analysis at its next solve.
        while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            py::gil_scoped_acquire acquire;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                feedback.cancel();
                break;
            }
        }
        done.wait();
        Workers::all().giveBack(worker);
    }
    if (interrupted)
        throw py::error_already_set();
    if (error)
        std::rethrow_exception(error);
}

py::array_t<double> doubles(const std::vector<double>& v, std::size_t first)
{
    const std::size_t n = v.size() > first ? v.size() - first : 0;
    py::array_t<double> a(static_cast<py::ssize_t>(n));
    std::copy(v.begin() + static_cast<std::ptrdiff_t>(v.size() - n), v.end(), a.mutable_data());
    return a;
}

py::array_t<double> computed(const std::vector<double>& v, const std::vector<char>& ok, std::size_t first)
{
    py::array_t<double> a = doubles(v, first);
    double* p = a.mutable_data();
    for (py::ssize_t i = 0; i < a.size(); ++i)
        if (!AnalysisResults::pointOk(ok, static_cast<int>(first + static_cast<std::size_t>(i))))
            p[i] = std::numeric_limits<double>::quiet_NaN();
    return a;
}

py::array_t<bool> flags(const std::vector<char>& ok, std::size_t first)
{
    const std::size_t n = ok.size() > first ? ok.size() - first : 0;
    py::array_t<bool> a(static_cast<py::ssize_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        a.mutable_data()[i] = ok[first + i] != 0;
    return a;
}

py::array_t<double> planes(const std::vector<Vec3>& v, const std::vector<char>& ok, std::size_t first)
{
    const std::size_t n = v.size() > first ? v.size() - first : 0;
    py::array_t<double> a({static_cast<py::ssize_t>(n), py::ssize_t{3}});
    auto r = a.mutable_unchecked<2>();
    for (std::size_t i = 0; i < n; ++i) {
        const bool valid = AnalysisResults::pointOk(ok, static_cast<int>(first + i));
        const std::array<double, 3> c = curvaturesOf(v[first + i]);
        for (py::ssize_t k = 0; k < 3; ++k)
            r(static_cast<py::ssize_t>(i), k) =
                valid ? c[static_cast<std::size_t>(k)] : std::numeric_limits<double>::quiet_NaN();
    }
    return a;
}

std::string numberText(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace velt::python

PYBIND11_MODULE(velt_section, m)
{
    using namespace velt::python;
    m.doc() = "VELT Section's fiber-method engine: build, read and mesh concrete, steel and composite sections, "
              "and compute their P-M curves, Mx-My contours, moment-curvature curves, P-M-M surfaces, the load "
              "fractions of load combinations and the state at a load. Lengths in mm, areas in mm2, forces in "
              "kN, moments in kNm, curvatures and strain gradients in 1/m, stresses in N/mm2 (MPa). The moment "
              "angle of a curve is taken as MX = M sin(angle), MY = M cos(angle).";
    m.attr("__version__") = VELT_VERSION;
    // Translators are tried last registered first: the narrower errors after
    // the wider.
    static py::exception<velt::VeltError> inputError(m, "InputError", PyExc_ValueError);
    inputError.doc() = "An input the program refuses (a value, a section, a load), with the program's message.";
    static py::exception<velt::FileError> fileError(m, "FileError", PyExc_OSError);
    fileError.doc() = "A file that cannot be read or written, or whose content is malformed.";
    static py::exception<NotComputed> notComputed(m, "NotComputedError", PyExc_RuntimeError);
    notComputed.doc() = "A result the solver could not compute: there is no number to give.";
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const velt::FileError& e) {
            fileError(e.what());
        } catch (const velt::VeltError& e) {
            inputError(e.what());
        } catch (const NotComputed& e) {
            notComputed(e.what());
        } catch (const SectionBusy& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
        }
    });
    bindModel(m);
    bindBuilders(m);
    bindIo(m);
    bindAnalysis(m);
    bindState(m);
}
