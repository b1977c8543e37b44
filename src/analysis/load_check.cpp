/*
 * Solves the load fraction of every combination of a section and picks the governing one. The
 * solves read the model and write only to local vectors, one slot per combination. Once all have
 * ended, a plain loop copies the slots into the model's forces, so a cancelled check leaves those
 * forces as they were. The critical combination is chosen last, from the stored fractions.
 */
#include "analysis/load_check.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/load_fraction_solver.h"
#include "analysis/parallel_solves.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

CheckMinimums checkMinimums(std::string_view pMinText, std::string_view mxMinText, std::string_view myMinText)
{
    CheckMinimums m;
    m.K_P = StrToFloat(pMinText);
    m.K_MX = StrToFloat(mxMinText);
    m.K_MY = StrToFloat(myMinText);
    return m;
}

std::vector<std::string> CheckResult::messages() const
{
    std::vector<std::string> out;
    out.reserve(failures.size());
    for (const CheckFailure& f : failures)
        out.push_back("case Error:" + std::to_string(f.index));
    return out;
}

CheckResult checkMember(SectionModel& model, SolverState& state, const CheckMinimums& minimums,
                        const AnalysisFeedback* feedback)
{
    CheckResult result;
    const int n = model.NFORCE();
    if (n == 0)
        throw AnalysisError("There are no load combinations to check: import a load file first.");
    // Taken before the first solve, so that the subtraction at the end leaves what this check
    // added.
    const SolveCounts before = state.counts;

    // A section that cannot be packed (no fibers) fails every combination
    // for the same reason.
    std::shared_ptr<const FiberSection> fibers;
    std::string packError;
    try {
        fibers = packedFibers(model);
    } catch (const AnalysisError& e) {
        packError = e.what();
    }
    const SectionType type = sectionTypeOf(model);

    // Element 0 is unused, to match the 1-based FORCES. Every slot starts as failed, so a solve
    // that throws or does not converge needs to set only its reason.
    std::vector<double> fractions(static_cast<std::size_t>(n) + 1, FAILED_LOAD_FRACTION);
    std::vector<std::string> reasons(static_cast<std::size_t>(n) + 1);
    result.planes.assign(static_cast<std::size_t>(n) + 1, Vec3{});
    forEachSolve(n, state, feedback, [&](int index, SolverState& own) {
        const std::size_t i = static_cast<std::size_t>(index) + 1;
        const TFORCE& f = model.FORCES[static_cast<int>(i)];
        if (!fibers) {
            reasons[i] = packError;
            return;
        }
        try {
            const double lf = CALC_LOAD_FRACTION_TYPE1(*fibers, own, type, -f.P, f.MX, f.MY, minimums.K_P,
                                                       minimums.K_MX, minimums.K_MY);
            if (own.converged) {
                fractions[i] = lf;
                result.planes[i] = own.fiberPlane;
            } else
                reasons[i] = "The solver found no limit state for this combination.";
        } catch (const AnalysisCancelled&) {
            // Cancelling has to end the whole check; the handler below would record it as one
            // combination's failure.
            throw;
        } catch (const VeltError& e) {
            // A failure always has a reason to show.
            reasons[i] = *e.what() ? e.what() : "The solve failed.";
        }
    });

    for (int i = 1; i <= n; ++i) {
        TFORCE& f = model.FORCES[i];
        f.LOAD_FRACTION = fractions[static_cast<std::size_t>(i)];
        f.CHECK_ERROR = reasons[static_cast<std::size_t>(i)];
        // The same arguments as the solve, so these are the forces it used. With P = -300 and K_P
        // = 500, 300 is raised to 500 and SOLVED_P becomes -500, back in the file's sign. A zero
        // moment takes its minimum, but a zero axial force stays zero.
        const Vec3 solved = effectiveLoad(-f.P, f.MX, f.MY, minimums.K_P, minimums.K_MX, minimums.K_MY);
        f.SOLVED_WITH_MINIMUMS = solved[1] != -f.P || solved[2] != f.MX || solved[3] != f.MY;
        f.SOLVED_P = f.SOLVED_WITH_MINIMUMS ? -solved[1] : 0;
        f.SOLVED_MX = f.SOLVED_WITH_MINIMUMS ? solved[2] : 0;
        f.SOLVED_MY = f.SOLVED_WITH_MINIMUMS ? solved[3] : 0;
        if (checkFailed(f))
            result.failures.push_back({i, f.CHECK_ERROR});
    }

    // The smallest load fraction of the combinations solved; among equals
    // the last one.
    int crit = 0;
    for (int i = 1; i <= n; ++i) {
        const TFORCE& f = model.FORCES[i];
        // The <= lets a later equal replace an earlier one: fractions 1.4, 0.9, 0.9 give
        // combination 3.
        if (!checkFailed(f) && (crit == 0 || f.LOAD_FRACTION <= model.FORCES[crit].LOAD_FRACTION))
            crit = i;
    }
    model.CRIT_COMB = crit;
    result.counts = state.counts - before;
    if (feedback)
        feedback->progress(0);
    // Without packed fibers nothing was solved, and there is no section to write back from.
    if (fibers)
        SectionSolver{*fibers, state, type}.writeBack(model);
    return result;
}

}  // namespace velt
