#pragma once
// The section geometry as a classic ASCII DXF drawing (a group-code line, then
// a value line): the concrete outline on layer "POLY" and each steel shape on
// layer "STEEL" as closed POLYLINEs with VERTEX entities, each bar as a CIRCLE
// on layer "REBAR" whose radius is half the bar's diameter. Materials, mesh
// and results are not written. Numbers always have a period as decimal
// separator. dxf_reader.h reads these files back.

#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// The lines of the drawing being built and the entity-handle counter. A fresh
// writer starts at 10000, so the first entity of a file has handle 10001.
struct DxfWriter {
    std::vector<std::string> DXF_LINES;
    int DXF_HANDLE = 10000;
};

// The fixed header: linetype scale, the text style "ETABS", the linetype
// "DASH", the layers "POLY" and "REBAR", and the start of the entities.
void DRAW_DXF_HEADER(DxfWriter& w);

// One closed POLYLINE on `layer` with the vertices pt[0] … pt[npt − 1]
// (vertices and SEQEND on layer "0"). `pt` must hold at least npt points.
void DRAW_DXF_POLY(DxfWriter& w, int npt, const std::vector<TPOS>& pt, const std::string& layer);

// One CIRCLE centred on `pt` whose group-40 value is `dia` (the export passes
// the radius).
void DRAW_DXF_CIRCLE(DxfWriter& w, TPOS pt, float dia, const std::string& layer);

// The end of the entities and of the file.
void DRAW_DXF_ENDER(DxfWriter& w);

// The whole drawing of the model's outline (written even when it has no
// points), steel shapes and bars, without line ends.
std::vector<std::string> exportDxfLines(const SectionModel& model);

// Writes the drawing to `path` with CR LF line ends, replacing an existing
// file only once the new one is complete. Throws FileError naming the path.
void exportDxfFile(const SectionModel& model, const std::string& path);

}  // namespace velt
