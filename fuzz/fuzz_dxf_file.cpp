// The DXF reader on arbitrary bytes, then what the import leads to: the
// drawing becomes the section (as importDxfFile installs it), which is
// checked, meshed coarsely and run through a short P-M curve.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "io/dxf_reader.h"
#include "io/text_file.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"

using namespace velt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionModel model = FormCreate();
    try {
        const DxfDrawing d =
            readDxfDrawing(decodeTextLines(std::string(reinterpret_cast<const char*>(data), size), "input"));
        model.CONC_POLY = d.outline;
        for (const TPOLYSHAPE& s : d.steel)
            model.STEEL_POLY.append(s);
        for (const TBAR& b : d.bars)
            model.BARS.append(b);
        REMOVE_REP_REBAR(model);
        recomputeGeometry(model, 1000, 800);
    } catch (const VeltError&) {
        return 0;
    }
    fuzz::meshAndRunCoarse(model);
    return 0;
}
