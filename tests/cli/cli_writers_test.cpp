// Every file velt-section-cli writes is placed by the one file writer: a
// read-only file is refused and kept with its mode, a link is written
// through and stays a link, a device that is full is an error and stays a
// device, a named pipe and standard output ("-o -") take the bytes as they
// come, and no file named "-" is ever made.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli_run.h"

using velt::test::quoteArg;
using velt::test::runCli;
namespace fs = std::filesystem;

namespace {

const std::string kData = VELT_TEST_DATA_DIR;
const std::string kColumn = kData + "/analysis_rect_column.sec";

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Writer {
    const char* name;
    std::string args;  // OUT stands for the output
    std::string begins;  // what the bytes written begin with
};

std::string withOutput(std::string args, const std::string& out)
{
    const auto at = args.find("OUT");
    return args.replace(at, 3, quoteArg(out));
}

// Reads a named pipe on a thread for as long as a writer holds it; whatever
// the command did, the reader is released afterwards.
class PipeReader {
public:
    explicit PipeReader(std::string path) : path_(std::move(path))
    {
        thread_ = std::thread([this] { bytes_ = contents(path_); });
    }
    std::string finish()
    {
        // A command that never opened the pipe leaves the reader waiting for
        // a writer: be one, briefly.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        thread_.join();
        return bytes_;
    }

private:
    std::string path_;
    std::string bytes_;
    std::thread thread_;
};

class Scratch {
public:
    Scratch() : dir_(fs::temp_directory_path() / ("velt_writers_" + std::to_string(getpid())))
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

}  // namespace

TEST(CliWriters, EveryWriterTreatsItsTargetAsTheFileWriterDoes)
{
    const std::string pdf = "%PDF", png = "\x89PNG", zip = "PK\x03\x04";
    const Writer writers[] = {
        {"section file (build)", "build typical 0 -o OUT", "POLY START"},
        {"section file (import-dxf)", "import-dxf " + quoteArg(kData + "/dxf_r12_polyline.dxf") + " -o OUT",
         "POLY START"},
        {"DXF", "export-dxf " + quoteArg(kColumn) + " -o OUT", "0\r\nSECTION"},
        {"XTRACT", "export-xtract " + quoteArg(kColumn) + " -o OUT", "\r\n\r\nBegin_Global"},
        {"load CSV", "check " + quoteArg(kColumn) + " --loads " + quoteArg(kData + "/loads_carried.csv") + " -o OUT",
         "No,LoadComb"},
        {"curve CSV", "pm " + quoteArg(kColumn) + " --angle 0 -o OUT", "Point,"},
        {"state fiber table", "state " + quoteArg(kColumn) + " --comb 1 -o OUT --format csv", "Fiber,"},
#ifdef VELT_CLI_PICTURES
        {"workbook", "tables " + quoteArg(kColumn) + " --table Loading -o OUT --format xlsx", zip},
        {"table CSV", "tables " + quoteArg(kColumn) + " --table Loading -o OUT --format csv", "NUM,"},
        {"report PDF", "print data " + quoteArg(kColumn) + " -o OUT", pdf},
        {"state PDF", "state " + quoteArg(kColumn) + " --comb 1 -o OUT --format pdf", pdf},
        {"state PNG", "state " + quoteArg(kColumn) + " --comb 1 -o OUT --format png", png},
        {"image PNG", "image section " + quoteArg(kColumn) + " -o OUT", png},
        {"image BMP", "image section " + quoteArg(kColumn) + " -o OUT.bmp", "BM"},
#endif
    };
    Scratch s;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string suffix = w.args.find("OUT.bmp") != std::string::npos ? ".bmp" : "";
        auto run = [&](const std::string& out) {
            std::string args = w.args;
            if (!suffix.empty())
                args.replace(args.find("OUT.bmp"), 7, "OUT");
            return runCli(withOutput(args, out + suffix) + " >/dev/null");
        };

        // A read-only file: refused, kept as it was.
        const std::string locked = s / "locked";
        put(locked + suffix, "old");
        fs::permissions(locked + suffix, fs::perms::owner_read | fs::perms::group_read);
        const auto refused = run(locked);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("read-only"), std::string::npos) << refused.err;
        EXPECT_EQ(contents(locked + suffix), "old");
        EXPECT_EQ(fs::status(locked + suffix).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read);

        // A link: written through to its target, still a link.
        const std::string target = s / "target", link = s / "link";
        put(target + suffix, "old");
        fs::create_symlink(target + suffix, link + suffix);
        const auto through = run(link);
        EXPECT_EQ(through.status, 0) << through.err;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link + suffix)));
        EXPECT_EQ(contents(target + suffix).substr(0, w.begins.size()), w.begins);

        // A full device: an error, and the device stays.
        if (suffix.empty()) {
            const auto full = runCli(withOutput(w.args, "/dev/full") + " >/dev/null");
            EXPECT_EQ(full.status, 1);
            EXPECT_NE(full.err.find("/dev/full: cannot write the file: No space left on device"), std::string::npos)
                << full.err;
            EXPECT_TRUE(fs::is_character_file("/dev/full"));

            // A named pipe takes the bytes as they come.
            const std::string pipe = s / "pipe";
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            PipeReader reader(pipe);
            const auto piped = runCli(withOutput(w.args, pipe) + " >/dev/null");
            const std::string bytes = reader.finish();
            EXPECT_EQ(piped.status, 0) << piped.err;
            EXPECT_EQ(bytes.substr(0, w.begins.size()), w.begins);
            EXPECT_TRUE(fs::is_fifo(pipe));

            // "-o -": standard output, and no file named "-" where the
            // command runs.
            const fs::path before = fs::current_path();
            fs::current_path(s.path());
            const auto out = runCli(withOutput(w.args, "-"));
            fs::current_path(before);
            EXPECT_EQ(out.status, 0) << out.err;
            EXPECT_EQ(out.out.substr(0, w.begins.size()), w.begins);
            EXPECT_FALSE(fs::exists(fs::symlink_status(s / "-")));
        }
        for (const char* name : {"locked", "target", "link", "pipe"})
            fs::remove(s / (std::string(name) + suffix));
    }
}
