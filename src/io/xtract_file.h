#pragma once
// The section as an input file of the XTRACT section-analysis program: a
// fixed global block, fixed material definitions and builder block, then the
// outline and the steel shapes as shapes meshed at MESH_SIZE and the bars as
// a rebar list. Only the geometry, the bar diameters and the mesh size come
// from the model; every material property is a constant of the export. The
// numbers always have a period as decimal separator.

#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// The file's lines, without line ends.
std::vector<std::string> EXPORT_XTARCT_FILE(const SectionModel& model);

// Writes the file to `path` with CR LF line ends, replacing an existing file
// only once the new one is complete. Throws FileError naming the path.
void exportXtractFile(const SectionModel& model, const std::string& path);

// Whether the file at `path` is one of our section files (it has a section
// model's start markers), so that an export does not write over it unasked.
// False for a file that does not exist or cannot be read.
bool isSectionFile(const std::string& path);

}  // namespace velt
