// The section-file reader on arbitrary bytes, then what opening a file leads
// to: the checks, a coarse mesh of what was read and a short P-M run.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "io/sec_file.h"
#include "io/text_file.h"

using namespace velt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionModel model = FormCreate();
    try {
        const std::vector<std::string> lines =
            decodeTextLines(std::string(reinterpret_cast<const char*>(data), size), "input");
        LOAD_VELT_SEC_DATA(model, lines);
    } catch (const VeltError&) {
        return 0;
    }
    fuzz::meshAndRunCoarse(model);
    return 0;
}
