/*
 * Reads an ASCII DXF drawing and makes it the outline, steel shapes and bars of a section.
 * importDxfFile opens the file and calls readDxfDrawing, whose Reader takes code and value groups
 * from a GroupStream, gathers shapes in drawing units and converts them in finish(), when the unit
 * is settled. installDxfDrawing then tests the shapes and bars with the rounding of the section
 * file, fills a copy of the model and moves it over the original at the end, so that a refused
 * drawing changes nothing. describeDxfImport puts the report into sentences.
 */
#include "io/dxf_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <numbers>
#include <optional>
#include <utility>

#include "builders/section_shapes.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/material_rules.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "model/section_check.h"

namespace velt {

// ---------------------------------------------------------------- arcs

namespace {

// The smallest whole number not below x, where x a rounding error above a
// whole number counts as that number.
double ceilOf(double x) { return std::ceil(x - 1e-9 * std::max(1.0, x)); }

// Chords for an arc of `angle` radians (absolute) and radius r.
double chordsNeeded(double angle, double r, double meshSize)
{
    // The count stays a double so that callers can compare a huge one with MAX_ARC_CHORDS before
    // casting it to int.
    double n = ceilOf(angle / (CHORD_MAX_DEGREES * std::numbers::pi / 180));
    const double sagitta = CHORD_SAGITTA_SHARE * meshSize;
    // A chord over the half-angle φ lies r·(1 − cos φ) = 2r·sin²(φ/2) from
    // its arc.
    if (sagitta < 2 * r) {
        // Solves the formula above for φ. With r = 100 and a sagitta of 1, φ is 0.1415 rad, so a
        // full circle needs 6.2832 / 0.2831 = 22.2, hence 23 chords. When the sagitta is 2r or
        // more, the condition above leaves just the limit in degrees, and the argument of asin
        // stays below 1.
        const double halfAngle = 2 * std::asin(std::sqrt(sagitta / (2 * r)));
        n = std::max(n, ceilOf(angle / (2 * halfAngle)));
    }
    return std::max(n, 1.0);
}

[[noreturn]] void tooManyChords(double r, double meshSize)
{
    // The message carries neither file nor line; shapeOf adds the line for a polyline's arc,
    // finish() for a circle.
    throw FileError("an arc of radius " + Format("%g", {r}) + " mm would need more than " +
                    std::to_string(MAX_ARC_CHORDS) + " chords to stay within " +
                    Format("%g", {CHORD_SAGITTA_SHARE * meshSize}) + " mm of it at the mesh size of " +
                    Format("%g", {meshSize}) + " mm");
}

}  // namespace

std::vector<TPOS> chordsOfArc(TPOS from, TPOS to, double bulge, double meshSize)
{
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    const double c = std::hypot(dx, dy);
    // An empty result tells the caller to join the two points by a straight line. It also comes
    // back when one chord is enough for the arc.
    if (bulge == 0 || !(c > 0) || !std::isfinite(c) || !std::isfinite(bulge))
        return {};
    // A bulge is the tangent of a quarter of the arc's angle, so bulge 1 is a half circle.
    const double angle = 4 * std::atan(bulge);  // signed, anticlockwise positive
    const double r = c / (2 * std::sin(std::fabs(angle) / 2));
    // The centre, relative to `from`: on the chord's perpendicular bisector,
    // on the side away from the arc's middle.
    const double toCentre = c / 2 * (1 - bulge * bulge) / (2 * bulge);
    // (-dy, dx) / c points to the left of the chord, and toCentre changes sign once the arc
    // exceeds a half circle. From (0, 0) to (2, 0) with bulge 0.5, toCentre is 0.75, the centre
    // (1, 0.75) and r 1.25.
    const double cx = dx / 2 - dy / c * toCentre, cy = dy / 2 + dx / c * toCentre;
    const double n = chordsNeeded(std::fabs(angle), r, meshSize);
    if (n > MAX_ARC_CHORDS)
        tooManyChords(r, meshSize);
    const int count = static_cast<int>(n);
    // The direction of `from` as seen from the centre. Because `angle` keeps its sign, the loop
    // below walks clockwise arcs too.
    const double start = std::atan2(-cy, -cx);
    std::vector<TPOS> out;
    out.reserve(static_cast<std::size_t>(count - 1));
    // Both ends are left out: the caller has them as vertices of the polyline, and recomputing
    // them would bring in rounding errors.
    for (int k = 1; k < count; ++k) {
        const double a = start + angle * k / count;
        // The small offsets are summed first and the large coordinate of `from` is added last,
        // which keeps digits for a shape far from the origin.
        out.push_back(TPOS{from.X + (cx + r * std::cos(a)), from.Y + (cy + r * std::sin(a))});
    }
    return out;
}

int circlePoints(double r, double meshSize)
{
    double n = std::max(24.0, chordsNeeded(2 * std::numbers::pi, r, meshSize));
    // Rounds up to a multiple of 4, so 25 becomes 28. The limit is tested afterwards and therefore
    // holds for the number returned.
    n = 4 * std::ceil(n / 4);
    if (n > MAX_ARC_CHORDS)
        tooManyChords(r, meshSize);
    return static_cast<int>(n);
}

const DxfUnit* dxfUnit(int code)
{
    static const DxfUnit units[] = {
        {1, "inches", 25.4},       {2, "feet", 304.8},          {4, "millimetres", 1}, {5, "centimetres", 10},
        {6, "metres", 1000},       {8, "microinches", 25.4e-6}, {9, "mils", 0.0254},   {10, "yards", 914.4},
        {13, "micrometres", 1e-3}, {14, "decimetres", 100},
    };
    // The table is static, so the returned pointer stays valid after the call; a code not listed
    // gives null.
    for (const DxfUnit& u : units)
        if (u.code == code)
            return &u;
    return nullptr;
}

namespace {

// ---------------------------------------------------------------- groups

// One group: its code, its value line as written, and the 1-based line of
// the code.
struct Group {
    int code = 0;
    std::string value;
    // The value stands on the line after this one, which is why complaints about a value report
    // line + 1.
    long long line = 0;
};

std::string trimmed(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    // The cast matters: where char is signed, the bytes of a non-ASCII name would be negative and
    // would be trimmed as if they were blanks.
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

std::string upper(std::string s)
{
    // Changes ASCII letters alone and leaves other bytes as they are, independent of the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

[[noreturn]] void failAt(long long line, const std::string& reason)
{
    // The path is missing here on purpose of the callers' split: importDxfFile puts it in front of
    // messages that do not begin with it.
    throw FileError("line " + std::to_string(line) + ": " + reason);
}

// The groups of the file one at a time, with one read ahead. Every group is
// two lines, so a value can never be taken for a code, whatever it reads.
class GroupStream {
public:
    explicit GroupStream(TextLineReader& lines) : lines_(lines) {}

    const Group& peek()
    {
        // The group stays in ahead_ until take() removes it, so repeated peeks return the same
        // one. The reference must not be used after the next take().
        if (!ahead_) {
            ahead_.emplace();
            read(*ahead_);
        }
        return *ahead_;
    }
    Group take()
    {
        peek();
        Group g = std::move(*ahead_);
        ahead_.reset();
        return g;
    }

private:
    void read(Group& g)
    {
        // Running out of lines is an error even between groups, because a complete file stops the
        // Reader at its EOF marker before that. It also ends the loops that wait for the next code
        // 0.
        if (!lines_.next(codeLine_)) {
            if (lines_.lineNumber() == 0)
                throw FileError("the file is empty");
            failAt(lines_.lineNumber(), "the file ends without EOF; it is cut short or damaged");
        }
        g.line = lines_.lineNumber();
        if (!TryStrToInt(codeLine_, g.code) || g.code < 0)
            failAt(g.line, "'" + shortText(codeLine_) + "' is not a DXF group code");
        if (!lines_.next(g.value))
            failAt(g.line, "group code " + std::to_string(g.code) + " has no value; the file is cut short");
    }

    TextLineReader& lines_;
    std::optional<Group> ahead_;
    std::string codeLine_;
};

double real(const Group& g)
{
    double v = 0;
    if (!TryStrToFloat(g.value, v))
        failAt(g.line + 1, "'" + shortText(g.value) + "' is not a valid floating point value");
    return v;
}

int integer(const Group& g)
{
    int v = 0;
    if (!TryStrToInt(g.value, v))
        failAt(g.line + 1, "'" + shortText(g.value) + "' is not a valid integer value");
    return v;
}

// ---------------------------------------------------------------- entities

// What the polylines and circles have in common: the layer, whether the
// entity lies in the drawing plane, and the mirror of a reversed extrusion.
struct Placement {
    std::string layer;
    bool paperSpace = false;
    // The extrusion direction. An entity that leaves these groups out keeps the default, pointing
    // straight up out of the drawing plane.
    double ex = 0, ey = 0, ez = 1;

    // The vector need not have length 1; either sign of ez is accepted, and mirrored() deals with
    // the negative one.
    bool planar() const { return std::fabs(ex) < 1e-9 && std::fabs(ey) < 1e-9 && ez != 0; }
    // Object coordinates of an entity seen from below have x reversed.
    bool mirrored() const { return ez < 0; }

    // Takes a group that belongs to the placement; false for any other.
    bool take(const Group& g)
    {
        // Returning true means the group is used up, so the entity readers go on to the next one
        // without looking at its code.
        switch (g.code) {
        case 8:
            layer = trimmed(g.value);
            return true;
        case 67:
            paperSpace = integer(g) == 1;
            return true;
        case 210:
            ex = real(g);
            return true;
        case 220:
            ey = real(g);
            return true;
        case 230:
            ez = real(g);
            return true;
        default:
            return false;
        }
    }
};

enum class Role { Outline, Steel, Other };

Role roleOf(const std::string& layer)
{
    // Letter case is ignored here, so a layer "Poly" counts as the outline layer.
    const std::string u = upper(layer);
    return u == "POLY" ? Role::Outline : u == "STEEL" ? Role::Steel : Role::Other;
}

// A polyline or a circle on POLY or STEEL, in drawing units as read.
struct RawShape {
    std::vector<TPOS> points;
    // Holds just the non-zero bulges, in ascending vertex order. shapeOf walks the list once
    // alongside the points and depends on that order.
    std::vector<std::pair<std::size_t, double>> bulges;  // vertex → bulge of the segment from it
    bool closed = false;
    bool mirrored = false;
    bool circle = false;
    TPOS centre;
    double r = 0;
    DxfDrawing::Source source;
};

// What the reader was doing, for the message when memory runs out.
struct Progress {
    long long line = 0;
    // Points to string literals, so updating it allocates nothing and it can still be read after
    // memory has run out.
    const char* what = "the file";
};

class Reader {
public:
    Reader(std::istream& in, const std::string& name, double meshSize, Progress& progress)
        : lines_(in, name), groups_(lines_), name_(name), meshSize_(meshSize), progress_(progress)
    {
    }

    DxfDrawing read()
    {
        // Tested before the first group is taken, since binary data would otherwise fail with a
        // puzzling complaint about a group code.
        if (lines_.head().rfind("AutoCAD Binary DXF", 0) == 0)
            throw FileError(name_ + ": a binary DXF file; save the drawing as ASCII DXF and import that");
        std::string section;
        bool unitsNext = false;  // the header variable being read is $INSUNITS
        while (true) {
            const Group g = groups_.take();
            if (g.code != 0) {
                if (section == "HEADER") {
                    // Each code 9 names a new header variable and so resets the flag; a group 70
                    // that belongs to another variable is thereby left alone.
                    if (g.code == 9)
                        unitsNext = trimmed(g.value) == "$INSUNITS";
                    else if (unitsNext && g.code == 70)
                        units(g);
                }
                continue;
            }
            const std::string marker = trimmed(g.value);
            if (marker == "EOF")
                break;
            if (marker == "SECTION") {
                // The name is only peeked at. The main loop takes it next and drops it as an
                // ordinary group. A section without a name gets an empty one and is passed over.
                section = groups_.peek().code == 2 ? trimmed(groups_.peek().value) : std::string();
                continue;
            }
            if (marker == "ENDSEC") {
                section.clear();
                continue;
            }
            // Entities in other sections, such as those inside block definitions, are not read.
            if (section == "ENTITIES")
                entity(g);
        }
        // Conversion waits for the end of the file, when the unit and the final outline are known.
        finish();
        return std::move(d_);
    }

private:
    void units(const Group& g)
    {
        const int code = integer(g);
        if (code == 0)
            return;  // unitless: read as mm
        const DxfUnit* unit = dxfUnit(code);
        if (!unit)
            failAt(g.line + 1, "$INSUNITS " + std::to_string(code) +
                                   " names a unit no section is drawn in; this import reads inches, feet, yards, "
                                   "mils, microinches, metres, decimetres, centimetres, millimetres and "
                                   "micrometres");
        // Without this the flag stays false, and describeDxfImport then says that the drawing was
        // read as mm.
        d_.report.unitGiven = true;
        d_.report.unit = *unit;
    }

    void skip(const std::string& kind)
    {
        // Kinds are kept in the order they first appear, with one entry per kind and a count.
        for (DxfImportReport::Skipped& s : d_.report.skipped)
            if (s.kind == kind) {
                ++s.count;
                return;
            }
        d_.report.skipped.push_back({kind, 1});
    }

    void skipRest()
    {
        // Stops in front of the next code 0 without taking it, so the caller still sees where the
        // next entity begins.
        while (groups_.peek().code != 0)
            groups_.take();
    }

    // Reads the entity whose type group is `type` up to the next entity.
    void entity(const Group& type)
    {
        // Set before the entity is read, so that a failed allocation inside it can be reported
        // with the line it starts on.
        progress_ = {type.line, "the entity"};
        if (type.value == "LWPOLYLINE")
            return lwPolyline(type.line);
        if (type.value == "POLYLINE")
            return oldPolyline(type.line);
        if (type.value == "CIRCLE")
            return circle(type);
        skipRest();
        skip(type.value);
    }

    void lwPolyline(long long line)
    {
        progress_.what = "the vertices of the LWPOLYLINE";
        Placement at;
        RawShape s;
        while (groups_.peek().code != 0) {
            const Group g = groups_.take();
            if (at.take(g))
                continue;
            switch (g.code) {
            case 10:
                // Group 10 opens a vertex; the groups 20 and 42 that follow apply to the last one
                // opened.
                s.points.push_back(TPOS{real(g), 0});
                break;
            case 20:
                if (s.points.empty())
                    failAt(g.line, "a vertex's y (group 20) before its x (group 10)");
                s.points.back().Y = real(g);
                break;
            case 42:
                // Zero bulges are not stored, so an empty list means that the polyline has no
                // arcs. shapeOf and polyline() rely on this.
                if (const double b = real(g); b != 0 && !s.points.empty())
                    s.bulges.emplace_back(s.points.size() - 1, b);
                break;
            case 70:
                // Bit 1 of the flags marks a closed polyline. It matters for the last vertex's
                // bulge, as shapeOf treats the points as a polygon either way.
                s.closed = (integer(g) & 1) != 0;
                break;
            default:
                break;
            }
        }
        polyline(std::move(s), at, "LWPOLYLINE", line, false);
    }

    // A POLYLINE and the VERTEX entities up to its SEQEND.
    void oldPolyline(long long line)
    {
        progress_.what = "the vertices of the POLYLINE";
        Placement at;
        RawShape s;
        bool mesh = false;  // a polyface or polygon mesh, not an outline
        while (groups_.peek().code != 0) {
            const Group g = groups_.take();
            // The header's groups 10 and 20 are ignored: the vertices come from the VERTEX
            // entities that follow.
            if (!at.take(g) && g.code == 70) {
                const int flags = integer(g);
                mesh = (flags & (16 | 64)) != 0;
                s.closed = (flags & 1) != 0;
            }
        }
        // Only the coordinates, bulge and flags of a VERTEX are read. Its own layer is ignored, so
        // the layer of the POLYLINE decides for the whole shape.
        while (groups_.peek().value == "VERTEX") {
            const long long vertexLine = groups_.take().line;
            TPOS point;
            bool hasX = false;
            double bulge = 0;
            while (groups_.peek().code != 0) {
                const Group g = groups_.take();
                switch (g.code) {
                case 10:
                    point.X = real(g);
                    hasX = true;
                    break;
                case 20:
                    point.Y = real(g);
                    break;
                case 42:
                    bulge = real(g);
                    break;
                // A spline's frame point, or a face record of a polyface mesh.
                case 70:
                    // One such vertex is enough to have the whole POLYLINE skipped as a mesh.
                    mesh = mesh || (integer(g) & (16 | 128)) != 0;
                    break;
                default:
                    break;
                }
            }
            if (!hasX)
                failAt(vertexLine, "a VERTEX without its x (group 10)");
            s.points.push_back(point);
            if (bulge != 0)
                s.bulges.emplace_back(s.points.size() - 1, bulge);
        }
        // The error names the line where the POLYLINE starts, as the place where reading stopped
        // may be far from it.
        if (groups_.peek().value != "SEQEND")
            failAt(line, "the POLYLINE that starts here has no SEQEND; the file is cut short or damaged");
        groups_.take();
        // SEQEND can carry groups of its own, such as a layer, which have to go before the next
        // entity.
        skipRest();
        polyline(std::move(s), at, "POLYLINE", line, mesh);
    }

    void otherLayer(const std::string& layer)
    {
        // Names that differ only in case share one entry, which keeps the spelling met first.
        // installDxfDrawing lists these layers when no outline was found.
        for (DxfImportReport::Layer& l : d_.report.otherPolylineLayers)
            if (upper(l.name) == upper(layer)) {
                ++l.polylines;
                return;
            }
        d_.report.otherPolylineLayers.push_back({layer, 1});
    }

    void polyline(RawShape s, const Placement& at, const std::string& type, long long line, bool mesh)
    {
        // The first test that fails names the reason, so a polyline is counted under one heading.
        // With the layer tested first, a polyline on a foreign layer is listed there even if it is
        // also a mesh or in paper space.
        const Role role = roleOf(at.layer);
        if (role == Role::Other) {
            otherLayer(at.layer);
            return skip(type + " on another layer than POLY or STEEL");
        }
        if (at.paperSpace)
            return skip(type + " in paper space");
        if (mesh)
            return skip("POLYLINE mesh");
        if (!at.planar())
            return skip(type + " outside the drawing plane");
        if (role == Role::Steel && s.points.empty())
            return skip(type + " without vertices");
        // Two vertices with arcs between them can make a round shape.
        if (!s.points.empty() && s.points.size() < 3 && s.bulges.empty())
            failAt(line, type + " on layer " + at.layer + " has " + std::to_string(s.points.size()) +
                             " vertices; a polygon needs at least 3");
        // The mirroring is just noted here; shapeOf applies it together with the scale.
        s.mirrored = at.mirrored();
        s.source = {line, type + " on layer " + at.layer};
        keep(std::move(s), role);
    }

    void keep(RawShape s, Role role)
    {
        if (role == Role::Outline) {
            // The latest outline replaces the one before, so three outlines in a drawing leave the
            // third and a count of 2.
            if (outline_)
                ++d_.report.earlierOutlines;
            outline_ = std::move(s);
        } else {
            steel_.push_back(std::move(s));
        }
    }

    void circle(const Group& type)
    {
        Placement at;
        // Optional, so that a missing coordinate can be told from a genuine 0.
        std::optional<double> x, y;
        double r = 0;
        while (groups_.peek().code != 0) {
            const Group g = groups_.take();
            if (at.take(g))
                continue;
            switch (g.code) {
            case 10:
                x = real(g);
                break;
            case 20:
                y = real(g);
                break;
            case 40:
                r = real(g);
                break;
            default:
                break;
            }
        }
        // The group ahead is the next entity's type, so the line before its code is the last line
        // of this circle. This must be read before that group is taken.
        const long long lastLine = groups_.peek().line - 1;
        if (!x || !y)
            failAt(type.line, "a CIRCLE without its centre (groups 10 and 20)");
        if (at.paperSpace)
            return skip("CIRCLE in paper space");
        if (!at.planar())
            return skip("CIRCLE outside the drawing plane");
        if (!(r > 0))
            return skip("CIRCLE without a radius");
        // x is already reversed here, for bars and round shapes alike. The RawShape below
        // therefore keeps mirrored false, or shapeOf would reverse it a second time.
        const double cx = at.mirrored() ? -*x : *x;
        // A circle on POLY or STEEL is a shape; on another layer it is a bar.
        if (const Role role = roleOf(at.layer); role != Role::Other) {
            RawShape s;
            s.circle = true;
            s.centre = TPOS{cx, *y};
            s.r = r;
            s.source = {type.line, "CIRCLE on layer " + at.layer};
            return keep(std::move(s), role);
        }
        TBAR bar;
        bar.X = cx;
        bar.Y = *y;
        bar.DB = 2 * r;
        bar.RS = static_cast<int>(std::min<long long>(type.line - 1, INT32_MAX));
        bar.RE = static_cast<int>(std::min<long long>(lastLine - 1, INT32_MAX));
        d_.bars.push_back(bar);
    }

    // A kept shape in mm, its arcs made into chords. A polyline without arcs
    // gives up its points, which are converted where they are.
    TPOLYSHAPE shapeOf(RawShape& s)
    {
        const double scale = d_.report.unit.mm;
        auto mm = [&](TPOS p) { return TPOS{(s.mirrored ? -p.X : p.X) * scale, p.Y * scale}; };
        TPOLYSHAPE out;
        if (!s.circle && s.bulges.empty()) {
            for (TPOS& p : s.points)
                p = mm(p);
            // NPOINT is set before the spare element is added, so the spare is not counted as a
            // vertex. Moving the vector spares a copy of a large polyline.
            out.NPOINT = static_cast<int>(s.points.size());
            s.points.emplace_back();  // the spare element
            out.PT = std::move(s.points);
            return out;
        }
        if (s.circle) {
            const TPOS c = mm(s.centre);
            const double r = s.r * scale;
            // The round shape is generated about the origin with r already in mm, then shifted to
            // its centre.
            std::vector<TPOS> points = shapes::circle(2 * r, circlePoints(r, meshSize_));
            for (TPOS& p : points)
                p = TPOS{c.X + p.X, c.Y + p.Y};
            ++d_.report.roundShapes;
            out = shapes::polygon(points);
            return out;
        }
        const std::size_t n = s.points.size();
        std::vector<TPOS> points;
        points.reserve(n);
        std::size_t b = 0;
        for (std::size_t i = 0; i < n; ++i) {
            points.push_back(mm(s.points[i]));
            // The last vertex's arc closes the polyline, when it is closed.
            while (b < s.bulges.size() && s.bulges[b].first < i)
                ++b;
            // On an open polyline the last vertex's bulge leads nowhere and is ignored. On a
            // closed one, (i + 1) % n takes the arc back to the first vertex.
            if (b < s.bulges.size() && s.bulges[b].first == i && (i + 1 < n || s.closed)) {
                // Reversing x turns anticlockwise arcs into clockwise ones, so the bulge must
                // change sign with the points.
                const double bulge = s.mirrored ? -s.bulges[b].second : s.bulges[b].second;
                std::vector<TPOS> chords;
                try {
                    chords = chordsOfArc(mm(s.points[i]), mm(s.points[(i + 1) % n]), bulge, meshSize_);
                } catch (const FileError& e) {
                    failAt(s.source.line, "the " + s.source.what + ": " + e.what());
                }
                // The limit in chordsOfArc holds for a single arc; this sum also bounds a drawing
                // with a great many of them.
                generated_ += chords.size();
                if (generated_ > MAX_DRAWING_CHORDS)
                    failAt(s.source.line, "the arcs of the drawing would need more than " +
                                              std::to_string(MAX_DRAWING_CHORDS) + " chords at the mesh size of " +
                                              Format("%g", {meshSize_}) + " mm");
                // No points means that the segment stays straight, either because it has no length
                // or because one chord is enough, and it is not reported as an arc.
                if (!chords.empty()) {
                    ++d_.report.arcs;
                    // The points lie between the ends, so 5 points make 6 chords.
                    d_.report.arcChords += static_cast<int>(chords.size()) + 1;
                    points.insert(points.end(), chords.begin(), chords.end());
                }
            }
        }
        // polyline() lets a shape of one or two vertices through if it has arcs, so the number is
        // tested again once their chords are in.
        if (!points.empty() && points.size() < 3)
            failAt(s.source.line,
                   s.source.what + " has " + std::to_string(points.size()) + " vertices; a polygon needs at least 3");
        out.setNPoint(static_cast<int>(points.size()));
        std::copy(points.begin(), points.end(), out.PT.begin());
        return out;
    }

    void finish()
    {
        progress_ = {0, "the shapes of the drawing (their arcs made into chords)"};
        d_.report.meshSize = meshSize_;
        if (outline_) {
            try {
                d_.outline = shapeOf(*outline_);
            } catch (const FileError& e) {
                // For polylines, shapeOf has already put the line into the message. For circles
                // nothing has yet, hence the distinction here and in the loop below.
                if (outline_->circle)
                    failAt(outline_->source.line, "the " + outline_->source.what + ": " + e.what());
                throw;
            }
            d_.outlineSource = outline_->source;
            if (outline_->circle)
                d_.report.roundOutlinePoints = d_.outline.NPOINT;
        }
        for (RawShape& s : steel_) {
            try {
                d_.steel.push_back(shapeOf(s));
            } catch (const FileError& e) {
                if (s.circle)
                    failAt(s.source.line, "the " + s.source.what + ": " + e.what());
                throw;
            }
            d_.steelSources.push_back(s.source);
            s.points = {};
        }
        const double scale = d_.report.unit.mm;
        // Bars were stored in drawing units; from here on they are in mm, as the diameter test
        // needs.
        for (TBAR& bar : d_.bars) {
            bar.X *= scale;
            bar.Y *= scale;
            bar.DB *= scale;
            // A circle too large for any bar is refused as the section file's
            // reader refuses such a diameter.
            if (const auto fault = barDiameterFault(bar.DB))
                failAt(bar.RS + 1, "a CIRCLE of diameter " + Format("%g", {bar.DB}) + ": the bar diameter " + *fault);
        }
        d_.report.outlinePoints = d_.outline.NPOINT;
        d_.report.steelShapes = static_cast<int>(d_.steel.size());
        d_.report.bars = static_cast<int>(d_.bars.size());
    }

    TextLineReader lines_;
    GroupStream groups_;
    std::string name_;
    double meshSize_;
    Progress& progress_;
    DxfDrawing d_;
    std::optional<RawShape> outline_;
    std::vector<RawShape> steel_;
    std::size_t generated_ = 0;  // points the arcs added
};

// ---------------------------------------------------------------- checks

// A value as the section file keeps it: written with five decimals, read
// back.
double fileValue(double v)
{
    double back = 0;
    // 1.234567 comes back as 1.23457. If the text cannot be read back, the value is returned
    // unchanged.
    return TryStrToFloat(Format("%0.5F", {v}), back) ? back : v;
}

TPOLYSHAPE asFileKeepsIt(const TPOLYSHAPE& s)
{
    TPOLYSHAPE q = s;
    for (TPOS& p : q.PT)
        p = TPOS{fileValue(p.X), fileValue(p.Y)};
    return q;
}

// Twice the signed area, summed relative to `ref` so that a shape far from
// the origin keeps its digits.
double areaAbout(const TPOLYSHAPE& s, TPOS ref)
{
    double a = 0;
    for (int i = 0; i < s.NPOINT; ++i) {
        const TPOS& p = s.PT[static_cast<std::size_t>(i)];
        const TPOS& q = s.PT[static_cast<std::size_t>((i + 1) % s.NPOINT)];
        // Positive for an anticlockwise shape; the modulo above closes it from the last vertex to
        // the first. A unit square gives 2.
        a += (p.X - ref.X) * (q.Y - ref.Y) - (q.X - ref.X) * (p.Y - ref.Y);
    }
    return a;
}

// The share by which the file's decimals may change a shape or a diameter.
constexpr double kFileChange = 1e-4;

std::string percent(double share) { return Format("%0.3g", {share * 100}) + " %"; }

// What the section file's reader would refuse of one shape, said at the
// line of its entity.
void checkShape(const TPOLYSHAPE& shape, const DxfDrawing::Source& source, bool outline, const std::string& path)
{
    // A drawing of steel shapes alone has an empty outline, which is allowed.
    if (shape.NPOINT == 0)
        return;
    auto refuse = [&](const std::string& reason) {
        throw FileError(path + ": line " + std::to_string(source.line) + ": the " + source.what + " " + reason +
                        "; the section is unchanged");
    };
    TPOLYSHAPE kept = asFileKeepsIt(shape);
    const double drawn = areaAbout(shape, shape.PT[0]);
    // Both areas are taken about the same point, so the difference comes from the rounding. A
    // square of side 0.000024 mm is kept with side 0.00002, and its area changes by 30.6 %. Where
    // the drawn area is 0 the quotient means nothing; the next test lets that case through to
    // recomputeGeometry.
    const double change = std::fabs(areaAbout(kept, shape.PT[0]) - drawn) / std::fabs(drawn);
    if (drawn != 0 && !(change <= kFileChange))
        refuse("is too small for the section file, which keeps lengths to 0.00001 mm: kept so, its area would "
               "change by " +
               percent(change) + " (is the drawing's unit right?)");
    // The reader's own rules judge the shape as the file would hold it.
    SectionModel alone = FormCreate();
    // The model holds nothing but this shape, so an error from recomputeGeometry can be blamed on
    // this entity's line.
    CLEAR_MODEL(alone);
    if (outline) {
        alone.CONC_POLY = std::move(kept);
    } else {
        alone.STEEL_POLY.setCount(1);
        // STEEL_POLY is indexed from 1.
        alone.STEEL_POLY[1] = std::move(kept);
    }
    const TPOLYSHAPE& judged = outline ? alone.CONC_POLY : alone.STEEL_POLY[1];
    try {
        recomputeGeometry(alone);
    } catch (const GeometryError& e) {
        // A bow tie's halves cancel: that it crosses itself is the reason.
        if (const auto crossing = findSelfCrossing(judged)) {
            // The full stop is removed because refuse() continues the sentence with a semicolon.
            std::string text = selfCrossingText("", *crossing);
            if (!text.empty() && text.back() == '.')
                text.pop_back();
            refuse(trimmed(text));
        }
        std::string reason = e.what();
        refuse("cannot be a section's shape: " + reason);
    }
}

void checkBar(const TBAR& bar, const std::string& path)
{
    auto refuse = [&](const std::string& reason) {
        throw FileError(path + ": line " + std::to_string(bar.RS + 1) + ": a CIRCLE of diameter " +
                        Format("%g", {bar.DB}) + " mm" + reason + "; the section is unchanged");
    };
    const double kept = fileValue(bar.DB);
    // The division needs a diameter above 0, which circle() ensures by skipping radii that are not
    // positive.
    const double change = std::fabs(kept - bar.DB) / bar.DB;
    if (!(change <= kFileChange))
        refuse(" is too small for the section file, which keeps lengths to 0.00001 mm: kept so, its diameter "
               "would change by " +
               percent(change) + " (is the drawing's unit right?)");
    // finish() tested the diameter as drawn; this tests the rounded one, which may fall on the
    // other side of a limit.
    if (const auto fault = barDiameterFault(kept))
        refuse(": the bar diameter " + *fault);
}

// A length as the summary shows it: six significant digits, so that a
// diameter converted from inches reads 25, not 25.0000000000016.
std::string diameterText(double v) { return Format("%0.6g", {v}); }

std::string layerList(const std::vector<DxfImportReport::Layer>& layers)
{
    std::string s;
    // Gives, for example, "WALL" (3), "AXIS" (1), with the quotes included.
    for (std::size_t k = 0; k < layers.size(); ++k)
        s += (k == 0 ? "" : ", ") + ("\"" + layers[k].name + "\" (" + std::to_string(layers[k].polylines) + ")");
    return s;
}

}  // namespace

DxfDrawing readDxfDrawing(std::istream& bytes, const std::string& name, double meshSize)
{
    // Declared outside the try block, because the Reader is destroyed before the handler runs and
    // the handler still needs to know how far it got.
    Progress progress;
    try {
        Reader reader(bytes, name, meshSize, progress);
        return reader.read();
    } catch (const std::bad_alloc&) {
        // The reader and what it held are gone by now.
        const std::string where = progress.line > 0 ? "line " + std::to_string(progress.line) + ": " : "";
        throw FileError(where + "not enough memory to read " + progress.what +
                        (progress.line > 0 ? " that starts here" : ""));
    }
}

DxfImportReport importDxfFile(SectionModel& model, const std::string& path)
{
    DxfDrawing d;
    try {
        std::ifstream in = openForReading(path);
        // The mesh size decides how finely arcs are divided; a model without a positive one gets
        // 100 mm.
        d = readDxfDrawing(in, path, model.MESH_SIZE > 0 ? model.MESH_SIZE : 100);
    } catch (const FileError& e) {
        const std::string what = e.what();
        // Some messages, such as the one for a binary file, already begin with the path, which
        // should not appear twice.
        throw FileError(what.rfind(path, 0) == 0 ? what : path + ": " + what);
    }
    try {
        return installDxfDrawing(model, std::move(d), path);
    } catch (const std::bad_alloc&) {
        throw FileError(path + ": not enough memory to make the drawing a section; the section is unchanged");
    }
}

DxfImportReport installDxfDrawing(SectionModel& model, DxfDrawing d, const std::string& path)
{
    // Refers into the local drawing `d`, whose shapes are moved away further down while the report
    // stays in place.
    DxfImportReport& r = d.report;
    const bool noOutline = d.outline.NPOINT == 0;
    // This comes before the test for an entirely empty drawing, so steel shapes do not save a
    // drawing that has polylines on other layers but no outline: one shape on STEEL and one
    // polyline on "WALL" are refused. Steel shapes alone pass.
    if (noOutline && !r.otherPolylineLayers.empty())
        throw FileError(path + ": the drawing holds no outline (a polyline or circle on layer POLY); its " +
                        (d.steel.empty() ? "" : "other ") + "polylines are on layers " +
                        layerList(r.otherPolylineLayers) + ": put the outline on layer POLY" +
                        (d.steel.empty() ? "" : " (or leave only steel shapes, on layer STEEL)") +
                        "; the section is unchanged");
    if (noOutline && d.steel.empty())
        throw FileError(path +
                        ": the drawing holds no outline (a polyline or circle on layer POLY) and no steel "
                        "shape (a polyline or circle on layer STEEL)" +
                        (d.bars.empty()
                             ? std::string()
                             : ", only " + std::to_string(d.bars.size()) +
                                   (d.bars.size() == 1 ? " circle" : " circles") + ", and bars alone are no section") +
                        "; the section is unchanged");

    // The checks come before a model is built, while each shape still has its source and can be
    // reported with its line.
    checkShape(d.outline, d.outlineSource, true, path);
    for (std::size_t k = 0; k < d.steel.size(); ++k)
        checkShape(d.steel[k], d.steelSources[k], false, path);
    for (const TBAR& b : d.bars)
        checkBar(b, path);

    // Starting from a copy carries over whatever CLEAR_MODEL leaves alone, and keeps the caller's
    // model intact until the final move.
    SectionModel next = model;
    CLEAR_MODEL(next);
    next.CONC_POLY = std::move(d.outline);
    for (TPOLYSHAPE& s : d.steel)
        next.STEEL_POLY.append(std::move(s));
    d.steel = {};
    next.BARS.setCount(static_cast<int>(d.bars.size()));
    std::copy(d.bars.begin(), d.bars.end(), next.BARS.begin());
    d.bars = {};
    REMOVE_REP_REBAR(next);
    // r.bars still holds the number read from the drawing, so 12 circles of which 2 repeat a
    // centre give 2 here and 10 below.
    r.repeatedBars = r.bars - next.NBAR();
    r.bars = next.NBAR();
    try {
        recomputeGeometry(next);
    } catch (const VeltError& e) {
        throw FileError(path + ": " + e.what() + "; the section is unchanged");
    }

    std::map<std::string, int> counts;
    std::vector<std::pair<double, std::string>> order;
    for (const TBAR& b : next.BARS) {
        // Bars are grouped by the text shown, not by the exact number, so diameters that differ by
        // a conversion error fall together. The first bar of a group supplies its value.
        const std::string text = diameterText(b.DB);
        if (counts[text]++ == 0)
            order.emplace_back(b.DB, text);
    }
    // Largest diameter first, as the summary lists them.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    r.barDiameters.clear();
    for (const auto& [db, text] : order)
        r.barDiameters.push_back({db, counts[text]});

    // Nothing after the move can fail on the model's account; errors up to here have left it
    // unchanged.
    model = std::move(next);
    return r;
}

std::vector<std::string> describeDxfImport(const DxfImportReport& r)
{
    std::vector<std::string> out;
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    auto mm = [](double v) { return diameterText(v) + " mm"; };
    // A drawing without a unit and one declared as millimetres both have factor 1, so the missing
    // unit has to be asked about first.
    if (!r.unitGiven)
        out.push_back("The drawing names no unit ($INSUNITS): it was read as mm.");
    else if (r.unit.mm == 1)
        out.push_back("The drawing is in millimetres ($INSUNITS 4).");
    else
        out.push_back("The drawing is in " + std::string(r.unit.name) + " ($INSUNITS " + std::to_string(r.unit.code) +
                      "): its lengths were converted to mm (× " + Format("%g", {r.unit.mm}) + ").");

    const std::string outline =
        r.outlinePoints == 0 ? std::string("no outline") : "an outline of " + count(r.outlinePoints, "point", "points");
    std::string read = "Read " + outline + ", " + count(r.steelShapes, "steel shape", "steel shapes") + " and " +
                       count(r.bars, "bar", "bars");
    if (!r.barDiameters.empty()) {
        read += " (";
        for (std::size_t k = 0; k < r.barDiameters.size(); ++k)
            read += (k == 0 ? "" : ", ") + std::to_string(r.barDiameters[k].count) + " × " + mm(r.barDiameters[k].mm);
        read += ")";
    }
    out.push_back(read + ".");
    if (r.roundOutlinePoints > 0)
        out.push_back("The outline is a circle on layer POLY, made a polygon of " +
                      std::to_string(r.roundOutlinePoints) + " points.");
    // roundShapes includes a round outline, which has its own sentence above: 3 round shapes with
    // a round outline leave 2 on STEEL.
    const int roundSteel = r.roundShapes - (r.roundOutlinePoints > 0 ? 1 : 0);
    if (roundSteel > 0)
        out.push_back(count(roundSteel, "circle", "circles") + " on layer STEEL became " +
                      (roundSteel == 1 ? "a round steel shape." : "round steel shapes."));
    if (r.arcs > 0)
        out.push_back(count(r.arcs, "arc (a bulged polyline segment)", "arcs (bulged polyline segments)") + " became " +
                      count(r.arcChords, "chord", "chords") + ".");
    // The accuracy is mentioned only if something round was converted, and the limits are computed
    // from the constants that chordsNeeded uses.
    if (r.arcs > 0 || r.roundShapes > 0)
        out.push_back("Every chord lies within " + mm(CHORD_SAGITTA_SHARE * r.meshSize) + " of its arc (" +
                      Format("%g", {CHORD_SAGITTA_SHARE * 100}) + " % of the mesh size, " + mm(r.meshSize) +
                      ") and spans at most " + Format("%g", {CHORD_MAX_DEGREES}) + "°.");
    if (r.earlierOutlines > 0)
        out.push_back("The outline is the last polyline or circle on layer POLY; " +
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
