/*
 * Builds the text of a DXF drawing from the section model in memory, then hands it to the file
 * writer as a list of lines. The drawing functions share one DxfWriter: they append to its lines
 * and take handles from its counter, so they must run as header, entities, ender. The header
 * leaves the ENTITIES section open and the ender closes it.
 */
#include "io/dxf_writer.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "io/text_file.h"
#include "model/number_text.h"

namespace velt {

namespace {

using Pair = std::pair<const char*, const char*>;

void put(DxfWriter& w, std::initializer_list<Pair> pairs)
{
    for (const auto& [code, value] : pairs) {
        w.DXF_LINES.emplace_back(code);
        w.DXF_LINES.emplace_back(value);
    }
}

void put(DxfWriter& w, const char* code, const std::string& value)
{
    w.DXF_LINES.emplace_back(code);
    w.DXF_LINES.push_back(value);
}

std::string coordinate(double v) { return Format("%0.3f", {v}); }

// An entity's type and its handle, the counter advanced first.
void startEntity(DxfWriter& w, const char* type)
{
    put(w, "0", type);
    // Vertices and SEQEND use up handles too: in a fresh writer a four-point outline takes 10001
    // to 10006 and the next entity gets 10007.
    put(w, "5", std::to_string(++w.DXF_HANDLE));
}

}  // namespace

void DRAW_DXF_HEADER(DxfWriter& w)
{
    // Group-code lines are padded as the classic files of this exchange have
    // them; readers of those files rely on the entities' codes being unpadded.
    put(w, {{"0", "SECTION"},  {"2", "HEADER"},       {"9", "$LTSCALE"},
            {"40", "30"},      {"0", "ENDSEC"},       {"0", "SECTION"},
            {"  2", "TABLES"}, {"0", "TABLE"},        {"  2", "STYLE"},
            {" 70", "1"},      {"  0", "STYLE"},      {"  2", "ETABS"},
            {" 70", "0"},      {" 40", "0.0"},        {" 41", "1.0"},
            {" 50", "0.0"},    {" 71", "     0"},     {" 42", "0.2"},
            {"  3", " "},      {"  4", "gbcbig.shx"}, {"  0", "ENDTAB"},
            {"0", "TABLE"},    {"2", "LTYPE"},        {"0", "LTYPE"},
            {"2", "DASH"},     {"70", "0"},           {"3", "ISO dash space __    __    __    __    __    __"},
            {"72", "65"},      {"73", "2"},           {"40", "30.0"},
            {"49", "12.0"},    {"49", "-18.0"},       {"  0", "ENDTAB"},
            {"  0", "TABLE"},  {"  2", "LAYER"},      {" 70", "18"}});
    for (const Pair& layer : {Pair{"POLY", "2"}, Pair{"REBAR", "7"}})
        put(w, {{"  0 ", "LAYER"},
                {"  2 ", layer.first},
                {" 70", "     0"},
                {" 62", layer.second},
                {"  6", "CONTINUOUS"}});
    put(w, {{"  0", "ENDTAB"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"  2", "ENTITIES"}});
}

void DRAW_DXF_POLY(DxfWriter& w, int npt, const std::vector<TPOS>& pt, const std::string& layer)
{
    startEntity(w, "POLYLINE");
    put(w, "8", layer);
    // Group 66 announces that vertices follow and the 1 in group 70 closes the outline, so the
    // first point is not repeated at the end.
    put(w, {{"66", "1"}, {"70", "1"}});
    // The smaller of the two counts bounds the reads; with no points the POLYLINE and its SEQEND
    // are still written.
    const int n = std::min(npt, static_cast<int>(pt.size()));
    for (int i = 0; i < n; ++i) {
        const TPOS& p = pt[static_cast<std::size_t>(i)];
        startEntity(w, "VERTEX");
        put(w, {{"8", "0"}});
        put(w, "10", coordinate(p.X));
        put(w, "20", coordinate(p.Y));
        put(w, {{"30", "0"}});
    }
    startEntity(w, "SEQEND");
    put(w, {{"8", "0"}});
}

void DRAW_DXF_CIRCLE(DxfWriter& w, TPOS pt, float dia, const std::string& layer)
{
    startEntity(w, "CIRCLE");
    put(w, "8", layer);
    put(w, "10", coordinate(pt.X));
    put(w, "20", coordinate(pt.Y));
    put(w, {{"30", "0.00"}});
    // Group 40 is the radius of a CIRCLE and the value goes out as passed, so halving is the
    // caller's job: a bar of diameter 25 arrives as 12.5 and is written as 12.500.
    put(w, "40", coordinate(dia));
}

void DRAW_DXF_ENDER(DxfWriter& w) { put(w, {{"0", "ENDSEC"}, {"  0", "EOF"}}); }

std::vector<std::string> exportDxfLines(const SectionModel& model)
{
    DxfWriter w;
    DRAW_DXF_HEADER(w);
    DRAW_DXF_POLY(w, model.CONC_POLY.NPOINT, model.CONC_POLY.PT, "POLY");
    for (const TPOLYSHAPE& shape : model.STEEL_POLY)
        DRAW_DXF_POLY(w, shape.NPOINT, shape.PT, "STEEL");
    for (const TBAR& bar : model.BARS)
        DRAW_DXF_CIRCLE(w, TPOS{bar.X, bar.Y}, static_cast<float>(bar.DB / 2), "REBAR");
    DRAW_DXF_ENDER(w);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // list would be copied.
    return std::move(w.DXF_LINES);
}

void exportDxfFile(const SectionModel& model, const std::string& path) { writeTextLines(path, exportDxfLines(model)); }

}  // namespace velt
