/*
 * Turns the lines of a load-combination file into the model's force table and writes that table
 * back as lines. On import the first line settles the columns, the units and the starting row, and
 * the records are then converted into a separate table that replaces the model's only after the
 * last line has passed. Line errors get their line number during parsing and the path in the
 * file-level wrapper.
 */
#include "io/force_csv.h"

#include <algorithm>
#include <cmath>

#include "io/text_file.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

namespace {

// Blanks and control characters count as nothing, but a line of commas is not blank and goes on to
// the field checks.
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

// `field` is 1-based and must lie within the line; the import ensures this by comparing the field
// count with fieldsNeeded() first.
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
        // Skipped blank lines still count, so the number matches the line's place in the file.
        const std::size_t lineNo = i + 1;
        if (fields.size() < needed)
            throw FileError(
                "line " + std::to_string(lineNo) + ": a load combination needs " + std::to_string(needed) +
                " fields (" +
                (c.header == LoadFileColumns::Header::Named ? "as the header names them" : "No, LoadComb, P, Mx, My") +
                "), the line has " + std::to_string(fields.size()));
        TFORCE f;
        f.COMB_NAME = c.name > 0 ? fields[c.name - 1] : std::string();
        const double P = fieldNumber(fields, c.P, lineNo), MX = fieldNumber(fields, c.MX, lineNo),
                     MY = fieldNumber(fields, c.MY, lineNo);
        // The largest values are taken before conversion because the note's limits are in the
        // file's units: 50000 N would pass as 50 after scaling.
        largestForce = std::max(largestForce, std::fabs(P));
        largestMoment = std::max({largestMoment, std::fabs(MX), std::fabs(MY)});
        f.P = P * c.pFactor;
        f.MX = MX * c.mxFactor;
        f.MY = MY * c.myFactor;
        f.LOAD_FRACTION = 0;
        forces.append(f);
    }
    read.notes.push_back(c.description());
    // An exported file has unitsGiven false although it is in kN, hence its own exclusion; the
    // count test stops a file without combinations, whose largest values stay 0, from raising the
    // note.
    if (!c.unitsGiven && c.header != LoadFileColumns::Header::Export && forces.count() > 0 && largestForce < 100 &&
        largestMoment < 100)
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
        // Both branches fill the load fraction and reason fields so that the solved forces land in
        // the eighth: where the minimums changed nothing, a solved record ends like 0.850,,, and a
        // failed one like ,,reason,, instead.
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
    // The default separator is a semicolon, so the three values stay within one CSV field.
    return Format("%0.3F", {f.SOLVED_P}) + separator + Format("%0.3F", {f.SOLVED_MX}) + separator +
           Format("%0.3F", {f.SOLVED_MY});
}

}  // namespace velt
