// What a script may rely on in every command of velt-section-cli: "-" as an
// input reads standard input and "-o -" writes standard output (no file
// named "-" is made); one set of exit statuses; each option a command's help
// lists is one it takes; a manual page with its sections; and nothing on
// stderr but what the run has to say, each thing once.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli_run.h"

using velt::test::CliRun;
using velt::test::quoteArg;
using velt::test::runCli;
namespace fs = std::filesystem;

namespace {

const std::string kData = VELT_TEST_DATA_DIR;
const std::string kColumn = kData + "/analysis_rect_column.sec";
const std::string kDxf = kData + "/dxf_r12_polyline.dxf";
const std::string kCarried = kData + "/loads_carried.csv";
const std::string kCarriedAndZero = kData + "/loads_carried_and_zero.csv";

// One command in a fast form: IN stands for its input, OUT for its output;
// `begins` is what its output starts with, `text` whether two runs give the
// same bytes (a PDF or a workbook carries its time of making).
struct Command {
    std::string name;
    std::string args;
    std::string input;  // the file IN names
    std::string begins;
    bool text = true;
};

std::vector<Command> everyCommand()
{
    std::vector<Command> all = {
        {"build", "build typical 0 -o OUT", "", "POLY START"},
        {"import-dxf", "import-dxf IN -o OUT", kDxf, "POLY START"},
        {"export-dxf", "export-dxf IN -o OUT", kColumn, "0\r\nSECTION"},
        {"export-xtract", "export-xtract IN -o OUT", kColumn, "\r\n\r\nBegin_Global"},
        {"mesh", "mesh IN -o OUT", kColumn, "NMASSNODE "},
        {"fibers", "fibers IN -o OUT", kColumn, "NUM,X,Y"},
        {"pm", "pm IN --angle 0 --pm-steps 4 -o OUT", kColumn, "Point,P,MX"},
        {"mm", "mm IN --axial 500 --mm-steps 4 -o OUT", kColumn, "Point,Angle"},
        {"mphi", "mphi IN --axial 300 --mphi-steps 4 -o OUT", kColumn, "Step,M,Phi"},
        {"pmm", "pmm IN --pm-steps 2 -o OUT", kColumn, "Curve,Angle"},
        {"check", "check IN --loads " + quoteArg(kCarried) + " -o OUT", kColumn, "No,LoadComb"},
        {"report", "report IN --kind KIND -o OUT", kColumn, "----"},
        {"state", "state IN --comb 1 --loads " + quoteArg(kCarried) + " -o OUT", kColumn, "Fiber,"},
#ifdef VELT_CLI_PICTURES
        {"image", "image KIND IN -o OUT", kColumn, "\x89PNG", false},
        {"print", "print KIND IN -o OUT", kColumn, "%PDF", false},
        {"tables", "tables IN --table Loading --format csv -o OUT", kColumn, "NUM,"},
#endif
    };
    return all;
}

// A name for the output of the command: with the suffix that names its
// format where the command reads it so.
std::string outputName(const std::string& command)
{
    return command == "image" ? "out.png" : command == "print" ? "out.pdf" : command == "state" ? "out.csv" : "out";
}

std::string with(std::string args, const std::string& in, const std::string& out)
{
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"IN", in}, {"OUT", out}})
        if (const auto at = args.find(key); at != std::string::npos)
            args.replace(at, key.size(), value);
    return args;
}

// The first kind of a command that has kinds (image, print).
std::string firstKind(const std::string& args, const std::string& name)
{
    const std::string kind = name == "image" ? "section" : name == "report" ? "summary" : "data";
    std::string a = args;
    if (const auto at = a.find("KIND"); at != std::string::npos)
        a.replace(at, 4, kind);
    return a;
}

class Scratch {
public:
    Scratch() : dir_(fs::temp_directory_path() / ("velt_conventions_" + std::to_string(getpid())))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

// Runs the command in `dir`, so that a file named "-" would be made there.
CliRun runIn(const fs::path& dir, const std::string& args)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    CliRun r = runCli(args);
    fs::current_path(before);
    return r;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

}  // namespace

TEST(CliConventions, DashReadsStandardInputAndWritesStandardOutputInEveryCommand)
{
    Scratch s;
    for (const Command& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        const std::string args = firstKind(c.args, c.name);
        const CliRun named = runIn(s.path(), with(args, quoteArg(c.input), "-"));
        EXPECT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(named.out.substr(0, c.begins.size()), c.begins);
        EXPECT_FALSE(fs::exists(fs::symlink_status(s / "-")));
        if (c.input.empty())
            continue;
        const CliRun piped = runIn(s.path(), with(args, "-", "-") + " < " + quoteArg(c.input));
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out.substr(0, c.begins.size()), c.begins);
        if (c.text) {
            EXPECT_EQ(piped.out, named.out);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(s / "-")));
    }
    // A load file from standard input; two inputs cannot both be it.
    const CliRun loads = runCli("check " + quoteArg(kColumn) + " --loads - < " + quoteArg(kCarried));
    EXPECT_EQ(loads.status, 0) << loads.err;
    EXPECT_NE(loads.out.find("\n2,PULL,100,0,0,"), std::string::npos) << loads.out;
    const CliRun both = runCli("check - --loads - < " + quoteArg(kCarried));
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("only one input can be read from standard input"), std::string::npos) << both.err;
    // A terminal is refused rather than waited on: script gives the run one
    // (runCli's command line starts with the program, here a --version).
    if (std::system("command -v script >/dev/null 2>&1") == 0) {
        const CliRun tty = runCli("--version >/dev/null; script -qec " +
                                  quoteArg(quoteArg(VELT_CLI_PATH) + " mesh - 2>&1") + " /dev/null < /dev/null");
        EXPECT_NE(tty.out.find("standard input (-) is a terminal"), std::string::npos) << tty.out << tty.err;
    }
}

TEST(CliConventions, ExitStatusesAreTheSameForEveryCommand)
{
    Scratch s;
    // Refused input (1) and bad usage (2), in every command.
    for (const Command& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        const std::string args = firstKind(c.args, c.name);
        if (!c.input.empty()) {
            const CliRun missing = runCli(with(args, quoteArg(s / "missing.sec"), quoteArg(s / outputName(c.name))));
            EXPECT_EQ(missing.status, 1) << missing.err;
            EXPECT_NE(missing.err.find("missing.sec"), std::string::npos) << missing.err;
        }
        const CliRun usage =
            runCli(with(args, quoteArg(c.input), quoteArg(s / outputName(c.name))) + " --no-such-option");
        EXPECT_EQ(usage.status, 2) << usage.err;
        EXPECT_NE(usage.err.find("Usage: velt-section-cli " + c.name), std::string::npos) << usage.err;
    }

    // Passing, failing and not computed: 0, 4 (check only) and 3.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"check " + quoteArg(kColumn) + " --loads " + quoteArg(kCarried), 0},
        {"check " + quoteArg(kColumn), 4},
        // A load fraction below 1 decides, whatever could not be solved.
        {"check " + quoteArg(kColumn) + " --loads " + quoteArg(kData + "/loads_zero_combination.csv"), 4},
        {"check " + quoteArg(kColumn) + " --loads " + quoteArg(kCarriedAndZero), 3},
        {"report " + quoteArg(kColumn) + " --kind data --loads " + quoteArg(kCarriedAndZero), 3},
        {"report " + quoteArg(kColumn) + " --kind data", 0},
        {"state " + quoteArg(kColumn) + " --loads " + quoteArg(kCarriedAndZero) + " --comb 2", 3},
        {"state " + quoteArg(kColumn) + " --comb 7", 1},
        // 2000 kN is more than the first step's strain carries: steps
        // without a result.
        {"mphi " + quoteArg(kColumn) + " --axial 2000 --mphi-steps 7", 3},
        {"mphi " + quoteArg(kColumn) + " --axial 200 --mphi-steps 3", 0},
#ifdef VELT_CLI_PICTURES
        {"print loads " + quoteArg(kColumn) + " --loads " + quoteArg(kCarriedAndZero) + " -o " + quoteArg(s / "l.pdf"),
         3},
        {"tables " + quoteArg(kColumn) + " --table Loading --loads " + quoteArg(kCarriedAndZero) + " -o " +
             quoteArg(s / "l.csv"),
         3},
        {"image mphi " + quoteArg(kColumn) + " --axial 2000 --mphi-steps 7 -o " + quoteArg(s / "m.png"), 3},
#endif
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    }

    // The help lists them.
    const CliRun help = runCli("--help");
    for (const char* status : {"\n  0  done", "\n  1  an input", "\n  2  bad usage", "\n  3  done, but",
                               "\n  4  check only: a load fraction is below 1"})
        EXPECT_NE(help.out.find(status), std::string::npos) << status;
}

TEST(CliConventions, EveryOptionTheHelpListsIsTakenByItsCommand)
{
    Scratch s;
    // A value of the kind the help names; the input is missing, so that each
    // run stops at reading it (status 1) once its options are read.
    auto valueFor = [](const std::string& name, const std::string& valueName) -> std::string {
        static const std::map<std::string, std::string> values = {
            {"N", "4"},       {"H", "100"},        {"W", "300"},         {"E", "0.003"},
            {"ANG", "30"},    {"DEG", "30"},       {"P", "100"},         {"KN", "100"},
            {"KNM", "0"},     {"GRADE", "C30"},    {"P,MX,MY", "1,2,3"}, {"E0,KX,KY", "0.001,0,0"},
            {"SHARE", "0.5"}, {"N|critical", "1"}, {"NAME", "Loading"},
        };
        if (valueName.empty())
            return "";
        if (name == "set")
            return "B=400";
        if (const auto it = values.find(valueName); it != values.end())
            return it->second;
        if (valueName.find(".csv") != std::string::npos)
            return "/nonexistent/loads.csv";
        return valueName.substr(0, valueName.find('|'));
    };
    const std::regex line(R"(^  --([a-z-]+) ?(\S*) +(.*)$)");
    const std::regex kinds(R"(^([a-z]+)(, [a-z]+)*: )");
    int checked = 0;
    for (const Command& c : everyCommand()) {
        const CliRun help = runCli(c.name + " --help");
        ASSERT_EQ(help.status, 0) << c.name;
        EXPECT_EQ(runCli("help " + c.name).out, help.out) << c.name;
        for (const std::string& l : linesOf(help.out)) {
            std::smatch m;
            if (!std::regex_match(l, m, line) || m[1] == "help")
                continue;
            const std::string name = m[1], valueName = m[2], text = m[3];
            SCOPED_TRACE(c.name + " --" + name);
            std::string args = c.args;
            // An option of some kinds only is tried with the first it names.
            std::smatch k;
            std::string kind = c.name == "image" ? "pm" : c.name == "report" ? "summary" : "data";
            if (std::regex_search(text, k, kinds))
                kind = k[1];
            if (const auto at = args.find("KIND"); at != std::string::npos)
                args.replace(at, 4, kind);
            // The state's three sources exclude one another.
            if (c.name == "state" && (name == "load" || name == "plane" || name == "at-load")) {
                args = "state IN -o OUT";
            }
            // The service limits go with the state at the load.
            if (c.name == "state" && (name == "concrete-share" || name == "steel-share" || name == "cracking-strain"))
                args = "state IN -o OUT --at-load 1,2,3";
            if (args.find("--" + name + " ") != std::string::npos || name == "output")
                continue;
            const std::string value = valueFor(name, valueName);
            args += " --" + name + (value.empty() ? "" : " " + quoteArg(value));
            const CliRun r = runCli(with(args, "/nonexistent/in.sec", quoteArg(s / outputName(c.name))));
            EXPECT_NE(r.status, 2) << args << "\n" << r.err;
            EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("does not apply"), std::string::npos) << r.err;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

TEST(CliConventions, VersionHelpAndGradesAnswerAsDocumented)
{
    const CliRun version = runCli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velt-section-cli (VELT Section) ", 0), 0u) << version.out;

    // The step counts have one name each; the older one still works.
    const CliRun older = runCli("pm " + quoteArg(kColumn) + " --angle 0 --steps 4");
    const CliRun newer = runCli("pm " + quoteArg(kColumn) + " --angle 0 --pm-steps 4");
    EXPECT_EQ(older.status, 0) << older.err;
    EXPECT_EQ(older.out, newer.out);
    EXPECT_EQ(runCli("pm " + quoteArg(kColumn) + " --angle 0 --steps 4 --pm-steps 4").status, 2);

    // An unknown grade: refused with the grades there are.
    const CliRun grade = runCli("mesh " + quoteArg(kColumn) + " --concrete C99");
    EXPECT_EQ(grade.status, 1);
    EXPECT_NE(grade.err.find("no concrete grade named 'C99'"), std::string::npos) << grade.err;
    EXPECT_NE(grade.err.find("there are: C20, C25, C30"), std::string::npos) << grade.err;
}

// The program a script starts for every section loads no Qt: the commands
// that paint are handed over to the program that has them (and the dash and
// exit-status tests above run those through it), the help lists them all.
TEST(CliConventions, TheProgramThatComputesLoadsNoQtAndStillOffersEveryCommand)
{
    const CliRun ldd = runCli("--version >/dev/null; ldd " + quoteArg(VELT_CLI_PATH));
    ASSERT_EQ(ldd.status, 0) << ldd.err;
    EXPECT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
    EXPECT_EQ(ldd.out.find("libQt"), std::string::npos) << ldd.out;
#ifdef VELT_CLI_PICTURES
    const CliRun help = runCli("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"\n  velt-section-cli image ", "\n  velt-section-cli print ",
                                "\n  velt-section-cli tables ", "\n  velt-section-cli pm "})
        EXPECT_NE(help.out.find(command), std::string::npos) << command << "\n" << help.out;
    const CliRun unknown = runCli("paint");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'paint'"), std::string::npos) << unknown.err;
#endif
}

TEST(CliConventions, ManualPageHasItsSectionsAndTheReleaseDate)
{
    const CliRun page = runCli("help --man");
    ASSERT_EQ(page.status, 0);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH COMMANDS", ".SH MESH OPTIONS",
                                ".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"})
        EXPECT_NE(page.out.find(section), std::string::npos) << section;
    // The shared options once, every command's synopsis.
    const std::string meshSize = "target fiber size in mm";
    const std::size_t first = page.out.find(meshSize);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(page.out.find(meshSize, first + 1), std::string::npos);
    for (const Command& c : everyCommand()) {
        std::string roffName;
        for (const char ch : c.name)
            roffName += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(page.out.find(".B velt\\-section\\-cli " + roffName + "\n"), std::string::npos) << c.name;
    }
    // The files' units and the load fraction's sense.
    for (const char* text : {"in N and N.mm", "P[kN]", "Lengths in mm", "below 1"})
        EXPECT_NE(page.out.find(text), std::string::npos) << text;

    // Dated from the release (not today), or from SOURCE_DATE_EPOCH.
    const std::regex th(R"re(\.TH VELT-SECTION-CLI "1" "(\d{4}-\d\d-\d\d)")re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page.out, m, th));
    ASSERT_EQ(::setenv("SOURCE_DATE_EPOCH", "86400", 1), 0);
    const CliRun epoch = runCli("help --man");
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_NE(epoch.out.find(".TH VELT-SECTION-CLI \"1\" \"1970-01-02\""), std::string::npos);
    EXPECT_EQ(runCli("help --man").out, page.out);

    // groff reads it without a warning.
    Scratch s;
    std::ofstream(s / "page.1") << page.out;
    const int groff = std::system(
        ("groff -man -Tutf8 -ww -z " + quoteArg(s / "page.1") + " 2> " + quoteArg(s / "groff.txt")).c_str());
    EXPECT_EQ(groff, 0);
    std::ifstream warnings(s / "groff.txt");
    std::stringstream w;
    w << warnings.rdbuf();
    EXPECT_EQ(w.str(), "");
}

TEST(CliConventions, StderrCarriesEachWarningOnceAndNoQtNoise)
{
    // A section whose mesh is warned about: each warning once, whatever the
    // number of steps that see it.
    const std::string plate = quoteArg(kData + "/analysis_steel_plate.sec");
    std::vector<std::string> runs = {"pm " + plate + " --angle 0 --pm-steps 2", "pmm " + plate + " --pm-steps 2",
                                     "mesh " + plate};
#ifdef VELT_CLI_PICTURES
    Scratch s;
    runs.push_back("image pm " + plate + " --pm-steps 2 -o " + quoteArg(s / "pm.png"));
    runs.push_back("image section " + plate + " -o " + quoteArg(s / "plan.svg"));
    runs.push_back("print data " + plate + " -o " + quoteArg(s / "data.pdf"));
    runs.push_back("state " + plate + " --plane 0.001,0,0 -o " + quoteArg(s / "state.png"));
#endif
    // The platform's own remark about a missing runtime folder is not the
    // engineer's business.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = runtime ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    for (const std::string& args : runs) {
        const CliRun r = runCli(args + " >/dev/null");
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        std::set<std::string> seen;
        for (const std::string& l : linesOf(r.err)) {
            EXPECT_TRUE(seen.insert(l).second) << args << ": said twice: " << l;
            EXPECT_EQ(l.rfind("warning: ", 0), 0u) << args << ": " << l;
        }
        EXPECT_EQ(r.err.find("QStandardPaths"), std::string::npos) << r.err;
    }
    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

#ifdef VELT_CLI_PICTURES
TEST(CliConventions, ImageWritesPixelsAndVectorsAndNamesTheFormatsItRefuses)
{
    Scratch s;
    const struct {
        const char* file;
        std::string begins;
    } formats[] = {
        {"p.png", "\x89PNG"}, {"p.jpg", "\xFF\xD8\xFF"}, {"p.jpeg", "\xFF\xD8\xFF"},
        {"p.bmp", "BM"},      {"p.svg", "<?xml"},        {"p.pdf", "%PDF"},
    };
    for (const auto& f : formats) {
        const CliRun r = runCli("image section " + quoteArg(kColumn) + " -o " + quoteArg(s / f.file));
        EXPECT_EQ(r.status, 0) << f.file << "\n" << r.err;
        std::ifstream in(s / f.file, std::ios::binary);
        std::string head(f.begins.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, f.begins) << f.file;
    }
    // Vectors: the SVG draws paths and text, not one embedded image.
    std::ifstream svg(s / "p.svg");
    std::stringstream text;
    text << svg.rdbuf();
    EXPECT_NE(text.str().find("<path"), std::string::npos);
    EXPECT_EQ(text.str().find("<image"), std::string::npos);
    // On standard output by --format.
    const CliRun out = runCli("image section " + quoteArg(kColumn) + " -o - --format svg");
    EXPECT_EQ(out.out.rfind("<?xml", 0), 0u);

    // A picture twice the size draws everything twice the size, its text
    // too: about four times the ink (a BMP's pixels are counted as they are).
    auto ink = [&](const std::string& size) {
        const std::string file = s / ("ink" + size + ".bmp");
        const std::string wh = size == "1" ? " --width 534 --height 439" : " --width 1068 --height 878";
        EXPECT_EQ(runCli("image pm " + quoteArg(kColumn) + " --pm-steps 6" + wh + " -o " + quoteArg(file)).status, 0);
        std::ifstream in(file, std::ios::binary);
        const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp.at(at))) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bmp.at(at + 1))) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bmp.at(at + 2))) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bmp.at(at + 3))) << 24;
        };
        const std::size_t bytesPerPixel = static_cast<unsigned char>(bmp.at(28)) / 8u;
        long count = 0;
        for (std::size_t at = u32(10); at + bytesPerPixel <= bmp.size(); at += bytesPerPixel)
            if (static_cast<unsigned char>(bmp[at]) < 128)
                ++count;
        return count;
    };
    const long small = ink("1"), large = ink("2");
    EXPECT_GT(small, 1000);
    EXPECT_GT(large, 3 * small) << small << " " << large;
    EXPECT_LT(large, 5 * small) << small << " " << large;

    // The state's picture is painted the same way.
    for (const auto& f : formats) {
        const std::string file = s / ("state_" + std::string(f.file));
        const CliRun r = runCli("state " + quoteArg(kColumn) + " --plane 0.001,0.002,0 -o " + quoteArg(file));
        EXPECT_EQ(r.status, 0) << file << "\n" << r.err;
        std::ifstream in(file, std::ios::binary);
        std::string head(f.begins.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, f.begins) << file;
    }

    const CliRun refused = runCli("image section " + quoteArg(kColumn) + " -o " + quoteArg(s / "p.tiff"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("png, jpg (jpeg), bmp, svg, pdf"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(s / "p.tiff"));
}
#endif

#ifdef VELT_CLI_PICTURES
TEST(CliConventions, TheReadmesFirstUseRunsOnTheExamples)
{
    // Each line of the README's first use, from a copy of the top folder's
    // examples, with the program built here.
    const fs::path top = fs::path(VELT_TEST_DATA_DIR).parent_path().parent_path();
    Scratch s;
    fs::copy(top / "examples", s.path() / "examples");
    std::ifstream readme(top / "README.md");
    const std::string prefix = "    build/velt-section-cli ";
    int lines = 0;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        ++lines;
        const CliRun r = runIn(s.path(), line.substr(prefix.size()));
        EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
    }
    EXPECT_EQ(lines, 5);
    for (const char* made : {"pm.csv", "pm.svg", "report.pdf"})
        EXPECT_TRUE(fs::exists(s.path() / made)) << made;

    // And the examples of --help and the manual page, beside the load file.
    fs::copy(top / "examples/loads.csv", s.path() / "loads.csv");
    const std::string example = "  $ velt-section-cli ";
    int examples = 0;
    for (const std::string& line : linesOf(runCli("--help").out)) {
        if (line.rfind(example, 0) != 0)
            continue;
        ++examples;
        std::string command = line.substr(example.size());
        // A pipe runs the program twice.
        for (std::size_t at = command.find("| velt-section-cli "); at != std::string::npos;
             at = command.find("| velt-section-cli ", at + 1))
            command.replace(at + 2, 16, quoteArg(VELT_CLI_PATH));
        const CliRun r = runIn(s.path(), command);
        EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
    }
    EXPECT_GE(examples, 5);
}
#endif
