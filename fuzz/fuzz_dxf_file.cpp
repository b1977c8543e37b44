// The DXF reader on arbitrary bytes, then what the import leads to: the
// drawing becomes the section as the import installs it, which is
// checked, meshed coarsely and run through a short P-M curve.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_common.h"
#include "io/dxf_reader.h"

using namespace velt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionModel model = FormCreate();
    try {
        std::istringstream bytes(std::string(reinterpret_cast<const char*>(data), size));
        installDxfDrawing(model, readDxfDrawing(bytes, "input", model.MESH_SIZE), "input");
    } catch (const VeltError&) {
        return 0;
    }
    fuzz::meshAndRunCoarse(model);
    return 0;
}
