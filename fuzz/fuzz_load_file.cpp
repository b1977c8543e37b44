// The load-combination file reader on arbitrary bytes, then Check Member on
// a small meshed column. Anything may be refused with a VeltError; nothing
// may crash, leak or behave undefined.

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/load_check.h"
#include "io/force_csv.h"
#include "fuzz_common.h"
#include "io/text_file.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"
#include "model/polygon_properties.h"

using namespace velt;

namespace {

// A 400 × 600 column with four 20 mm bars, meshed at 100 mm.
SectionModel column()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {0, 0};
    m.CONC_POLY.PT[1] = {400, 0};
    m.CONC_POLY.PT[2] = {400, 600};
    m.CONC_POLY.PT[3] = {0, 600};
    for (const auto& [x, y] : {std::pair{50.0, 50.0}, {350.0, 50.0}, {350.0, 550.0}, {50.0, 550.0}})
        m.BARS.append(TBAR{x, y, 20});
    recomputeGeometry(m);
    meshSection(m, "100", MeshGrades{});
    return m;
}

// More combinations only repeat the same solves; the reader has read them all.
constexpr int kMostChecked = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SectionModel meshed = (fuzz::useOneThread(), column());
    SectionModel model = meshed;
    try {
        const std::vector<std::string> lines =
            decodeTextLines(std::string(reinterpret_cast<const char*>(data), size), "input");
        LOAD_FORCE_CSV_FILE(model, lines);
        SAVE_FORCE_CSV_FILE(model);
        if (model.NFORCE() == 0 || model.NFORCE() > kMostChecked)
            return 0;
        SolverState state;
        checkMember(model, state, CheckMinimums{});
        SAVE_FORCE_CSV_FILE(model);
    } catch (const VeltError&) {
    }
    return 0;
}
