/*
 * Decides from the first line of a load file where the name and the forces stand and what each
 * force is multiplied by to give kN or kNm. loadFileColumns tries the cases in order: a
 * combination, the exact export header, then column names found by reducing the cells to a bare
 * name and an optional unit. When a force column is not found it falls back to the default
 * positions and units, while a repeated force column or an unsuitable unit throws. The result also
 * carries what description() needs to say how the file was read.
 */
#include "io/load_file_columns.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

namespace {

// The header the export writes, up to its load fraction; what follows it
// (the failure reason, the solved forces) has changed over time.
const char* const kExportHeader[] = {"No", "LoadComb", "P", "Mx", "My", "Load_Fraction"};

std::string lower(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return std::string(s.substr(a, b - a));
}

// A header cell: its name (lower case, without blanks and underscores) and
// the unit in brackets or parentheses after it, if any.
struct Cell {
    std::string name;
    std::optional<std::string> unit;
};

// Splits at the first bracket of either kind: "Mx (kN.m)" gives the name mx and the unit kN.m, and
// "Load_Comb" gives loadcomb. Text after the closing bracket is dropped.
Cell cellOf(const std::string& text)
{
    Cell c;
    std::string name = text;
    const std::size_t open = text.find_first_of("[(");
    if (open != std::string::npos) {
        const char close = text[open] == '[' ? ']' : ')';
        // An unclosed bracket runs to the end of the cell, so "P[kN" still gives kN; empty
        // brackets count as no unit.
        const std::size_t end = text.find(close, open + 1);
        const std::string unit =
            trimmed(text.substr(open + 1, (end == std::string::npos ? text.size() : end) - open - 1));
        if (!unit.empty())
            c.unit = unit;
        name = text.substr(0, open);
    }
    for (const char ch : lower(name))
        if (ch != ' ' && ch != '_' && ch != '\t')
            c.name += ch;
    return c;
}

// A unit without its separators ("kN·m", "kN.m", "kN-m" and "kNm" alike),
// in lower case; prefixes are told apart by the base unit (nobody gives mN).
std::string unitKey(std::string_view unit)
{
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(unit[i]);
        // The dots are matched as UTF-8 byte sequences, with the length tested first so that a
        // sequence cut off at the end is not read past.
        if (c == 0xC2 && i + 1 < unit.size() && static_cast<unsigned char>(unit[i + 1]) == 0xB7) {  // ·
            ++i;
            continue;
        }
        if (c == 0xE2 && i + 2 < unit.size() && static_cast<unsigned char>(unit[i + 1]) == 0x8B &&
            static_cast<unsigned char>(unit[i + 2]) == 0x85) {  // ⋅
            i += 2;
            continue;
        }
        if (c == ' ' || c == '.' || c == '*' || c == '-')
            continue;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// `key` must be spelled as unitKey returns it, in lower case and without separators, or it cannot
// match; `shown` is the text for the description.
struct Unit {
    const char* key;
    const char* shown;
    double factor;  // to kN or kNm
};
constexpr Unit kForceUnits[] = {{"n", "N", 0.001}, {"kn", "kN", 1}, {"mn", "MN", 1000}};
constexpr Unit kMomentUnits[] = {
    {"nmm", "N·mm", 1e-6}, {"nm", "N·m", 0.001}, {"knmm", "kN·mm", 0.001}, {"knm", "kNm", 1}, {"mnm", "MNm", 1000}};

// The result points into the constant tables, or is null where this kind of quantity has no such
// unit.
const Unit* findUnit(const std::string& key, bool moment)
{
    if (moment) {
        for (const Unit& u : kMomentUnits)
            if (key == u.key)
                return &u;
    } else {
        for (const Unit& u : kForceUnits)
            if (key == u.key)
                return &u;
    }
    return nullptr;
}

[[noreturn]] void refuse(const std::string& reason) { throw FileError("line 1: " + reason); }

// The factor and shown unit of a force column from its header cell.
void takeUnit(const Cell& cell, const char* column, bool moment, double& factor, std::string& shown)
{
    // Without a unit the factor and the shown text keep the caller's defaults, N or N·mm.
    if (!cell.unit)
        return;
    const std::string key = unitKey(*cell.unit);
    if (const Unit* u = findUnit(key, moment)) {
        factor = u->factor;
        shown = u->shown;
        return;
    }
    // Looking in the other table tells a misplaced unit, such as kNm for P, from an unknown one,
    // so this must come before the general refusal.
    if (findUnit(key, !moment))
        refuse(std::string("the header gives column ") + column + " the unit '" + shortText(*cell.unit) + "', a " +
               (moment ? "force" : "moment") + " unit; " + column + " is a " + (moment ? "moment" : "force"));
    refuse(std::string("the header gives column ") + column + " the unit '" + shortText(*cell.unit) +
           "', which the import does not know (" + (moment ? "N·mm, N·m, kN·mm, kNm or MNm" : "N, kN or MN") + ")");
}

// Compared exactly, case included, because a match switches the reading from N to kN, a factor of
// 1000; a header differing only in case is matched by column names instead. Further fields are
// ignored.
bool isExportHeader(const std::vector<std::string>& fields)
{
    if (fields.size() < std::size(kExportHeader))
        return false;
    for (std::size_t i = 0; i < std::size(kExportHeader); ++i)
        if (fields[i] != kExportHeader[i])
            return false;
    return true;
}

bool isNameColumn(const std::string& name)
{
    static const char* const names[] = {"loadcomb", "comb", "combination", "combname", "name", "loadcase", "case"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

// Fields are 1-based, so the highest column is also the count needed, and a name of 0 adds
// nothing: with My in field 7 as the last column, a line needs seven fields.
std::size_t LoadFileColumns::fieldsNeeded() const { return std::max({name, P, MX, MY}); }

std::string LoadFileColumns::description() const
{
    switch (header) {
    case Header::Export:
        return "read as kN, kNm: the program's own export";
    case Header::None:
        return "read as N, N·mm: the file has no header line (its first line was read as combination 1)";
    case Header::NotRecognised:
        return "read as N, N·mm: header not recognised";
    case Header::Named:
        break;
    }
    std::string units = "P in " + pUnit + ", ";
    units += mxUnit == myUnit ? "Mx and My in " + mxUnit : "Mx in " + mxUnit + ", My in " + myUnit;
    return "read by the header's column names: " + units + (unitsGiven ? "" : " (the header names no units)");
}

LoadFileColumns loadFileColumns(const std::vector<std::string>& firstLine, bool firstLineIsCombination)
{
    LoadFileColumns c;
    if (firstLineIsCombination) {
        c.header = LoadFileColumns::Header::None;
        return c;
    }
    if (isExportHeader(firstLine)) {
        c.header = LoadFileColumns::Header::Export;
        c.pFactor = c.mxFactor = c.myFactor = 1;
        c.pUnit = "kN";
        c.mxUnit = c.myUnit = "kNm";
        return c;
    }

    std::vector<Cell> cells;
    cells.reserve(firstLine.size());
    for (const std::string& f : firstLine)
        cells.push_back(cellOf(f));
    std::size_t found[3] = {0, 0, 0};  // P, Mx, My
    const char* const names[3] = {"p", "mx", "my"};
    const char* const shown[3] = {"P", "Mx", "My"};
    std::size_t nameColumn = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            if (cells[i].name != names[k])
                continue;
            if (found[k] != 0)
                refuse(std::string("the header names column ") + shown[k] + " twice (fields " +
                       std::to_string(found[k]) + " and " + std::to_string(i + 1) + ")");
            found[k] = i + 1;
        }
        // The first matching name column wins and later ones are ignored, whereas a repeated force
        // column is refused.
        if (nameColumn == 0 && isNameColumn(cells[i].name))
            nameColumn = i + 1;
    }
    // `c` still holds its defaults here, so units found in the cells are dropped: a header of only
    // "P[kN],Mx[kNm]" is read in N and N·mm.
    if (found[0] == 0 || found[1] == 0 || found[2] == 0)
        return c;  // not recognised: by position, N and N·mm

    c.header = LoadFileColumns::Header::Named;
    c.P = found[0];
    c.MX = found[1];
    c.MY = found[2];
    // Without a column named for them, the names are in the second field
    // when that holds no force.
    if (nameColumn == 0 && c.P != 2 && c.MX != 2 && c.MY != 2 && cells.size() >= 2)
        nameColumn = 2;
    c.name = nameColumn;
    takeUnit(cells[c.P - 1], "P", false, c.pFactor, c.pUnit);
    takeUnit(cells[c.MX - 1], "Mx", true, c.mxFactor, c.mxUnit);
    takeUnit(cells[c.MY - 1], "My", true, c.myFactor, c.myUnit);
    // One unit is enough to set this; a force column without its own is still read in N or N·mm.
    c.unitsGiven = cells[c.P - 1].unit || cells[c.MX - 1].unit || cells[c.MY - 1].unit;
    return c;
}

}  // namespace velt
