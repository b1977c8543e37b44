#pragma once
// Shared pieces of velt-section-cli: the command registry, option parsing and
// the load-and-mesh step every analysis command starts with.
//
// What a new command keeps to, so that scripts can rely on every command
// alike (tests/cli/cli_conventions_test.cpp checks each registered one):
// - an input file named in a positional argument with a suffix
//   ("FILE.sec") or in an option of a .csv value is read from standard
//   input when given as "-" (cli.cpp does it before the command runs);
// - what it writes goes through emitLines or the file writer, with
//   outputOption for -o ("-": standard output, and what it says about it
//   to messageStream);
// - a result it cannot compute is said on stderr and noted with
//   noteNotComputed (exit status 3); refused input throws VeltError (1),
//   bad usage UsageError (2); warnings go through warn;
// - its help lists only options it takes; an option of some kinds only
//   starts its help with them ("pm, mm: …").

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "mesh/fiber_mesh.h"
#include "model/section_model.h"

namespace velt::cli {

// Bad usage: reported with the usage text and exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string name;  // without the leading "--"
    std::string valueName;  // empty for a flag
    std::string help;
    bool repeatable = false;
    bool shared = false;  // one of the mesh options, described once in the help
    std::string alias;  // an older name still accepted (without "--")
};

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> values;  // option → values in order

    bool has(const std::string& name) const { return values.count(name) > 0; }
    // The option's last value, or `fallback` when it was not given.
    std::string get(const std::string& name, const std::string& fallback) const;
    const std::vector<std::string>& all(const std::string& name) const;
    // Number options; a text that is not a number is a usage error.
    double number(const std::string& name, double fallback) const;
    int integer(const std::string& name, int fallback) const;
};

// Exit statuses, the same for every command.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_REFUSED = 1;  // an input refused, a file not written
inline constexpr int EXIT_USAGE = 2;  // bad usage
inline constexpr int EXIT_NOT_COMPUTED = 3;  // a point or combination without a result
inline constexpr int EXIT_CHECK_FAILS = 4;  // check: a load fraction below 1

// Records that some result of this run could not be computed (said on
// stderr where it happens); the run then ends with EXIT_NOT_COMPUTED unless
// its own status is worse.
void noteNotComputed();
bool anyNotComputed();

// Prints "warning: TEXT" on stderr, once per run whatever the number of
// times it is raised.
void warn(const std::string& text);

struct Command {
    std::string name;
    std::string synopsis;  // "FILE.sec [--mesh-size H] …"
    std::string summary;  // one line
    std::vector<std::string> positionals;  // names of required positional arguments
    std::vector<OptionSpec> options;
    int (*run)(const Args& args) = nullptr;
};

// Registers a command; commands live in cli_*.cpp files and register
// themselves at start-up.
bool registerCommand(Command command);

// Where this program was built without the commands that paint (image,
// print, tables, the state's pictures), the program that has them runs in
// its place with the same command line (exec): those commands cost Qt's
// start-up, the others do not. Returns only when there is no such program
// (this one paints itself, or that one is missing), and the caller goes on
// with what it has. main remembers the command line first.
void rememberCommandLine(char** argv);
void handOverToPictures();
const std::vector<Command>& commands();

Args parseArgs(const Command& command, const std::vector<std::string>& argv);

// --output VALUE_NAME (short form -o; "-" standard output).
OptionSpec outputOption(const std::string& valueName,
                        const std::string& what = "the file to write instead of standard output");

// The mesh options every command that meshes accepts.
std::vector<OptionSpec> meshOptions();
// The mesh options and --limit-strain, which the analyses take.
std::vector<OptionSpec> analysisOptions();

// The grades named by --concrete, --steel and --rebar in the model's
// material tables (1-based; the model's MESH_GRADES, those of its section
// file, when not given). Throws VeltError for a name the table does not hold.
MeshGrades meshGrades(const SectionModel& model, const Args& args);

// The model's mesh size as a text (what the section file gave, else 100).
std::string meshSizeText(const SectionModel& model);

// Loads FILE into a fresh model exactly as the Open command does, then meshes
// it with --mesh-size and the grades named by --concrete, --steel and --rebar
// (the section file's when not given, else 100 mm and the first grades). The
// warnings are those of Check Section, then the mesh's. Errors name the file.
SectionModel loadAndMesh(const std::string& path, const Args& args, MeshResult* result = nullptr);

// The lines on standard output ("\n" ends) unless --output names a file
// (written by the file writer, CR LF ends; "-" is standard output).
void emitLines(const std::vector<std::string>& lines, const Args& args);

// Where a command says what it did: standard error when its output (`out`)
// is standard output ("-") or another of the program's streams
// (/dev/stdout …), so that the file there stays whole; else standard output.
std::ostream& messageStream(const std::string& out);

// Window size assumed for the view fit of headless runs.
inline constexpr int CLI_VIEW_W = 1000;
inline constexpr int CLI_VIEW_H = 800;

// Significant digits of every number the commands print.
inline constexpr int PRINTED_DIGITS = 10;

// "%.10g": full precision without noise digits; a negative zero prints as 0.
std::string num(double v);

// A picture's side in pixels from the option `name` (`fallback` when not
// given): large enough for any print, small enough to allocate; outside
// 1 … PICTURE_MAX_SIDE it is bad usage.
inline constexpr int PICTURE_MAX_SIDE = 20000;
int pictureSide(const Args& args, const std::string& name, int fallback);

}  // namespace velt::cli
