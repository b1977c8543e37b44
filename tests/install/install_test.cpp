// What `cmake --install` puts under a prefix: the two programs, the desktop
// entry, the icon, the MIME type of section files, the manual pages, the
// package's documents and the Python module, each where the desktop or the
// interpreter looks for it, read back with the tools that read them there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Output {
    int status = -1;
    std::string text;  // standard output and errors together
};

Output run(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The value of `key=` in a desktop entry.
std::string entryValue(const std::string& entry, const std::string& key)
{
    std::smatch m;
    return std::regex_search(entry, m, std::regex("(^|\n)" + key + "=([^\n]*)")) ? m[2].str() : std::string();
}

// A manual page's text with the roff marks taken out.
std::string pageText(const fs::path& page)
{
    const std::string roff = run("gzip -dc " + quoted(page)).text;
    return std::regex_replace(std::regex_replace(roff, std::regex(R"(\\f[A-Z]|\\[,/&])"), ""), std::regex(R"(\\-)"),
                              "-");
}

class InstallTree : public ::testing::Test {
protected:
    // Each test installs into a folder of its own (the tests of this program
    // run as separate processes, possibly at once).
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/velt-install-XXXXXX";
        prefix = mkdtemp(pattern);
        install = run(std::string(VELT_CMAKE) + " --install " + quoted(VELT_BUILD_DIR) + " --prefix " + quoted(prefix));
    }
    static void TearDownTestSuite() { fs::remove_all(prefix); }
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.text; }

    static inline fs::path prefix;
    static inline Output install;
};

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

TEST_F(InstallTree, HoldsEveryFileInItsPlace)
{
    std::set<std::string> expected = {"bin/velt-section-cli",
                                      "share/man/man1/velt-section-cli.1.gz",
                                      "share/doc/velt-section/copyright",
                                      "share/doc/velt-section/changelog.gz",
                                      "share/doc/velt-section/examples/column.sec",
                                      "share/doc/velt-section/examples/composite.sec",
                                      "share/doc/velt-section/examples/loads.csv"};
    if (VELT_WITH_GUI) {
        expected.insert({"bin/velt-section", "libexec/velt-section/velt-section-cli-pictures",
                         "share/man/man1/velt-section.1.gz", "share/applications/velt-section.desktop",
                         "share/mime/packages/velt-section.xml", "share/icons/hicolor/scalable/apps/velt-section.svg"});
        for (int n : kIconSizes)
            expected.insert("share/icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) +
                            "/apps/velt-section.png");
    }
#ifdef VELT_PYTHON_MODULE
    expected.insert(VELT_PYTHON_MODULE);
#endif
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(prefix))
        if (!e.is_directory())
            found.insert(fs::relative(e.path(), prefix).string());
    EXPECT_EQ(found, expected);

    // The installed programs run from where they are, without a display.
    const Output cli = run(quoted(prefix / "bin/velt-section-cli") + " --help");
    EXPECT_EQ(cli.status, 0) << cli.text;
    // The examples shipped are sections the program carries the loads on.
    const fs::path examples = prefix / "share/doc/velt-section/examples";
    for (const char* section : {"column.sec", "composite.sec"}) {
        const Output check = run(quoted(prefix / "bin/velt-section-cli") + " check " + quoted(examples / section) +
                                 " --loads " + quoted(examples / "loads.csv"));
        EXPECT_EQ(check.status, 0) << section << "\n" << check.text;
    }
#ifdef VELT_PYTHON_MODULE
    // The installed module, found where the interpreter looks under the
    // prefix, analyses a shipped example.
    const Output python =
        run("PYTHONPATH=" + quoted((prefix / VELT_PYTHON_MODULE).parent_path()) + " " VELT_PYTHON " -c " +
            quoted("import sys, velt_section as vs; s = vs.Section.read(sys.argv[1]); "
                   "print(vs.__file__, bool(s.pm_curve(0, steps=4).converged.all()))") +
            " " + quoted(examples / "column.sec"));
    EXPECT_EQ(python.status, 0) << python.text;
    EXPECT_EQ(python.text, (prefix / VELT_PYTHON_MODULE).string() + " True\n");
#endif
    if (VELT_WITH_GUI) {
        // A command that paints, handed over to the program installed beside.
        const fs::path picture = prefix / "plan.png";
        const Output image = run(quoted(prefix / "bin/velt-section-cli") + " image section " +
                                 quoted(examples / "column.sec") + " -o " + quoted(picture));
        EXPECT_EQ(image.status, 0) << image.text;
        EXPECT_TRUE(fs::exists(picture));
        fs::remove(picture);
        const Output gui = run(quoted(prefix / "bin/velt-section") + " --version");
        EXPECT_EQ(gui.status, 0);
        EXPECT_EQ(gui.text, "velt-section (VELT Section) " VELT_VERSION "\n");
    }
}

TEST_F(InstallTree, DesktopEntryOpensSectionFilesWithTheirOwnType)
{
    if (!VELT_WITH_GUI)
        GTEST_SKIP() << "built without the desktop program";
    const fs::path share = prefix / "share";
    const fs::path desktop = share / "applications/velt-section.desktop";
    const Output valid = run("desktop-file-validate " + quoted(desktop));
    EXPECT_EQ(valid.status, 0);
    EXPECT_EQ(valid.text, "");
    const std::string entry = read(desktop);
    EXPECT_EQ(entryValue(entry, "Exec"), "velt-section %f");
    EXPECT_EQ(entryValue(entry, "Name"), "VELT Section");
    EXPECT_EQ(entryValue(entry, "Categories"), "Science;Engineering;");
    EXPECT_NE(entryValue(entry, "MimeType").find("application/x-velt-section;"), std::string::npos);

    // The MIME package as the desktop builds its database from it.
    const fs::path mime = share / "mime";
    EXPECT_EQ(run("xmllint --noout " + quoted(mime / "packages/velt-section.xml")).status, 0);
    const Output update = run("update-mime-database " + quoted(mime));
    ASSERT_EQ(update.status, 0) << update.text;
    EXPECT_NE(read(mime / "globs2").find(":application/x-velt-section:*.sec\n"), std::string::npos);
    EXPECT_NE(read(mime / "application/x-velt-section.xml").find("<comment>VELT section model</comment>"),
              std::string::npos);
    EXPECT_NE(read(mime / "subclasses").find("application/x-velt-section text/plain"), std::string::npos);
    // Files of the type show the program's own icon.
    const std::string icon = entryValue(entry, "Icon");
    EXPECT_NE(read(mime / "icons").find("application/x-velt-section:" + icon + "\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(share / ("icons/hicolor/scalable/apps/" + icon + ".svg")));
}

TEST_F(InstallTree, IconsAreDrawnAtTheSizeOfTheirFolder)
{
    if (!VELT_WITH_GUI)
        GTEST_SKIP() << "built without the desktop program";
    const fs::path icons = prefix / "share/icons/hicolor";
    EXPECT_EQ(run("xmllint --noout " + quoted(icons / "scalable/apps/velt-section.svg")).status, 0);
    for (int n : kIconSizes) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const std::string png = read(icons / size / "apps/velt-section.png");
        // Signature, then the IHDR chunk: width and height, big-endian.
        ASSERT_GE(png.size(), 24u) << size;
        ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << size;
        ASSERT_EQ(png.substr(12, 4), "IHDR") << size;
        auto be32 = [&png](std::size_t at) {
            unsigned v = 0;
            for (std::size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<unsigned char>(png[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), unsigned(n)) << size;
        EXPECT_EQ(be32(20), unsigned(n)) << size;
    }
}

TEST_F(InstallTree, ManualPagesSayWhatTheHelpSays)
{
    const fs::path man = prefix / "share/man/man1";
    // Every command and option of velt-section-cli --help is in its page.
    const std::string help = run(quoted(prefix / "bin/velt-section-cli") + " --help").text;
    const std::string page = pageText(man / "velt-section-cli.1.gz");
    EXPECT_NE(page.find(".TH VELT-SECTION-CLI \"1\""), std::string::npos);
    EXPECT_NE(page.find("velt-section-cli " VELT_VERSION), std::string::npos);
    int commands = 0;
    const std::regex command(R"(\n  velt-section-cli (\S+))"), option(R"(\n        (--\S+))");
    for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it, ++commands)
        EXPECT_NE(page.find("velt-section-cli " + (*it)[1].str()), std::string::npos) << (*it)[1];
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        EXPECT_NE(page.find((*it)[1].str()), std::string::npos) << (*it)[1];
    EXPECT_GE(commands, 5);
    if (VELT_WITH_GUI) {
        const std::string gui = pageText(man / "velt-section.1.gz");
        for (const char* text : {"[OPTION] [FILE]", "--help", "--version", "velt-section.conf", "DXF drawing"})
            EXPECT_NE(gui.find(text), std::string::npos) << text;
    }
}

}  // namespace
