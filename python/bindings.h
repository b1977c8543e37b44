#pragma once
// What the binding files of the Python module share: the section object, the
// way long analyses run without the interpreter lock, and numpy helpers.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "model/section_model.h"

namespace velt::python {

namespace py = pybind11;

// A result the solver could not compute (NotComputedError).
class NotComputed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A section used while an analysis runs on it (RuntimeError).
class SectionBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A section as Python holds it: the model, the results of its last load
// check (for the states of its combinations) and what its last mesh or
// import had to say. `busy` is set while an analysis runs on it without the
// interpreter lock, so that another Python thread cannot change it meanwhile.
struct Section {
    SectionModel model = FormCreate();
    AnalysisResults checked;
    std::vector<std::string> notes;
    bool busy = false;
};

// Marks a section busy for its lifetime; throws RuntimeError when it already
// is. Taken with the interpreter lock held, which orders it.
class Busy {
public:
    explicit Busy(Section& s);
    ~Busy() { section_.busy = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Section& section_;
};

// The section, for reading; throws RuntimeError while an analysis runs on
// it (which may be writing its mesh or results).
const Section& idle(const Section& s);

// Meshes the section as the batch program does when it is not meshed or its
// mesh is out of date: the section's mesh size and grades, the warnings of
// Check Section and of the mesh into `notes`.
void ensureMeshed(Section& s);

// Runs `work` on a thread of its own while the calling thread waits without
// the interpreter lock, taking it every few milliseconds to let Python run
// its signal handlers: a KeyboardInterrupt cancels the analysis (through the
// feedback `work` is given) and is raised here once the analysis has
// stopped. Exceptions of `work` are raised here as they were thrown.
void runWithoutLock(const std::function<void(const AnalysisFeedback*)>& work);

// Numpy arrays copied from the core's 1-based (or 0-based) vectors.
py::array_t<double> doubles(const std::vector<double>& v, std::size_t first = 1);
// The values where `ok` is set, NaN elsewhere: a point that was not computed
// has no number.
py::array_t<double> computed(const std::vector<double>& v, const std::vector<char>& ok, std::size_t first = 1);
py::array_t<bool> flags(const std::vector<char>& ok, std::size_t first = 1);
// Planes as rows (strain at the reference point, gradient along X, gradient
// along Y; 1/m), NaN rows where `ok` is not set.
py::array_t<double> planes(const std::vector<Vec3>& v, const std::vector<char>& ok, std::size_t first = 1);

// Replaces the section's load combinations with the rows P, MX, MY of
// `table` (kN, kNm, P compression negative).
void setLoads(Section& s, const py::array_t<double, py::array::c_style | py::array::forcecast>& table,
              const std::optional<std::vector<std::string>>& names);

// The number as a text the core's readers take back unchanged.
std::string numberText(double v);

void bindModel(py::module_& m);
void bindBuilders(py::module_& m);
void bindIo(py::module_& m);
void bindAnalysis(py::module_& m);
void bindState(py::module_& m);

}  // namespace velt::python
