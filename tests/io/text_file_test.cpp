#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "io/text_file.h"
#include "model/errors.h"

using namespace velt;

namespace {

// ASCII text as UTF-16, little end first.
std::string utf16le(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

}  // namespace

TEST(TextFile, LineEndsAndEncodings)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\rc", {"a", "b", "", "c"}},
        {"\xEF\xBB\xBFx", {"x"}},
        {std::string("\xFF\xFEx\0\r\0\n\0\xE9\0", 10), {"x", "\xC3\xA9"}},  // UTF-16 LE
        {std::string("\xFE\xFF\0x\0\n\0\xE9", 8), {"x", "\xC3\xA9"}},  // UTF-16 BE
        {"caf\xE9", {"caf\xC3\xA9"}},  // 8-bit code page
        {"caf\xC3\xA9", {"caf\xC3\xA9"}},  // UTF-8 as is
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {"\xF0\x9F\x98\x80"}},  // a surrogate pair
        {"", {}},
        {"\n", {""}},
        // Line ends where the reader's buffer ends (64 KiB).
        {std::string(65535, 'a') + "\r\nb", {std::string(65535, 'a'), "b"}},
        {std::string(65536, 'a') + "\r\nb\r", {std::string(65536, 'a'), "b"}},
        {"\xFF\xFE" + utf16le(std::string(32766, 'x')) + utf16le("\r\ny"), {std::string(32766, 'x'), "y"}},
    };
    // The whole text at once, and a line at a time: the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 12));
        EXPECT_EQ(decodeTextLines(c.bytes, "f"), c.lines);
        std::istringstream in(c.bytes);
        TextLineReader reader(in, "f");
        Lines got;
        std::string line;
        while (reader.next(line))
            got.push_back(line);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(reader.lineNumber(), static_cast<long long>(c.lines.size()));
    }
    EXPECT_THROW(decodeTextLines(std::string("a\0b", 3), "f"), FileError);
    std::istringstream binary(std::string("ok\nb\0b", 7));
    TextLineReader reader(binary, "f");
    std::string line;
    EXPECT_TRUE(reader.next(line));
    try {
        reader.next(line);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "f: not a text file (it contains binary data)");
    }
}

TEST(TextFile, FieldsAreSplitAtEveryCommaAndTrimmed)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ(getstr("PT, 1 ,2.5,\t3"), (Fields{"PT", "1", "2.5", "3"}));
    EXPECT_EQ(getstr("FORCE,1,2,3,4,name,"), (Fields{"FORCE", "1", "2", "3", "4", "name", ""}));
    EXPECT_EQ(getstr("POLY START"), (Fields{"POLY START"}));
    EXPECT_EQ(getstr(""), (Fields{""}));
}

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
struct Scratch {
    fs::path dir;
    explicit Scratch(const char* name) : dir(fs::temp_directory_path() / (std::string("velt_write_") + name))
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string operator/(const char* file) const { return (dir / file).string(); }
};

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A write that fails never touches the file it would have replaced: neither
// when the temporary cannot be made, nor when the disk fills while writing.
TEST(TextFileWrite, FailedWritesKeepTheOldFile)
{
    Scratch s("failed");
    const std::string path = s / "loads.csv";
    writeTextLines(path, {"old"});
    // A folder where the temporary goes: it cannot be opened.
    fs::create_directory(path + ".part~");
    EXPECT_THROW(writeTextLines(path, {"new"}), FileError);
    EXPECT_EQ(contents(path), "old\r\n");
    fs::remove(path + ".part~");
    // The temporary on a device that is always full: the flush fails.
    fs::create_symlink("/dev/full", path + ".part~");
    EXPECT_THROW(writeTextLines(path, std::vector<std::string>(1000, std::string(100, 'x'))), FileError);
    EXPECT_EQ(contents(path), "old\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".part~")));
}

// Writing respects what the file is: a read-only file is refused as it is, a
// link is written through to its target and stays a link, the target keeps
// its permissions, a temporary left by an earlier killed write is replaced,
// and a pipe is written directly.
TEST(TextFileWrite, ReadOnlyFilesLinksPermissionsAndPipes)
{
    Scratch s("kinds");
    const std::string readOnly = s / "locked.sec";
    writeTextLines(readOnly, {"keep"});
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    try {
        writeTextLines(readOnly, {"lost"});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(readOnly), "keep\r\n");

    const std::string target = s / "target.sec", link = s / "link.sec";
    writeTextLines(target, {"one"});
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, link);
    writeTextLines(target + ".part~", {"left by a killed write"});
    writeTextLines(link, {"two"});
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(contents(target), "two\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(target + ".part~"));

    const std::string pipe = s / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = contents(pipe); });
    writeTextLines(pipe, {"through", "the pipe"});
    reader.join();
    EXPECT_EQ(received, "through\r\nthe pipe\r\n");
    EXPECT_FALSE(fs::exists(pipe + ".part~"));
}

// The program's own streams by their names are written where they lead: a
// file the caller appends to is appended to, not replaced; standard input is
// no place to write. A device is not read (it may never end), a pipe is.
TEST(TextFileWrite, OwnStreamsAreWrittenWhereTheyLeadAndDevicesAreNotRead)
{
    Scratch s("streams");
    const std::string log = s / "log.txt";
    writeTextLines(log, {"first"});
    const auto inode = [&] {
        struct stat st {};
        ::stat(log.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode();
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"})
        writeTextLines(prefix + std::to_string(fd), {prefix});
    ::close(fd);
    EXPECT_EQ(contents(log), "first\r\n/dev/fd/\r\n/proc/self/fd/\r\n");
    EXPECT_EQ(inode(), before);
    EXPECT_TRUE(isStreamPath("/dev/stdout"));
    EXPECT_FALSE(isStreamPath(log));
    try {
        writeTextLines("/dev/stdin", {"x"});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/stdin: cannot write the file: it is the standard input");
    }

    try {
        readFileBytes("/dev/zero");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/zero: cannot read the file: not a regular file (a device)");
    }
    const std::string pipe = s / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe) << "through\n"; });
    EXPECT_EQ(readFileBytes(pipe), "through\n");
    writer.join();
}
