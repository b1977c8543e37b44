#include "io/sec_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <ostream>

#include "io/text_file.h"
#include "model/errors.h"
#include "model/material_rules.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"

namespace velt {

SectionMarkers GET_PARA(const std::vector<std::string>& DATA, std::string_view RSTR, std::string_view ESTR)
{
    SectionMarkers m;
    for (std::size_t i = 0; i < DATA.size(); ++i) {
        if (DATA[i] == RSTR)
            m.RS = static_cast<int>(i);
        if (DATA[i] == ESTR)
            m.RE = static_cast<int>(i);
    }
    return m;
}

// ---------------------------------------------------------------- writing

namespace {

// A comma or a line break inside a name would shift every later field of
// its record and make the file unreadable.
std::string fileName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c == ',')
            c = ';';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// A title may hold commas (its record is the rest of the line) but no line
// break.
std::string oneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// Without the blanks and control characters around it, as a field is read.
std::string trimmed(const std::string& text)
{
    auto blank = [](unsigned char c) { return c <= ' '; };
    std::size_t a = 0, b = text.size();
    while (a < b && blank(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && blank(static_cast<unsigned char>(text[b - 1])))
        --b;
    return text.substr(a, b - a);
}

using TitleField = std::string ReportTitle::*;
const std::array<std::pair<const char*, TitleField>, 5>& reportTitleFields()
{
    static const std::array<std::pair<const char*, TitleField>, 5> fields{{{"PROJECT", &ReportTitle::PROJECT},
                                                                           {"PREPARED BY", &ReportTitle::PREPARED_BY},
                                                                           {"CHECKED BY", &ReportTitle::CHECKED_BY},
                                                                           {"REVIEWED BY", &ReportTitle::REVIEWED_BY},
                                                                           {"DATE", &ReportTitle::DATE}}};
    return fields;
}

// Where the lines of a section file go as they are made: into a list, or
// straight into the file, so that a large section is never held twice.
class SectionLines {
public:
    explicit SectionLines(std::function<void(std::string_view)> put) : put_(std::move(put)) {}
    void push_back(std::string_view line) { put_(line); }
    void emplace_back(std::string_view line) { put_(line); }

private:
    std::function<void(std::string_view)> put_;
};

void writePolygon(SectionLines& out, const TPOLYSHAPE& poly, const char* start, const char* end)
{
    out.emplace_back(start);
    out.push_back(Format("NPOINT,%D", {poly.NPOINT}));
    for (int i = 0; i <= poly.NPOINT; ++i) {
        const TPOS p = static_cast<std::size_t>(i) < poly.PT.size() ? poly.PT[static_cast<std::size_t>(i)] : TPOS{};
        out.push_back(Format("PT,%D,%0.5F,%0.5F", {i, p.X, p.Y}));
    }
    out.emplace_back(end);
}

void writeSectionLines(const SectionModel& model, SectionLines& out)
{
    if (model.CONC_POLY.NPOINT != 0)
        writePolygon(out, model.CONC_POLY, "POLY START", "POLY END");
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        writePolygon(out, model.STEEL_POLY[k], "STEELPOLY START", "STEELPOLY END");
    if (model.REBAR_POLY.NPOINT > 0)
        writePolygon(out, model.REBAR_POLY, "REBARPOLY START", "REBARPOLY END");

    out.emplace_back("REBAR START");
    out.push_back(Format("NBAR,%D", {model.NBAR()}));
    for (int i = 1; i <= model.NBAR(); ++i) {
        const TBAR& b = model.BARS[i];
        out.push_back(Format("BAR,%D,%0.5F,%0.5F,%0.5F", {i, b.X, b.Y, b.DB}));
    }
    out.emplace_back("REBAR END");

    out.emplace_back("CONC MAT START");
    out.push_back(Format("NCONCMAT,%D", {model.NCONCMAT()}));
    for (int i = 1; i <= model.NCONCMAT(); ++i) {
        const TMAT& m = model.CONC_MAT[i];
        out.push_back(
            Format("CONCMAT,%D,%S,%0.5F,%0.5F,%0.5F,%0.5F", {i, fileName(m.NAME), m.EC, m.FC, m.EPS_0, m.EPS_CU}));
    }
    out.emplace_back("CONC MAT END");

    out.emplace_back("STEEL MAT START");
    out.push_back(Format("NSTEELMAT,%D", {model.NSTEELMAT()}));
    for (int i = 1; i <= model.NSTEELMAT(); ++i) {
        const TMAT& m = model.STEEL_MAT[i];
        out.push_back(Format("STEELMAT,%D,%S,%0.5F,%0.5F", {i, fileName(m.NAME), m.ES, m.FY}));
    }
    out.emplace_back("STEEL MAT END");

    if (model.NFORCE() > 0) {
        out.emplace_back("CHECKLOADING START");
        out.push_back(Format("NFORCE,%D", {model.NFORCE()}));
        for (int i = 1; i <= model.NFORCE(); ++i) {
            const TFORCE& f = model.FORCES[i];
            out.push_back(Format("FORCE,%D,%0.5F,%0.5F,%0.5F,%S,", {i, f.P, f.MX, f.MY, fileName(f.COMB_NAME)}));
        }
        out.emplace_back("CHECKLOADING END");
    }

    // What the analysis depends on beyond the geometry and the grades'
    // values: the grades the section is meshed with (the name is for a
    // reader of the file; the index is what counts) and the mesh size.
    const MeshGrades& g = model.MESH_GRADES;
    auto gradeName = [](const Counted<TMAT>& table, int i) {
        return i >= 1 && i <= table.count() ? fileName(table[i].NAME) : std::string();
    };
    out.emplace_back(ANALYSIS_SETTING_START);
    out.push_back(Format("CONCGRADE,%D,%S", {g.concrete, gradeName(model.CONC_MAT, g.concrete)}));
    out.push_back(Format("STEELGRADE,%D,%S", {g.steel, gradeName(model.STEEL_MAT, g.steel)}));
    out.push_back(Format("REBARGRADE,%D,%S", {g.rebar, gradeName(model.STEEL_MAT, g.rebar)}));
    out.push_back(Format("MESHSIZE,%0.5F", {model.MESH_SIZE}));
    // Written only where it is not the default, so that files of sections
    // that never changed it read as before in every version.
    if (!(model.LIMIT_STRAIN_SETTING == LimitStrainSetting{}))
        out.push_back(model.LIMIT_STRAIN_SETTING.fromGrade
                          ? std::string("LIMITSTRAIN,GRADE")
                          : Format("LIMITSTRAIN,%0.6F", {model.LIMIT_STRAIN_SETTING.value}));
    out.emplace_back(ANALYSIS_SETTING_END);

    if (!(static_cast<const ReportTitle&>(model) == ReportTitle{})) {
        out.emplace_back(REPORT_TITLE_START);
        for (const auto& [keyword, field] : reportTitleFields())
            if (const std::string& text = model.*field; !text.empty())
                out.push_back(std::string(keyword) + "," + oneLine(text));
        out.emplace_back(REPORT_TITLE_END);
    }
}

}  // namespace

std::vector<std::string> SAVE_VELT_SEC_DATA(const SectionModel& model)
{
    std::vector<std::string> lines;
    SectionLines out([&](std::string_view line) { lines.emplace_back(line); });
    writeSectionLines(model, out);
    return lines;
}

// ---------------------------------------------------------------- reading

namespace {

// One line of a section, split into fields, with its 1-based line number for
// messages.
class Record {
public:
    Record(const std::string& line, int lineNo) : fields_(getstr(line)), lineNo_(lineNo) {}

    const std::string& keyword() const { return fields_[0]; }
    int lineNo() const { return lineNo_; }

    void need(std::size_t n) const
    {
        if (fields_.size() < n)
            fail(keyword() + " needs " + std::to_string(n) + " fields, the line has " + std::to_string(fields_.size()));
    }
    int integer(std::size_t field) const
    {
        try {
            return StrToInt(fields_[field - 1]);
        } catch (const ConversionError& e) {
            fail(e.what());
        }
    }
    double real(std::size_t field) const
    {
        try {
            return StrToFloat(fields_[field - 1]);
        } catch (const ConversionError& e) {
            fail(e.what());
        }
    }
    const std::string& text(std::size_t field) const { return fields_[field - 1]; }

    [[noreturn]] void fail(const std::string& reason) const
    {
        throw FileError("line " + std::to_string(lineNo_) + ": " + reason);
    }

private:
    std::vector<std::string> fields_;
    int lineNo_;
};

// Record lines strictly between a start and an end marker (0-based).
struct Block {
    int start = 0;
    int end = 0;
    int recordLines() const { return end - start - 1; }
};

// The last copy of a section, or nothing when the file has neither marker.
// One marker without the other is a truncated or damaged file.
std::optional<Block> findSection(const std::vector<std::string>& DATA, const char* startMarker, const char* endMarker)
{
    const SectionMarkers m = GET_PARA(DATA, startMarker, endMarker);
    if (m.RS < 0 && m.RE < 0)
        return std::nullopt;
    if (m.RS < 0)
        throw FileError("line " + std::to_string(m.RE + 1) + ": '" + endMarker + "' without '" + startMarker + "'");
    if (m.RE < m.RS)
        throw FileError("line " + std::to_string(m.RS + 1) + ": '" + startMarker + "' has no '" + endMarker +
                        "' after it; the file is truncated or damaged");
    return Block{m.RS, m.RE};
}

// Every "STEELPOLY START" opens a block that ends at the next "STEELPOLY END".
std::vector<Block> findSteelBlocks(const std::vector<std::string>& DATA)
{
    std::vector<Block> blocks;
    int open = -1;
    for (std::size_t i = 0; i < DATA.size(); ++i) {
        const int line = static_cast<int>(i);
        if (DATA[i] == "STEELPOLY START") {
            if (open >= 0)
                throw FileError("line " + std::to_string(line + 1) +
                                ": 'STEELPOLY START' before the previous block's 'STEELPOLY END'");
            open = line;
        } else if (DATA[i] == "STEELPOLY END") {
            if (open < 0)
                throw FileError("line " + std::to_string(line + 1) + ": 'STEELPOLY END' without 'STEELPOLY START'");
            blocks.push_back(Block{open, line});
            open = -1;
        }
    }
    if (open >= 0)
        throw FileError("line " + std::to_string(open + 1) +
                        ": 'STEELPOLY START' has no 'STEELPOLY END' after it; the file is truncated or damaged");
    return blocks;
}

// The field of a grade's value in its record line.
std::size_t materialField(const std::string& name)
{
    static const std::pair<const char*, std::size_t> fields[] = {{"EC", 4},     {"FC", 5}, {"EPS_0", 6},
                                                                 {"EPS_CU", 7}, {"ES", 4}, {"FY", 5}};
    for (const auto& [n, f] : fields)
        if (name == n)
            return f;
    return 2;
}

// A grade's value read from the file: five decimals are all the file keeps,
// so a value that is the table's own to five decimals (the grade the file
// was saved from) keeps the table's full value, and a section reopened in
// the same program analyses exactly as it did before it was saved.
double gradeValue(double read, const Counted<TMAT>& table, int i, double TMAT::*field)
{
    if (i < 1 || i > table.count())
        return read;
    const double known = table[i].*field;
    return Format("%0.5F", {known}) == Format("%0.5F", {read}) ? known : read;
}

// The records of one section: a count line and the records it announces,
// each index exactly once. `first` … count − 1 + `first` must all be there;
// with `spare` the index just past them may appear too (a polygon's spare
// element). Lines with other keywords are left alone.
class CountedRecords {
public:
    CountedRecords(const Block& b, const char* section, const char* countKeyword, const char* recordKeyword,
                   std::size_t fields, int first, bool spare)
        : block_(b), section_(section), countKeyword_(countKeyword), recordKeyword_(recordKeyword), fields_(fields),
          first_(first), spare_(spare)
    {
    }

    // Reads the block: `onCount(n)` for the count line, then `onRecord(r, i)`
    // for each record line. Throws FileError for a missing, repeated or
    // misplaced count line, an index outside the count, an index given twice
    // and an index the count announces that no line gives.
    template <class OnCount, class OnRecord>
    void read(const std::vector<std::string>& DATA, OnCount onCount, OnRecord onRecord)
    {
        for (int line = block_.start + 1; line < block_.end; ++line) {
            const Record r(DATA[static_cast<std::size_t>(line)], line + 1);
            if (r.keyword() == countKeyword_) {
                if (countLine_ > 0)
                    r.fail(std::string("a second ") + countKeyword_ + " line (the first is line " +
                           std::to_string(countLine_) + ")");
                count_ = readCount(r);
                countLine_ = r.lineNo();
                seenOn_.assign(static_cast<std::size_t>(count_) + 1, 0);
                onCount(count_);
            } else if (r.keyword() == recordKeyword_) {
                r.need(fields_);
                const int i = readIndex(r);
                int& seen = seenOn_[static_cast<std::size_t>(i - first_)];
                if (seen > 0)
                    r.fail(r.keyword() + " index " + std::to_string(i) + " is given twice (also on line " +
                           std::to_string(seen) + ")");
                seen = r.lineNo();
                onRecord(r, i);
            }
        }
        if (countLine_ == 0)
            throw FileError("line " + std::to_string(block_.start + 1) + ": the " + section_ + " section has no " +
                            countKeyword_ + " line");
        for (int k = 0; k < count_; ++k)
            if (seenOn_[static_cast<std::size_t>(k)] == 0)
                throw FileError("line " + std::to_string(countLine_) + ": " + countKeyword_ + " " +
                                std::to_string(count_) + " announces " + recordKeyword_ + " " + std::to_string(first_) +
                                " … " + std::to_string(count_ - 1 + first_) + ", but there is no " + recordKeyword_ +
                                " line with index " + std::to_string(k + first_));
    }

private:
    // Not negative and not more than the section's lines could describe, so
    // a damaged count never allocates beyond the file.
    int readCount(const Record& r) const
    {
        r.need(2);
        const int n = r.integer(2);
        if (n < 0)
            r.fail(r.keyword() + " " + std::to_string(n) + " is negative");
        if (n > block_.recordLines())
            r.fail(r.keyword() + " " + std::to_string(n) + " is more than the " + std::to_string(block_.recordLines()) +
                   " lines of its section can hold");
        return n;
    }

    int readIndex(const Record& r) const
    {
        if (countLine_ == 0)
            r.fail(r.keyword() + " comes before " + countKeyword_);
        const int i = r.integer(2);
        const int high = count_ - 1 + first_ + (spare_ ? 1 : 0);
        if (i < first_ || i > high)
            r.fail(r.keyword() + " index " + std::to_string(i) + " is outside " + std::to_string(first_) + " … " +
                   std::to_string(high));
        return i;
    }

    Block block_;
    const char* section_;
    const char* countKeyword_;
    const char* recordKeyword_;
    std::size_t fields_;
    int first_;
    bool spare_;
    int count_ = 0;
    int countLine_ = 0;
    std::vector<int> seenOn_;  // line of each index (0: not yet), from `first_`
};

void readPolygon(const std::vector<std::string>& DATA, const Block& b, const char* section, TPOLYSHAPE& poly)
{
    CountedRecords records(b, section, "NPOINT", "PT", 4, 0, true);
    records.read(
        DATA, [&](int n) { poly.setNPoint(n); },
        [&](const Record& r, int i) {
            const double x = r.real(3);
            const double y = r.real(4);
            poly.PT[static_cast<std::size_t>(i)] = TPOS{x, y};
        });
}

// A value of a grade or a bar that cannot be, named by its field.
[[noreturn]] void refuseField(const Record& r, int index, std::size_t field, const std::string& name,
                              const std::string& reason)
{
    r.fail(r.keyword() + " " + std::to_string(index) + ": " + name + " (field " + std::to_string(field) +
           ") = " + shortText(r.text(field)) + " " + reason);
}

}  // namespace

void LOAD_VELT_SEC_DATA(SectionModel& model, const std::vector<std::string>& DATA)
{
    SectionModel m = model;
    bool anySection = false;

    // 1. Concrete outline.
    if (const auto b = findSection(DATA, "POLY START", "POLY END")) {
        anySection = true;
        readPolygon(DATA, *b, "POLY", m.CONC_POLY);
    }

    // 2. Steel polygons: every block counts.
    {
        const std::vector<Block> blocks = findSteelBlocks(DATA);
        if (!blocks.empty())
            anySection = true;
        m.STEEL_POLY.setCount(static_cast<int>(blocks.size()));
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            TPOLYSHAPE poly;
            readPolygon(DATA, blocks[k], "STEELPOLY", poly);
            m.STEEL_POLY[static_cast<int>(k) + 1] = poly;
        }
    }

    // 3. Rebar layout polygon.
    if (const auto b = findSection(DATA, "REBARPOLY START", "REBARPOLY END")) {
        anySection = true;
        readPolygon(DATA, *b, "REBARPOLY", m.REBAR_POLY);
    }

    // 4. Rebars.
    if (const auto b = findSection(DATA, "REBAR START", "REBAR END")) {
        anySection = true;
        CountedRecords(*b, "REBAR", "NBAR", "BAR", 5, 1, false)
            .read(
                DATA, [&](int n) { m.BARS.setCount(n); },
                [&](const Record& r, int i) {
                    TBAR& bar = m.BARS[i];
                    bar.X = r.real(3);
                    bar.Y = r.real(4);
                    bar.DB = r.real(5);
                    if (const auto fault = barDiameterFault(bar.DB))
                        refuseField(r, i, 5, "the bar diameter DB", *fault);
                });
    }

    // 5. Concrete grades. FCU is not in the file and keeps the table's value.
    if (const auto b = findSection(DATA, "CONC MAT START", "CONC MAT END")) {
        anySection = true;
        CountedRecords(*b, "CONC MAT", "NCONCMAT", "CONCMAT", 7, 1, false)
            .read(
                DATA, [&](int n) { m.CONC_MAT.setCount(n); },
                [&](const Record& r, int i) {
                    TMAT& mat = m.CONC_MAT[i];
                    mat.NAME = r.text(3);
                    mat.EC = gradeValue(r.real(4), model.CONC_MAT, i, &TMAT::EC);
                    mat.FC = gradeValue(r.real(5), model.CONC_MAT, i, &TMAT::FC);
                    mat.EPS_0 = gradeValue(r.real(6), model.CONC_MAT, i, &TMAT::EPS_0);
                    mat.EPS_CU = gradeValue(r.real(7), model.CONC_MAT, i, &TMAT::EPS_CU);
                    if (const auto fault = concreteFault(mat))
                        refuseField(r, i, materialField(fault->field), fault->field, fault->reason);
                });
    }

    // 6. Steel grades. The design yield stress FY1 is not in the file: a grade
    // whose FY is what the table already held keeps its FY1; a new grade or a
    // changed FY takes FY / 1.15 as the material editor derives it, so the
    // fibers never carry a yield stress of zero or of a different grade.
    if (const auto b = findSection(DATA, "STEEL MAT START", "STEEL MAT END")) {
        anySection = true;
        CountedRecords(*b, "STEEL MAT", "NSTEELMAT", "STEELMAT", 5, 1, false)
            .read(
                DATA, [&](int n) { m.STEEL_MAT.setCount(n); },
                [&](const Record& r, int i) {
                    TMAT& mat = m.STEEL_MAT[i];
                    mat.NAME = r.text(3);
                    mat.ES = gradeValue(r.real(4), model.STEEL_MAT, i, &TMAT::ES);
                    mat.FY = gradeValue(r.real(5), model.STEEL_MAT, i, &TMAT::FY);
                    if (const auto fault = steelFault(mat))
                        refuseField(r, i, materialField(fault->field), fault->field, fault->reason);
                    const bool known = i <= model.NSTEELMAT() && model.STEEL_MAT[i].FY == mat.FY;
                    mat.FY1 = known ? model.STEEL_MAT[i].FY1 : mat.FY / STEEL_PARTIAL_FACTOR;
                });
    }

    // 7. Load combinations. Results of an earlier check no longer apply.
    if (const auto b = findSection(DATA, "CHECKLOADING START", "CHECKLOADING END")) {
        anySection = true;
        CountedRecords(*b, "CHECKLOADING", "NFORCE", "FORCE", 6, 1, false)
            .read(
                DATA, [&](int n) { m.FORCES.setCount(n); },
                [&](const Record& r, int i) {
                    TFORCE f;
                    f.P = r.real(3);
                    f.MX = r.real(4);
                    f.MY = r.real(5);
                    f.COMB_NAME = r.text(6);
                    m.FORCES[i] = f;
                });
        m.CRIT_COMB = 0;
    }

    // 8. The grades meshed with and the mesh size. Every record is optional,
    // and records of other keywords are left alone, so that a later version
    // can add its own.
    if (const auto b = findSection(DATA, ANALYSIS_SETTING_START, ANALYSIS_SETTING_END)) {
        int seen[5] = {0, 0, 0, 0, 0};
        const char* const keywords[5] = {"CONCGRADE", "STEELGRADE", "REBARGRADE", "MESHSIZE", "LIMITSTRAIN"};
        for (int line = b->start + 1; line < b->end; ++line) {
            const Record r(DATA[static_cast<std::size_t>(line)], line + 1);
            const auto k =
                std::find_if(std::begin(keywords), std::end(keywords), [&](const char* w) { return r.keyword() == w; });
            if (k == std::end(keywords))
                continue;
            const std::size_t which = static_cast<std::size_t>(k - std::begin(keywords));
            if (seen[which] > 0)
                r.fail(r.keyword() + " is given twice (also on line " + std::to_string(seen[which]) + ")");
            seen[which] = r.lineNo();
            r.need(2);
            if (which == 4) {
                try {
                    m.LIMIT_STRAIN_SETTING = parseLimitStrain(r.text(2));
                } catch (const ConversionError& e) {
                    r.fail(std::string("LIMITSTRAIN: ") + e.what());
                }
                continue;
            }
            if (which == 3) {
                const double h = r.real(2);
                if (!(h > 0) || !std::isfinite(h))
                    r.fail("MESHSIZE " + shortText(r.text(2)) + ": the mesh size must be greater than 0 mm");
                m.MESH_SIZE = h;
                continue;
            }
            const bool concrete = which == 0;
            const int count = concrete ? m.NCONCMAT() : m.NSTEELMAT();
            const int i = r.integer(2);
            if (i < 1 || i > count)
                r.fail(Format("%s %D is not in the material table, which has %D %s grades",
                              {r.keyword(), i, count, concrete ? "concrete" : "steel"}));
            (which == 0 ? m.MESH_GRADES.concrete : which == 1 ? m.MESH_GRADES.steel : m.MESH_GRADES.rebar) = i;
        }
    }

    // 9. The reports' title block; a file without it leaves the title as it
    // was (opening a file empties it first).
    if (const auto b = findSection(DATA, REPORT_TITLE_START, REPORT_TITLE_END)) {
        for (int line = b->start + 1; line < b->end; ++line) {
            const std::string& text = DATA[static_cast<std::size_t>(line)];
            const std::size_t comma = text.find(',');
            const std::string keyword = getstr(text).front();
            for (const auto& [name, field] : reportTitleFields())
                if (keyword == name)
                    m.*field = comma == std::string::npos ? std::string() : trimmed(text.substr(comma + 1));
        }
    }

    if (!anySection)
        throw FileError("no section model data in the file (no POLY, STEELPOLY, REBAR or MAT section)");

    // 10. Derived values.
    recomputeGeometry(m);
    dropStaleSelection(m);
    model = std::move(m);
}

void openSectionFile(SectionModel& model, const std::string& path)
{
    const std::vector<std::string> lines = readTextLines(path);
    // The file replaces the section: an outline, rebar line or load table the
    // file lacks is empty afterwards, not left over from the section before,
    // and the mesh of that section goes with it.
    SectionModel next = model;
    CLEAR_MODEL(next);
    next.FORCES.reset();
    next.CRIT_COMB = 0;
    static_cast<ReportTitle&>(next) = ReportTitle{};
    try {
        // Loading ends with the recompute chain, which also fits the view.
        LOAD_VELT_SEC_DATA(next, lines);
    } catch (const FileError& e) {
        throw FileError(path + ": " + e.what());
    } catch (const GeometryError& e) {
        throw FileError(path + ": " + e.what());
    }
    model = std::move(next);
}

void saveSectionFile(const SectionModel& model, const std::string& path)
{
    writeFile(path, [&](std::ostream& file) {
        SectionLines out([&](std::string_view line) {
            file.write(line.data(), static_cast<std::streamsize>(line.size()));
            file.write("\r\n", 2);
        });
        writeSectionLines(model, out);
    });
}

}  // namespace velt
