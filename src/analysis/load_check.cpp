#include "analysis/load_check.h"

#include <cmath>
#include <optional>

#include "analysis/load_fraction_solver.h"
#include "analysis/parallel_solves.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

namespace {

bool isBlankLine(const std::string& line)
{
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

// A comma inside a name would shift the fields of its record on import.
std::string csvName(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c == ',')
            c = ';';
    return out;
}

double fieldNumber(const std::vector<std::string>& fields, std::size_t field, std::size_t lineNo)
{
    double v = 0;
    if (!TryStrToFloat(fields[field - 1], v))
        throw FileError("line " + std::to_string(lineNo) + ": '" + fields[field - 1] +
                        "' is not a valid floating point value");
    return v;
}

}  // namespace

void LOAD_FORCE_CSV_FILE(SectionModel& model, const std::vector<std::string>& lines)
{
    Counted<TFORCE> forces;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (isBlankLine(lines[i]))
            continue;
        const std::vector<std::string> fields = getstr(lines[i]);
        const std::size_t lineNo = i + 1;
        if (fields.size() < 5)
            throw FileError("line " + std::to_string(lineNo) + ": a load combination needs 5 fields (No, LoadComb, "
                            "P, Mx, My), the line has " + std::to_string(fields.size()));
        TFORCE f;
        f.COMB_NAME = fields[1];
        f.P = fieldNumber(fields, 3, lineNo) * 0.001;
        f.MX = fieldNumber(fields, 4, lineNo) * 0.001 * 0.001;
        f.MY = fieldNumber(fields, 5, lineNo) * 0.001 * 0.001;
        f.LOAD_FRACTION = 0;
        forces.append(f);
    }
    model.FORCES = std::move(forces);
    model.CRIT_COMB = 0;
}

std::vector<std::string> SAVE_FORCE_CSV_FILE(const SectionModel& model)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(model.NFORCE()) + 1);
    out.emplace_back(FORCE_CSV_HEADER);
    for (int i = 1; i <= model.NFORCE(); ++i) {
        const TFORCE& f = model.FORCES[i];
        out.push_back(Format("%D,%s,%0.3F,%0.3F,%0.3F,%0.3F,", {i, csvName(f.COMB_NAME), f.P, f.MX, f.MY,
                                                                 f.LOAD_FRACTION}));
    }
    return out;
}

void importForceCsvFile(SectionModel& model, const std::string& path)
{
    const std::vector<std::string> lines = readTextLines(path);
    try {
        LOAD_FORCE_CSV_FILE(model, lines);
    } catch (const FileError& e) {
        throw FileError(path + ": " + e.what());
    }
}

void exportForceCsvFile(const SectionModel& model, const std::string& path)
{
    writeTextLines(path, SAVE_FORCE_CSV_FILE(model));
}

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
    const SolveCounts before = state.counts;

    // A section that cannot be packed (no fibers) fails every combination
    // for the same reason.
    std::optional<FiberSection> fibers;
    std::string packError;
    try {
        fibers.emplace(model);
    } catch (const AnalysisError& e) {
        packError = e.what();
    }
    const SectionType type = sectionTypeOf(model);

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
            throw;
        } catch (const VeltError& e) {
            reasons[i] = e.what();
        }
    });

    for (int i = 1; i <= n; ++i) {
        model.FORCES[i].LOAD_FRACTION = fractions[static_cast<std::size_t>(i)];
        if (!reasons[static_cast<std::size_t>(i)].empty())
            result.failures.push_back({i, reasons[static_cast<std::size_t>(i)]});
    }

    // The smallest load fraction; among equals the last one.
    double minimum = model.FORCES[1].LOAD_FRACTION;
    int crit = 1;
    for (int i = 1; i <= n; ++i) {
        const double lf = model.FORCES[i].LOAD_FRACTION;
        if (lf <= minimum) {
            minimum = lf;
            crit = i;
        }
    }
    model.CRIT_COMB = crit;
    result.counts = state.counts - before;
    if (feedback)
        feedback->progress(0);
    if (fibers)
        SectionSolver{*fibers, state, type}.writeBack(model);
    return result;
}

}  // namespace velt
