// The drawings we write, read by a DXF library that engineers' tools are
// built on (python3-ezdxf): every file must pass its audit without errors and
// show the section's entities with our numbers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/cli_run.h"
#include "common/sections.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "model/number_text.h"

using namespace velt;

namespace {

const std::string kData = VELT_TEST_DATA_DIR;
const std::string kAudit = kData + "/../io/ezdxf_audit.py";

// A Python with ezdxf: the system's (where the Debian package installs it)
// before whatever python3 comes first on the path.
std::string pythonWithEzdxf()
{
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return {};
}

bool inCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string(ci) != "false" && std::string(ci) != "0";
}

struct Output {
    int status = -1;
    std::string out;
};

Output run(const std::string& command)
{
    Output r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// What the audit script prints for a file of this model.
std::string expectedLine(const std::string& path, const SectionModel& m)
{
    std::string line = path + ": errors 0: POLYLINE POLY " + std::to_string(m.CONC_POLY.NPOINT) + " closed";
    for (const TPOLYSHAPE& s : m.STEEL_POLY)
        line += "; POLYLINE STEEL " + std::to_string(s.NPOINT) + " closed";
    for (const TBAR& b : m.BARS)
        line += "; CIRCLE REBAR " + Format("%0.3f %0.3f %0.3f", {b.X, b.Y, b.DB / 2});
    return line;
}

}  // namespace

TEST(DxfClient, EzdxfAuditsEveryDrawingWithoutErrors)
{
    const std::string python = pythonWithEzdxf();
    if (python.empty()) {
        if (inCi())
            FAIL() << "python3 with ezdxf is missing; scripts/deps installs python3-ezdxf";
        GTEST_SKIP() << "python3 or its ezdxf module is missing (Debian package python3-ezdxf): the drawings "
                        "were not audited";
    }

    SectionModel shapes = test::squareColumn(600, 3, 25.4);
    shapes.STEEL_POLY.append(test::circle(0, 0, 120.25, 16));
    shapes.STEEL_POLY.append(test::rectangle(-100, -210, 100, -190));
    std::vector<std::pair<std::string, SectionModel>> sections = {{"empty", FormCreate()}, {"shapes", shapes}};
    for (const char* file : {"rect_400x600_4bars.sec", "surface_steel_i.sec", "surface_encased_i_off_centre.sec",
                             "surface_hollow_box.sec"}) {
        SectionModel m = FormCreate();
        openSectionFile(m, kData + "/" + file);
        sections.emplace_back(file, m);
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velt_ezdxf_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string args;
    std::string expected;
    for (const auto& [name, m] : sections) {
        const std::string path = (dir / (name + ".dxf")).string();
        exportDxfFile(m, path);
        args += " " + test::quoteArg(path);
        expected += expectedLine(path, m) + "\n";
    }
    const Output r = run(python + " " + test::quoteArg(kAudit) + args + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, expected);
    std::filesystem::remove_all(dir);

    // The fixtures drawn as CAD programs write them are sound drawings too.
    std::string fixtures;
    for (const char* f : {"dxf_r2000_lwpolyline.dxf", "dxf_closing_vertex_lf.dxf", "dxf_r12_polyline.dxf"})
        fixtures += " " + test::quoteArg(kData + "/" + f);
    const Output f = run(python + " " + test::quoteArg(kAudit) + fixtures + " 2>&1");
    EXPECT_EQ(f.status, 0) << f.out;
}
