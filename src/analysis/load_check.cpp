#include "analysis/load_check.h"

#include <algorithm>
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

LoadFileRead LOAD_FORCE_CSV_FILE(SectionModel& model, const std::vector<std::string>& lines)
{
    LoadFileRead read;
    const std::vector<std::string> first = lines.empty() ? std::vector<std::string>{} : getstr(lines[0]);
    const bool noHeader = !lines.empty() && isCombination(first);
    read.columns = loadFileColumns(first, noHeader);
    const LoadFileColumns& c = read.columns;
    const std::size_t needed = c.fieldsNeeded();

    Counted<TFORCE> forces;
    double largestForce = 0, largestMoment = 0;
    for (std::size_t i = noHeader ? 0 : 1; i < lines.size(); ++i) {
        if (isBlankLine(lines[i]))
            continue;
        const std::vector<std::string> fields = getstr(lines[i]);
        const std::size_t lineNo = i + 1;
        if (fields.size() < needed)
            throw FileError("line " + std::to_string(lineNo) + ": a load combination needs " +
                            std::to_string(needed) + " fields (" +
                            (c.header == LoadFileColumns::Header::Named ? "as the header names them"
                                                                         : "No, LoadComb, P, Mx, My") +
                            "), the line has " + std::to_string(fields.size()));
        TFORCE f;
        f.COMB_NAME = c.name > 0 ? fields[c.name - 1] : std::string();
        const double P = fieldNumber(fields, c.P, lineNo), MX = fieldNumber(fields, c.MX, lineNo),
                     MY = fieldNumber(fields, c.MY, lineNo);
        largestForce = std::max(largestForce, std::fabs(P));
        largestMoment = std::max({largestMoment, std::fabs(MX), std::fabs(MY)});
        f.P = P * c.pFactor;
        f.MX = MX * c.mxFactor;
        f.MY = MY * c.myFactor;
        f.LOAD_FRACTION = 0;
        forces.append(f);
    }
    read.notes.push_back(c.description());
    if (!c.unitsGiven && c.header != LoadFileColumns::Header::Export && forces.count() > 0 &&
        largestForce < 100 && largestMoment < 100)
        read.notes.emplace_back(LOOKS_LIKE_KN_NOTE);
    model.FORCES = std::move(forces);
    model.CRIT_COMB = 0;
    return read;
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
                      (failed ? "," + csvText(f.CHECK_ERROR) : Format("%0.3F,", {f.LOAD_FRACTION})) + "," +
                      solvedForcesText(f) + ",");
    }
    return out;
}

LoadFileRead importForceCsvFile(SectionModel& model, const std::string& path)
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

std::string solvedForcesText(const TFORCE& f, const char* separator)
{
    if (!f.SOLVED_WITH_MINIMUMS)
        return {};
    return Format("%0.3F", {f.SOLVED_P}) + separator + Format("%0.3F", {f.SOLVED_MX}) + separator +
           Format("%0.3F", {f.SOLVED_MY});
}

int solvedWithMinimumsCount(const SectionModel& model)
{
    int n = 0;
    for (const TFORCE& f : model.FORCES)
        n += f.SOLVED_WITH_MINIMUMS ? 1 : 0;
    return n;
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
