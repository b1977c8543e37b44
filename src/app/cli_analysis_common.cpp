/*
 * Turns parsed options into analysis inputs, and reports on stderr what an analysis could not
 * compute. A command gets its meshed model from meshedSection and hands it, with the same Args, to
 * a step such as checkCombinations, which may first import a load file into that model. Bad option
 * values end in UsageError, a lack of load combinations in VeltError. Points or combinations
 * without a result do not throw: they set the mark of noteNotComputed and the run goes on.
 */
#include "app/cli_analysis_common.h"

#include "io/force_csv.h"
#include "report/text_reports.h"

namespace velt::cli {

int stepsOption(const Args& args, const std::string& name, int fallback, void (*check)(int))
{
    // The fallback passes through check as well, so a default outside the range is refused like a
    // typed value. AnalysisError alone is caught, since integer() already names the option in its
    // own error.
    const int n = args.integer(name, fallback);
    try {
        check(n);
    } catch (const AnalysisError& e) {
        throw UsageError("--" + name + ": " + e.what());
    }
    return n;
}

OptionSpec pmStepsOption(bool withAlias)
{
    OptionSpec o{"pm-steps", "N", "P-M axial-force steps per side (default 30)"};
    // parseArgs files a value given by alias under the main name, so readers ask for "pm-steps"
    // whichever was typed.
    if (withAlias)
        o.alias = "steps";
    return o;
}

OptionSpec mmStepsOption(bool withAlias)
{
    OptionSpec o{"mm-steps", "N", "Mx-My angle steps over the full circle (default 24)"};
    if (withAlias)
        o.alias = "steps";
    return o;
}

OptionSpec mphiStepsOption()
{
    OptionSpec o{"mphi-steps", "N", "moment-curvature steps (default 20)"};
    o.alias = "steps";
    return o;
}

MphiInput mphiOptions(const Args& args)
{
    const std::string axis = args.get("axis", "x");
    if (axis != "x" && axis != "y")
        throw UsageError("--axis must be x or y, not '" + shortText(axis) + "'");
    MphiInput in;
    in.axis = axis == "x" ? MphiAxis::AboutX : MphiAxis::AboutY;
    in.negative = args.has("negative");
    // The members of a fresh MphiInput serve as fallbacks, so an option left out keeps the
    // struct's own default.
    in.P = args.number("axial", in.P);
    in.epsMax = args.number("max-strain", in.epsMax);
    in.NSTEP = stepsOption(args, "mphi-steps", in.NSTEP, checkMphiSteps);
    return in;
}

CheckMinimums checkMinimumsOptions(const Args& args)
{
    CheckMinimums k;
    k.K_P = args.number("min-p", k.K_P);
    k.K_MX = args.number("min-mx", k.K_MX);
    k.K_MY = args.number("min-my", k.K_MY);
    return k;
}

SectionModel meshedSection(const std::string& path, const Args& args)
{
    MeshResult mesh;
    SectionModel m = loadAndMesh(path, args, &mesh);
    for (const std::string& w : mesh.warnings)
        warn(w);
    return m;
}

void reportUnconverged(const std::string& path, const SolveCounts& counts)
{
    if (counts.unconverged > 0)
        noteNotComputed();
    if (counts.unconverged > 0)
        std::cerr << path << ": " << counts.unconverged << " of " << counts.solves
                  << " solves found no limit state; their points are not computed (Converged 0, no values)\n";
}

void importLoads(SectionModel& m, const std::string& path)
{
    const LoadFileRead read = importForceCsvFile(m, path);
    // A file without combinations is refused, or ignored, on its own.
    if (m.NFORCE() == 0)
        return;
    for (const std::string& note : read.notes)
        std::cerr << path << ": " << note << "\n";
}

CheckResult checkCombinations(SectionModel& m, const std::string& path, const Args& args)
{
    // Read before the load file is opened, so a malformed minimum stops the command before any
    // import or solve.
    const CheckMinimums k = checkMinimumsOptions(args);
    if (args.has("loads")) {
        const std::string loads = args.get("loads", "");
        importLoads(m, loads);
        if (m.NFORCE() == 0)
            throw VeltError(loads + ": no load combinations in the file");
    } else if (m.NFORCE() == 0) {
        throw VeltError(path + ": the section file holds no load combinations (give them with --loads)");
    }
    SolverState st;
    CheckResult result;
    // analyse returns nothing, so the lambda hands the result out by reference. st is shared with
    // it because analyse reads the solve counts from there after checkMember returns; if
    // checkMember throws, the reports below are skipped.
    analyse(path, st, [&] { result = checkMember(m, st, k); });
    for (const CheckFailure& f : result.failures)
        std::cerr << "case Error:" << f.index << " (" << m.FORCES[f.index].COMB_NAME << "): " << f.reason << "\n";
    // CRIT_COMB is used as an index just when this text exists; without it no critical line is
    // printed.
    if (const auto c = criticalCombinationText(m)) {
        const TFORCE& f = m.FORCES[m.CRIT_COMB];
        std::cerr << "critical load combination " << c->number << " " << c->name << ": load fraction "
                  << num(f.LOAD_FRACTION) << " (P " << num(f.P) << ", Mx " << num(f.MX) << ", My " << num(f.MY) << ")"
                  << (c->solved.empty() ? "" : " " + c->solved) << "\n";
    }
    if (const int n = solvedWithMinimumsCount(m); n > 0)
        std::cerr << n << " of " << m.NFORCE()
                  << " load combinations were solved with the minimums in place of their own forces "
                     "(Solved_With_Minimums)\n";
    if (!result.failures.empty())
        noteNotComputed();
    if (!result.failures.empty())
        std::cerr << result.failures.size() << " of " << m.NFORCE() << " load combinations failed\n";
    return result;
}

}  // namespace velt::cli
