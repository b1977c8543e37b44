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

// A comma inside a name or a reason would shift the fields of its record,
// and a line break would split it.
std::string csvText(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == ',')
            c = ';';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

double fieldNumber(const std::vector<std::string>& fields, std::size_t field, std::size_t lineNo)
{
    double v = 0;
    try {
        v = StrToFloat(fields[field - 1]);
    } catch (const ConversionError& e) {
        throw FileError("line " + std::to_string(lineNo) + ": " + e.what());
    }
    return v;
}

}  // namespace

namespace {

// A first line that is a combination rather than a header: five fields or
// more whose P, Mx and My are numbers.
bool isCombination(const std::vector<std::string>& fields)
{
    double v = 0;
    return fields.size() >= 5 && TryStrToFloat(fields[2], v) && TryStrToFloat(fields[3], v) &&
           TryStrToFloat(fields[4], v);
}

}  // namespace

bool LOAD_FORCE_CSV_FILE(SectionModel& model, const std::vector<std::string>& lines)
{
    Counted<TFORCE> forces;
    const bool noHeader = !lines.empty() && isCombination(getstr(lines[0]));
    for (std::size_t i = noHeader ? 0 : 1; i < lines.size(); ++i) {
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
    return noHeader;
}

std::vector<std::string> SAVE_FORCE_CSV_FILE(const SectionModel& model)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(model.NFORCE()) + 1);
    out.emplace_back(FORCE_CSV_HEADER);
    for (int i = 1; i <= model.NFORCE(); ++i) {
        const TFORCE& f = model.FORCES[i];
        const bool failed = checkFailed(f);
        out.push_back(Format("%D,%s,%0.3F,%0.3F,%0.3F,", {i, csvText(f.COMB_NAME), f.P, f.MX, f.MY}) +
                      (failed ? "," + csvText(f.CHECK_ERROR) : Format("%0.3F,", {f.LOAD_FRACTION})) + ",");
    }
    return out;
}

bool importForceCsvFile(SectionModel& model, const std::string& path)
{
    const std::vector<std::string> lines = readTextLines(path);
    try {
        return LOAD_FORCE_CSV_FILE(model, lines);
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
            // A failure always has a reason to show.
            reasons[i] = *e.what() ? e.what() : "The solve failed.";
        }
    });

    for (int i = 1; i <= n; ++i) {
        TFORCE& f = model.FORCES[i];
        f.LOAD_FRACTION = fractions[static_cast<std::size_t>(i)];
        f.CHECK_ERROR = reasons[static_cast<std::size_t>(i)];
        if (checkFailed(f))
            result.failures.push_back({i, f.CHECK_ERROR});
    }

    // The smallest load fraction of the combinations solved; among equals
    // the last one.
    int crit = 0;
    for (int i = 1; i <= n; ++i) {
        const TFORCE& f = model.FORCES[i];
        if (!checkFailed(f) && (crit == 0 || f.LOAD_FRACTION <= model.FORCES[crit].LOAD_FRACTION))
            crit = i;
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
