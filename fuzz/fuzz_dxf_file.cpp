// The DXF reader on arbitrary bytes, then what the import leads to: the
// drawing becomes the section as the import installs it, which is
// checked, meshed coarsely and run through a short P-M curve.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "io/dxf_reader.h"
#include "io/text_file.h"

using namespace velt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionModel model = FormCreate();
    try {
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        installDxfDrawing(model, readDxfDrawing(decodeTextLines(bytes, "input")), "input", 1000, 800);
    } catch (const VeltError&) {
        return 0;
    }
    fuzz::meshAndRunCoarse(model);
    return 0;
}
