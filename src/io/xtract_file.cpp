/*
 * Builds the export as a list of lines in memory, then hands the finished list to the text writer.
 * Helpers append to one shared output vector, so the order of the calls is the order of the blocks
 * in the file. Materials come first because shapes and bars refer to them by name. The check for
 * section files stands apart: exportXtractFile does not call it, so a caller must ask before
 * exporting.
 */
#include "io/xtract_file.h"

#include <filesystem>
#include <initializer_list>

#include "io/sec_file.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

namespace {

// A line indented by `tabs` tab characters.
std::string tabbed(int tabs, const std::string& text)
{
    // The count must not be negative, as the cast would turn -1 into a huge length.
    return std::string(static_cast<std::size_t>(tabs), '\t') + text;
}

// The pointers need to live only for the call, since each property is copied into its own line;
// callers can therefore pass c_str() of a local string.
void addMaterial(std::vector<std::string>& out, std::initializer_list<const char*> properties)
{
    out.emplace_back("Begin_Material");
    for (const char* p : properties)
        out.push_back(tabbed(1, p));
    out.emplace_back("End_Material");
    out.emplace_back();
}

// A closed shape: every vertex, then the first once more.
void addShape(std::vector<std::string>& out, const TPOLYSHAPE& shape, const char* material, double cover,
              double meshSize)
{
    out.emplace_back();
    out.push_back(tabbed(1, "Begin_Shape  "));
    out.push_back(tabbed(2, std::string("MATERIAL = ") + material + " "));
    out.push_back(tabbed(2, Format("MESH = %0.2F", {meshSize}) + " "));
    out.push_back(tabbed(2, Format("COVER = %0.2F", {cover}) + " "));
    out.push_back(tabbed(2, std::string("MATERIAL_CORE = ") + material));
    out.push_back(tabbed(2, "Begin_Line "));
    // Runs one step past the last vertex and wraps to index 0: with NPOINT = 4 it writes PT[0] to
    // PT[3], then PT[0]. NPOINT must be above 0, or PT[0] would be read from a shape without
    // points; the callers check this.
    for (int i = 0; i <= shape.NPOINT; ++i) {
        const TPOS& p = shape.PT[static_cast<std::size_t>(i < shape.NPOINT ? i : 0)];
        out.push_back(tabbed(3, Format("%0.3F, %0.3F", {p.X, p.Y})));
    }
    out.push_back(tabbed(2, "End_Line"));
    out.push_back(tabbed(1, "End_Shape"));
}

}  // namespace

std::vector<std::string> EXPORT_XTARCT_FILE(const SectionModel& model)
{
    std::vector<std::string> out = {
        "", "", "Begin_Global", tabbed(1, "VER = 3.00"), tabbed(1, "UNITS = N-mm"), "End_Global", ""};
    for (int k = 1; k <= 3; ++k) {
        const std::string name = Format("NAME = Confined%D", {k});
        addMaterial(out, {name.c_str(), "TYPE = Confined Concrete", "Fc = 23.30", "ey = .0014", "ecu = .0035",
                          "Fl = 23.30", "Ec = 22.85E+3", "compStrength = 23.30"});
    }
    // The fourth pass gives the name "rebar", which must match the last field of the bar lines
    // below.
    for (int k = 1; k <= 4; ++k) {
        const std::string name = k <= 3 ? Format("NAME = BiLinear%D", {k}) : std::string("NAME = rebar");
        addMaterial(out,
                    {name.c_str(), "TYPE = Bilinear Steel", "Fy = 200.0", "H = .001", "esu = .01", "Es = 199.9E+3"});
    }
    out.emplace_back("Begin_Section");
    out.push_back(tabbed(1, "Begin_Builder"));
    for (const char* line :
         {"NAME = section2", "Boundary_Bottom = -20000", "Boundary_Left = -20000", "Boundary_Right = 20000",
          "Boundary_Top = 20000", "Min_Triangle_Area = 64.52", "Max_Number_of_Fibers = 4000", "Window_Left = 304.8",
          "Window_Bottom = 304.8", "Window_Height = 1219"})
        out.push_back(tabbed(2, line));
    out.push_back(tabbed(1, "End_Builder"));
    out.emplace_back();
    out.push_back(tabbed(1, "Begin_UserComments"));
    out.push_back(tabbed(2, "User Comments"));
    out.push_back(tabbed(1, "End_UserComments"));

    // The cover is a constant of the export: 35 mm for the concrete, none
    // for the steel. A shape without points is left out.
    if (model.CONC_POLY.NPOINT > 0)
        addShape(out, model.CONC_POLY, "Confined1", 35, model.MESH_SIZE);
    for (const TPOLYSHAPE& shape : model.STEEL_POLY)
        if (shape.NPOINT > 0)
            addShape(out, shape, "BiLinear1", 0, model.MESH_SIZE);

    if (model.NBAR() != 0) {
        out.emplace_back();
        out.push_back(tabbed(1, "Begin_Rebar"));
        // The third field is the bar's area from its diameter: DB = 20 gives 20 * 20 * 3.14 / 4 =
        // 314.000.
        for (const TBAR& b : model.BARS)
            out.push_back(tabbed(2, Format("%0.3F, %0.3F, %0.3F, 0, rebar", {b.X, b.Y, b.DB * b.DB * 3.14 / 4})));
        out.push_back(tabbed(1, "End_Rebar"));
    }
    out.emplace_back();
    out.emplace_back("End_Section");
    return out;
}

void exportXtractFile(const SectionModel& model, const std::string& path)
{
    writeTextLines(path, EXPORT_XTARCT_FILE(model));
}

bool isSectionFile(const std::string& path)
{
    std::error_code ec;
    // Tested before reading, so that a pipe or stream is not consumed by the check. With the error
    // code, a failed lookup gives false instead of throwing.
    if (isStreamPath(path) || !std::filesystem::is_regular_file(path, ec))
        return false;
    try {
        const std::vector<std::string> lines = readTextLines(path);
        // One marker is enough; a start row of 0 or more counts as found.
        for (const char* marker : {"POLY START", "STEELPOLY START", "REBAR START", "CONC MAT START", "STEEL MAT START",
                                   "CHECKLOADING START"})
            if (GET_PARA(lines, marker, "").RS >= 0)
                return true;
    } catch (const FileError&) {
    }
    return false;
}

}  // namespace velt
