#include "io/dxf_reader.h"

#include <cmath>
#include <optional>
#include <utility>

#include "io/text_file.h"
#include "model/errors.h"
#include "model/material_rules.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"

namespace velt {

namespace {

// One group: its code, its value line as written, and the 0-based line of
// the code.
struct Group {
    int code = 0;
    std::string value;
    int line = 0;
};

std::string trimmed(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

[[noreturn]] void failAt(int line, const std::string& reason)
{
    throw FileError("line " + std::to_string(line + 1) + ": " + reason);
}

// The groups up to and including 0/EOF. Every group is two lines, so a value
// can never be taken for a code, whatever it reads.
std::vector<Group> readGroups(const std::vector<std::string>& lines)
{
    if (lines.empty())
        throw FileError("the file is empty");
    std::vector<Group> groups;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const int line = static_cast<int>(i);
        int code = 0;
        if (!TryStrToInt(lines[i], code) || code < 0)
            failAt(line, "'" + lines[i] + "' is not a DXF group code");
        if (i + 1 >= lines.size())
            failAt(line, "group code " + std::to_string(code) + " has no value; the file is cut short");
        groups.push_back(Group{code, lines[i + 1], line});
        if (code == 0 && trimmed(lines[i + 1]) == "EOF")
            return groups;
    }
    failAt(static_cast<int>(lines.size()) - 1, "the file ends without EOF; it is cut short or damaged");
}

double real(const Group& g)
{
    double v = 0;
    if (!TryStrToFloat(g.value, v))
        failAt(g.line + 1, "'" + g.value + "' is not a valid floating point value");
    return v;
}

int integer(const Group& g)
{
    int v = 0;
    if (!TryStrToInt(g.value, v))
        failAt(g.line + 1, "'" + g.value + "' is not a valid integer value");
    return v;
}

// An entity: its type group and the groups up to the next code 0.
struct Entity {
    std::size_t first = 0;  // index of the type group
    std::size_t end = 0;    // index of the next code-0 group
    const std::string& type(const std::vector<Group>& g) const { return g[first].value; }
};

Entity entityAt(const std::vector<Group>& g, std::size_t i)
{
    std::size_t j = i + 1;
    while (j < g.size() && g[j].code != 0)
        ++j;
    return Entity{i, j};
}

// What the polylines and circles have in common: the layer, whether the
// entity lies in the drawing plane, and the mirror of a reversed extrusion.
struct Placement {
    std::string layer;
    bool paperSpace = false;
    double ex = 0, ey = 0, ez = 1;

    bool planar() const { return std::fabs(ex) < 1e-9 && std::fabs(ey) < 1e-9 && ez != 0; }
    // Object coordinates of an entity seen from below have x reversed.
    double x(double ocsX) const { return ez < 0 ? -ocsX : ocsX; }

    // Takes a group that belongs to the placement; false for any other.
    bool take(const Group& g)
    {
        switch (g.code) {
        case 8: layer = trimmed(g.value); return true;
        case 67: paperSpace = integer(g) == 1; return true;
        case 210: ex = real(g); return true;
        case 220: ey = real(g); return true;
        case 230: ez = real(g); return true;
        default: return false;
        }
    }
};

struct Polyline {
    Placement at;
    std::vector<TPOS> points;
    bool bulged = false;
    bool mesh = false;  // a polyface or polygon mesh, not an outline
    int line = 0;
};

struct Circle {
    Placement at;
    std::optional<double> x, y;
    double r = 0;
    int line = 0;
    int lastLine = 0;
};

class Reader {
public:
    explicit Reader(const std::vector<std::string>& lines) : g_(readGroups(lines)) {}

    DxfDrawing read()
    {
        std::string section;
        for (std::size_t i = 0; i < g_.size();) {
            const Group& group = g_[i];
            if (group.code != 0) {
                ++i;
                continue;
            }
            const std::string marker = trimmed(group.value);
            if (marker == "EOF")
                break;
            if (marker == "SECTION") {
                section = i + 1 < g_.size() && g_[i + 1].code == 2 ? trimmed(g_[i + 1].value) : std::string();
                i += 1;
                continue;
            }
            if (marker == "ENDSEC") {
                section.clear();
                ++i;
                continue;
            }
            if (section != "ENTITIES") {
                ++i;
                continue;
            }
            i = entity(i);
        }
        finish();
        return std::move(d_);
    }

private:
    void skip(const std::string& kind)
    {
        for (DxfImportReport::Skipped& s : d_.report.skipped)
            if (s.kind == kind) {
                ++s.count;
                return;
            }
        d_.report.skipped.push_back({kind, 1});
    }

    // Reads the entity at group i; returns the index of the group after it.
    std::size_t entity(std::size_t i)
    {
        const Entity e = entityAt(g_, i);
        const std::string& type = e.type(g_);
        if (type == "LWPOLYLINE") {
            polyline(lwPolyline(e), type);
            return e.end;
        }
        if (type == "POLYLINE") {
            std::size_t next = 0;
            Polyline p = oldPolyline(e, next);
            polyline(p, type);
            return next;
        }
        if (type == "CIRCLE") {
            circle(e);
            return e.end;
        }
        skip(type);
        return e.end;
    }

    Polyline lwPolyline(const Entity& e)
    {
        Polyline p;
        p.line = g_[e.first].line;
        for (std::size_t k = e.first + 1; k < e.end; ++k) {
            const Group& g = g_[k];
            if (p.at.take(g))
                continue;
            switch (g.code) {
            case 10: p.points.push_back(TPOS{real(g), 0}); break;
            case 20:
                if (p.points.empty())
                    failAt(g.line, "a vertex's y (group 20) before its x (group 10)");
                p.points.back().Y = real(g);
                break;
            case 42: p.bulged = p.bulged || real(g) != 0; break;
            default: break;
            }
        }
        return p;
    }

    // A POLYLINE and the VERTEX entities up to its SEQEND; `next` is the
    // group after the SEQEND entity.
    Polyline oldPolyline(const Entity& e, std::size_t& next)
    {
        Polyline p;
        p.line = g_[e.first].line;
        for (std::size_t k = e.first + 1; k < e.end; ++k) {
            const Group& g = g_[k];
            if (!p.at.take(g) && g.code == 70)
                p.mesh = (integer(g) & (16 | 64)) != 0;
        }
        std::size_t i = e.end;
        while (true) {
            if (i >= g_.size() || g_[i].value != "VERTEX") {
                if (i < g_.size() && g_[i].value == "SEQEND") {
                    next = entityAt(g_, i).end;
                    return p;
                }
                failAt(p.line, "the POLYLINE that starts here has no SEQEND; the file is cut short or damaged");
            }
            const Entity v = entityAt(g_, i);
            TPOS point;
            bool hasX = false;
            for (std::size_t k = v.first + 1; k < v.end; ++k) {
                const Group& g = g_[k];
                switch (g.code) {
                case 10: point.X = real(g); hasX = true; break;
                case 20: point.Y = real(g); break;
                case 42: p.bulged = p.bulged || real(g) != 0; break;
                // A spline's frame point, or a face record of a polyface mesh.
                case 70: p.mesh = p.mesh || (integer(g) & (16 | 128)) != 0; break;
                default: break;
                }
            }
            if (!hasX)
                failAt(g_[i].line, "a VERTEX without its x (group 10)");
            p.points.push_back(point);
            i = v.end;
        }
    }

    void polyline(Polyline p, const std::string& type)
    {
        const bool outline = p.at.layer == "POLY";
        if (!outline && p.at.layer != "STEEL")
            return skip(type + " on another layer than POLY or STEEL");
        if (p.at.paperSpace)
            return skip(type + " in paper space");
        if (p.mesh)
            return skip("POLYLINE mesh");
        if (p.bulged)
            return skip(type + " with arcs (bulged vertices)");
        if (!p.at.planar())
            return skip(type + " outside the drawing plane");
        if (!outline && p.points.empty())
            return skip(type + " without vertices");
        if (!p.points.empty() && p.points.size() < 3)
            failAt(p.line, type + " on layer " + p.at.layer + " has " + std::to_string(p.points.size()) +
                               " vertices; a polygon needs at least 3");
        TPOLYSHAPE shape;
        shape.setNPoint(static_cast<int>(p.points.size()));
        for (std::size_t k = 0; k < p.points.size(); ++k)
            shape.PT[k] = TPOS{p.at.x(p.points[k].X), p.points[k].Y};
        if (outline) {
            if (sawOutline_)
                ++d_.report.earlierOutlines;
            sawOutline_ = true;
            d_.outline = std::move(shape);
        } else {
            d_.steel.push_back(std::move(shape));
        }
    }

    void circle(const Entity& e)
    {
        Circle c;
        c.line = g_[e.first].line;
        c.lastLine = e.end < g_.size() ? g_[e.end].line - 1 : g_.back().line + 1;
        for (std::size_t k = e.first + 1; k < e.end; ++k) {
            const Group& g = g_[k];
            if (c.at.take(g))
                continue;
            switch (g.code) {
            case 10: c.x = real(g); break;
            case 20: c.y = real(g); break;
            case 40: c.r = real(g); break;
            default: break;
            }
        }
        if (!c.x || !c.y)
            failAt(c.line, "a CIRCLE without its centre (groups 10 and 20)");
        if (c.at.paperSpace)
            return skip("CIRCLE in paper space");
        if (!c.at.planar())
            return skip("CIRCLE outside the drawing plane");
        if (!(c.r > 0))
            return skip("CIRCLE without a radius");
        TBAR bar;
        bar.X = c.at.x(*c.x);
        bar.Y = *c.y;
        bar.DB = 2 * c.r;
        // A circle too large for any bar is refused as the section file's
        // reader refuses such a diameter.
        if (const auto fault = barDiameterFault(bar.DB))
            failAt(c.line, "a CIRCLE of diameter " + Format("%g", {bar.DB}) + ": the bar diameter " + *fault);
        bar.RS = c.line;
        bar.RE = c.lastLine;
        d_.bars.push_back(bar);
    }

    void finish()
    {
        d_.report.outlinePoints = d_.outline.NPOINT;
        d_.report.steelShapes = static_cast<int>(d_.steel.size());
        d_.report.bars = static_cast<int>(d_.bars.size());
    }

    std::vector<Group> g_;
    DxfDrawing d_;
    bool sawOutline_ = false;
};

}  // namespace

DxfDrawing readDxfDrawing(const std::vector<std::string>& lines) { return Reader(lines).read(); }

std::vector<std::string> readDxfLines(const std::string& path)
{
    const std::string bytes = readFileBytes(path);
    if (bytes.rfind("AutoCAD Binary DXF", 0) == 0)
        throw FileError(path + ": a binary DXF file; save the drawing as ASCII DXF and import that");
    return decodeTextLines(bytes, path);
}

DxfImportReport importDxfFile(SectionModel& model, const std::string& path, int W, int H)
{
    DxfDrawing d;
    try {
        d = readDxfDrawing(readDxfLines(path));
    } catch (const FileError& e) {
        const std::string what = e.what();
        throw FileError(what.rfind(path, 0) == 0 ? what : path + ": " + what);
    }
    return installDxfDrawing(model, std::move(d), path, W, H);
}

DxfImportReport installDxfDrawing(SectionModel& model, DxfDrawing d, const std::string& path, int W, int H)
{
    if (d.outline.NPOINT == 0 && d.steel.empty() && d.bars.empty())
        throw FileError(path + ": the drawing holds no outline (a polyline on layer POLY), no steel shape "
                               "(a polyline on layer STEEL) and no circle; the section is unchanged");

    SectionModel next = model;
    CLEAR_MODEL(next);
    next.CONC_POLY = d.outline;
    for (const TPOLYSHAPE& s : d.steel)
        next.STEEL_POLY.append(s);
    for (const TBAR& b : d.bars)
        next.BARS.append(b);
    REMOVE_REP_REBAR(next);
    d.report.repeatedBars = d.report.bars - next.NBAR();
    d.report.bars = next.NBAR();
    try {
        recomputeGeometry(next, W, H);
    } catch (const GeometryError& e) {
        throw FileError(path + ": " + e.what() + "; the section is unchanged");
    }
    model = std::move(next);
    return d.report;
}

std::vector<std::string> describeDxfImport(const DxfImportReport& r)
{
    std::vector<std::string> out;
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    const std::string outline =
        r.outlinePoints == 0 ? std::string("no outline") : "an outline of " + count(r.outlinePoints, "point", "points");
    out.push_back("Read " + outline + ", " + count(r.steelShapes, "steel shape", "steel shapes") + " and " +
                  count(r.bars, "bar", "bars") + ".");
    if (r.earlierOutlines > 0)
        out.push_back("The outline is the last polyline on layer POLY; " +
                      count(r.earlierOutlines, "earlier one was", "earlier ones were") + " left out.");
    if (r.repeatedBars > 0)
        out.push_back("Dropped " + count(r.repeatedBars, "circle", "circles") +
                      " whose centre repeats an earlier one.");
    if (!r.skipped.empty()) {
        std::string s = "Skipped what the section cannot use:";
        for (std::size_t k = 0; k < r.skipped.size(); ++k)
            s += (k == 0 ? " " : ", ") + std::to_string(r.skipped[k].count) + " " + r.skipped[k].kind;
        out.push_back(s + ".");
    }
    return out;
}

}  // namespace velt
