/*
 * Puts a shell command line together, reads standard output through a pipe while standard error
 * goes to a temporary file, and returns both with the exit status.
 */
#pragma once
// Runs velt-section-cli and captures what it prints.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velt::test {

struct CliRun {
    // Stays -1 when the command could not be started or did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string quoteArg(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The shell sees args as written: callers can add redirections but must quote special characters
// themselves.
inline CliRun runCli(const std::string& args)
{
    // Tests run in parallel processes: one capture file per process.
    const std::string errPath =
        (std::filesystem::temp_directory_path() / ("velt_cli_stderr_" + std::to_string(getpid()) + ".txt")).string();
    const std::string cmd = quoteArg(VELT_CLI_PATH) + " " + args + " 2>" + quoteArg(errPath);
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    // Waits for the command to end, so the error file is complete before it is read.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errPath);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    std::filesystem::remove(errPath);
    return r;
}

}  // namespace velt::test
