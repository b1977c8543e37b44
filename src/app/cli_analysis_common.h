#pragma once
// What the analysis commands and the image command share: reading their
// options, loading and meshing the section, running an analysis so that its
// errors name the file, and reporting what could not be computed.

#include <iostream>
#include <string>

#include "analysis/load_check.h"
#include "analysis/mphi_curve.h"
#include "analysis/solver_state.h"
#include "app/cli_common.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt::cli {

// A step count given by the option `name`: not an integer, or outside the
// range `check` accepts, is bad usage.
int stepsOption(const Args& args, const std::string& name, int fallback, void (*check)(int));

// The step counts' options, one name for each count in every command; the
// older --steps is their alias where a command has one count.
OptionSpec pmStepsOption(bool withAlias);
OptionSpec mmStepsOption(bool withAlias);
OptionSpec mphiStepsOption();

// The moment-curvature inputs of --axis, --negative, --axial, --max-strain
// and --mphi-steps (the window's defaults where not given).
MphiInput mphiOptions(const Args& args);

// The solver minimums of --min-p, --min-mx and --min-my.
CheckMinimums checkMinimumsOptions(const Args& args);

// The section file `path` loaded and meshed as the mesh options say; the
// mesh warnings go to stderr.
SectionModel meshedSection(const std::string& path, const Args& args);

// Solves that found no limit state, said on stderr: their points carry no
// numbers.
void reportUnconverged(const std::string& path, const SolveCounts& counts);

// Runs an analysis step: its errors name the section file, and the solves
// that found no limit state are reported.
template <class Run>
void analyse(const std::string& path, const SolverState& state, Run&& run)
{
    try {
        run();
    } catch (const VeltError& e) {
        throw VeltError(path + ": " + e.what());
    }
    reportUnconverged(path, state.counts);
}

// Imports the load file `path` into the model as Import does and, when it
// holds combinations, says on stderr how it was read (units, columns) and any
// doubt about its values. Errors name the file.
void importLoads(SectionModel& m, const std::string& path);

// Check Member on the model's combinations (those of --loads when given)
// with the options' minimums; the failed combinations and the critical one
// are reported on stderr, a failed one noted as not computed. Returns what the check found. Throws VeltError
// naming the load file when it holds no combination, and the section file
// when it has none and no --loads is given.
CheckResult checkCombinations(SectionModel& m, const std::string& path, const Args& args);

}  // namespace velt::cli
