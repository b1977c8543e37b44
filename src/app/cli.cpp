// velt-section-cli: the headless companion of the desktop program for scripted
// and batch work. Each subcommand lives in a cli_*.cpp file and registers
// itself; this file dispatches, reports and writes the help and the manual
// page from the same registry, so that the two never disagree.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_common.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/number_text.h"

#ifndef VELT_VERSION
// The build may define both macros; each must then be a quoted string, as they are streamed into
// the texts and manualDate returns the date as a std::string.
#define VELT_VERSION "unknown"
#endif
#ifndef VELT_RELEASE_DATE
#define VELT_RELEASE_DATE "unknown"
#endif

using namespace velt::cli;

namespace {

// Used for messages, the version line and usage lines. The rest of the help and the manual page
// spell the name out in their own literals, in the latter with the minus signs escaped, so a new
// name has to be entered there too.
const char* const kProgram = "velt-section-cli";

std::string usageOf(const Command& c)
{
    return std::string(kProgram) + " " + c.name + (c.synopsis.empty() ? "" : " " + c.synopsis);
}

std::string optionLeft(const OptionSpec& o) { return "--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName); }

std::string optionHelp(const OptionSpec& o) { return o.help + (o.alias.empty() ? "" : " (also --" + o.alias + ")"); }

// `text` for a terminal of 80 columns: it starts at column `first` and goes
// on at column `indent`. A text laid out in lines of its own is kept.
std::string wrapped(const std::string& text, std::size_t first, std::size_t indent)
{
    // One column short of 80, so that a full line does not touch the edge of the terminal. A word
    // ending exactly at 79 still fits: after column 70 a word of 8 letters stays, one of 9 goes to
    // the next line.
    constexpr std::size_t kWidth = 79;
    if (text.find('\n') != std::string::npos)
        return text;
    std::string out;
    std::size_t column = first;
    bool lineEmpty = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The test for an empty line lets a word longer than the whole width stand alone and
        // uncut, instead of breaking again before it and adding a blank line.
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out;
}

// The left part is padded to 22 characters; with the indent and one space the help starts at
// indent + 23, the column its continuation lines use too. With an indent of 2, --angle DEG has its
// help at column 25. A longer left part is not cut: its help starts further right, and only the
// following lines return to the common column.
void printOption(std::ostream& out, const OptionSpec& o, const char* indent)
{
    std::string left = optionLeft(o);
    if (left.size() < 22)
        left.resize(22, ' ');
    const std::size_t at = std::string(indent).size() + left.size() + 1;
    out << indent << left << " " << wrapped(optionHelp(o), at, std::string(indent).size() + 23) << "\n";
}

// The fuller of the two sets withMesh picks from in the analysis commands. Help and manual print
// it once in a section of its own, which is why their loops over a command's options pass over
// those marked shared.
std::vector<OptionSpec> sharedOptions() { return analysisOptions(); }

// The texts the help and the manual page share.
const char* const kStreams =
    "A section file, drawing or load file given as - is read from standard input (one of them per run; a "
    "terminal is refused). -o - writes the output to standard output, and what the command says about it goes "
    "to standard error; no file named - is ever made. Every file is written whole or not at all: a failed "
    "write leaves the previous file.";
// Like the text above, kept free of line breaks and roff escapes: wrapped would leave a text with
// breaks unwrapped, and roff adds the escapes for the manual page itself.
const char* const kNumbers =
    "Numbers, load fractions and curve points included, are printed with ten significant digits (%.10g); the "
    "exit status of check is decided on the unrounded values.";

// Printed in this order by the help, a command's help and the manual page. The help indents the
// texts for a status of one digit, two spaces on each side making column 5. A status added here
// shows up in every command's help unless printCommandHelp leaves it out.
const std::pair<int, const char*> kExitStatuses[] = {
    {EXIT_DONE, "done (check: every load fraction is 1 or more, the section passes)"},
    {EXIT_REFUSED, "an input was refused or a file could not be written (one line on stderr names the file and "
                   "the reason)"},
    {EXIT_USAGE, "bad usage: an unknown command or option, a missing or malformed argument"},
    {EXIT_NOT_COMPUTED, "done, but some result could not be computed: a curve point the solver did not converge "
                        "on, a load combination it could not solve (said on stderr; the output marks them and "
                        "carries no number for them)"},
    {EXIT_CHECK_FAILS, "check only: a load fraction is below 1, the section does not carry that combination "
                       "(this status wins over 3)"},
};

const std::pair<const char*, const char*> kFiles[] = {
    {"FILE.sec",
     "the section file of the desktop program: text records between START/END marker lines (POLY: the concrete "
     "outline, PT,i,X,Y; REBAR: BAR,i,X,Y,DIAMETER; steel shapes; the material table; CHECKLOADING: "
     "FORCE,i,P,MX,MY,NAME with P in kN, compression negative, MX, MY in kNm; ANALYSIS SETTING: grades and "
     "MESHSIZE). Lengths in mm."},
    {"FORCES.csv",
     "a load file: one load combination a line, read by its header: the program's own export "
     "(No,LoadComb,P,Mx,My,Load_Fraction,...; kN, kNm), or columns named P, Mx, My in any order with their "
     "units in brackets (P[kN], Mx[kNm]; N, kN, MN, N.mm, N.m, kNm, MNm); a column without a unit, and a file "
     "without such a header (read by position No,LoadComb,P,Mx,My), in N and N.mm. P is negative in "
     "compression. How the file was read is said on stderr. The output of check is such a file."},
    {"~/.config/velt-section/velt-section.conf",
     "the settings of the desktop program (window, display switches, step counts, recent files); "
     "velt-section-cli does not read it: a run depends on its arguments and files only."},
};

// Each example with what it does; they run in a folder holding the load
// file of the examples shipped (share/doc/velt-section/examples).
const std::pair<const char*, const char*> kExamples[] = {
    {"velt-section-cli build typical 0 --set B=400 --set H=600 -o column.sec",
     "a 400 x 600 mm rectangular column with the builder's bars"},
    {"velt-section-cli mesh column.sec --mesh-size 50", "its fibers at 50 mm: counts, areas, reference point"},
    {"velt-section-cli pm column.sec --angle 0 -o pm.csv", "the P-M curve about the X axis, as CSV"},
    {"velt-section-cli check column.sec --loads loads.csv -o fractions.csv && echo carried",
     "the load fraction of each combination of loads.csv; the status says whether all are carried"},
    {"velt-section-cli print figure column.sec --loads loads.csv -o report.pdf",
     "the figure report with the critical combination, as PDF"},
    {"velt-section-cli build steel 0 -o - | velt-section-cli pmm - --pm-steps 10",
     "the P-M-M surface of a steel shape, without a file between"},
};

// The commands come from the registry and the longer texts from the tables above, so a command
// that registers itself needs no line here. The two numbers given to wrapped must match what is
// written just before it: a usage line follows two spaces, hence starts at column 2, and goes on
// at column 6, where its summary stands too.
void printHelp(std::ostream& out)
{
    out << kProgram << " " << VELT_VERSION
        << " - fiber-section analysis of VELT Section from scripts\n\n"
           "Usage: velt-section-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
           "       velt-section-cli help [COMMAND | --man] | COMMAND --help | --help | --version\n\n"
           "Commands (and the options of each besides the mesh options):\n";
    for (const Command& c : commands()) {
        out << "  " << wrapped(usageOf(c), 2, 6) << "\n      " << wrapped(c.summary, 6, 6) << "\n";
        for (const OptionSpec& o : c.options)
            if (!o.shared)
                printOption(out, o, "        ");
        out << "\n";
    }
    out << "Mesh options (of every command whose synopsis says [mesh options]):\n";
    for (const OptionSpec& o : sharedOptions())
        printOption(out, o, "  ");
    out << "\nInput and output:\n  " << wrapped(kStreams, 2, 2) << "\n  " << wrapped(kNumbers, 2, 2)
        << "\n\nExit status:\n";
    for (const auto& [status, text] : kExitStatuses)
        out << "  " << status << "  " << wrapped(text, 5, 5) << "\n";
    out << "\nFiles:\n";
    for (const auto& [name, text] : kFiles)
        out << "  " << name << "\n      " << wrapped(text, 6, 6) << "\n";
    out << "\nExamples:\n";
    for (const auto& [command, what] : kExamples)
        out << "  $ " << command << "\n      " << what << "\n";
}

void printCommandHelp(std::ostream& out, const Command& c)
{
    out << "Usage: " << wrapped(usageOf(c), 7, 7) << "\n" << wrapped(c.summary, 0, 0) << "\n\nOptions:\n";
    // Unlike the general help, this lists the shared options along with the command's own, since
    // it is read alone.
    for (const OptionSpec& o : c.options)
        printOption(out, o, "  ");
    // main answers --help before the arguments are parsed, so its line is written here rather than
    // taken from the option list.
    out << "  --help                 this text\n\nExit status: ";
    bool first = true;
    for (const auto& [status, text] : kExitStatuses) {
        if (status == EXIT_CHECK_FAILS && c.name != "check")
            continue;
        out << (first ? "" : ", ") << status;
        first = false;
    }
    out << " (velt-section-cli --help says what each means)\n";
}

// ------------------------------------------------------------ manual page

// Text for roff: backslashes and minus signs escaped, no line starting with
// a control character.
std::string roff(const std::string& text)
{
    std::string out;
    // Going character by character keeps the backslashes added for minus signs from being escaped
    // in turn: -o gives \-o.
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A dot or an apostrophe in the first column would make roff read the line as a request and
    // lose the text. The zero-width \& in front prevents it: .sec becomes \&.sec. Only the first
    // character is looked at, so the text handed in has to be a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// The release date: SOURCE_DATE_EPOCH when set (reproducible builds), else
// the date of the release the program was built from.
std::string manualDate()
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // The whole value must be a number of seconds, zero included: 86400 gives 1970-01-02,
        // while an empty value, 86400s or -1 falls through to the release date.
        if (end != epoch && *end == '\0' && seconds >= 0) {
            const std::time_t t = static_cast<std::time_t>(seconds);
            std::tm tm{};
            gmtime_r(&t, &tm);
            char buf[16];
            std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
            return buf;
        }
    }
    return VELT_RELEASE_DATE;
}

void manOption(std::ostream& out, const OptionSpec& o)
{
    out << ".TP\n.B \\-\\-" << roff(o.name) << (o.valueName.empty() ? "" : " \\fI" + roff(o.valueName) + "\\fR") << "\n"
        << roff(optionHelp(o)) << "\n";
}

// Draws on the same registry and tables as printHelp, but the literals here are roff source: a
// minus sign in them needs its backslash and each request must begin a line. Texts from the tables
// have to pass through roff exactly once, or their backslashes would show on the page.
void printManual(std::ostream& out)
{
    out << ".TH VELT-SECTION-CLI \"1\" \"" << manualDate() << "\" \"velt-section-cli " << VELT_VERSION
        << "\" \"User Commands\"\n"
           ".SH NAME\nvelt\\-section\\-cli \\- batch companion of VELT Section: mesh, analyse and report fiber "
           "sections\n.SH SYNOPSIS\n";
    for (const Command& c : commands())
        out << ".B velt\\-section\\-cli " << roff(c.name) << "\n" << roff(c.synopsis) << "\n.br\n";
    out << ".B velt\\-section\\-cli help\n[\\fICOMMAND\\fR | \\-\\-man]\n.br\n"
           ".B velt\\-section\\-cli\n\\-\\-help | \\-\\-version\n"
           ".SH DESCRIPTION\n"
           "velt\\-section\\-cli does from scripts what the desktop program velt\\-section(1) does in its windows: "
           "it builds, meshes and analyses cross-sections by the fiber method and writes tables, reports and "
           "pictures. Each command below is followed by the options it takes besides the mesh options; "
           "\\fBvelt\\-section\\-cli help\\fR \\fICOMMAND\\fR (or \\fICOMMAND\\fR \\fB\\-\\-help\\fR) lists all of "
           "them.\n"
           ".SH COMMANDS\n";
    for (const Command& c : commands()) {
        out << ".SS " << roff(c.name) << "\n.B velt\\-section\\-cli " << roff(c.name) << " " << roff(c.synopsis)
            << "\n.PP\n"
            << roff(c.summary) << "\n";
        // -o is the same in every command: described once, below.
        for (const OptionSpec& o : c.options)
            if (!o.shared && o.name != "output")
                manOption(out, o);
    }
    out << ".SH MESH OPTIONS\nThe commands whose synopsis says [mesh options] take these.\n";
    for (const OptionSpec& o : sharedOptions())
        manOption(out, o);
    // Stands for the output option that the loop over the commands skips. The commands named as
    // requiring it are listed by hand and have to follow the registry.
    out << ".SH INPUT AND OUTPUT\n.TP\n.BR \\-o \" \\fIOUT\\fR, \" \\-\\-output \" \\fIOUT\\fR\"\n"
        << roff("the file a command writes (its synopsis names the kind), in place of standard output where the "
                "command prints; text files get CR LF line ends. Required by the commands that make a file "
                "(build, import-dxf, export-dxf, export-xtract, image, print, tables).")
        << "\n.PP\n"
        << roff(kStreams) << "\n.PP\n"
        << roff(kNumbers) << "\n.SH EXIT STATUS\n";
    for (const auto& [status, text] : kExitStatuses)
        out << ".TP\n.B " << status << "\n" << roff(text) << "\n";
    out << ".SH FILES\n";
    for (const auto& [name, text] : kFiles)
        out << ".TP\n.I " << roff(name) << "\n" << roff(text) << "\n";
    out << ".SH EXAMPLES\n";
    out << "The load file of these is shipped with the section files of the examples in "
           "/usr/share/doc/velt\\-section/examples.\n";
    // Filling is switched off around each command, so that it stays on one line and can be copied
    // as it stands.
    for (const auto& [command, what] : kExamples)
        out << ".PP\n" << roff(what) << ":\n.RS\n.nf\n.B " << roff(command) << "\n.fi\n.RE\n";
    out << ".SH SEE ALSO\nvelt\\-section(1)\n";
}

// Null when no command has the name. The pointer leads into the registry, so it relies on the
// registry staying unchanged after the lookup.
const Command* findCommand(const std::string& name)
{
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// The inputs given as "-": standard input, by the name the readers open. One
// per run, and never a terminal, where a read would wait for typing.
void readStandardInput(const Command& command, Args& args)
{
    std::vector<std::string*> dashes;
    // A positional argument counts as a file when its name in the command's list has a dot, as
    // FILE.sec has; a - given for another kind of argument is left as it is.
    for (std::size_t i = 0; i < args.positional.size() && i < command.positionals.size(); ++i)
        if (command.positionals[i].find('.') != std::string::npos && args.positional[i] == "-")
            dashes.push_back(&args.positional[i]);
    // An output option's value name may hold .csv as well, hence the test by name: -o - means
    // standard output. Asking has first keeps operator[] from adding an empty entry for an option
    // not given, which a command that goes through args.values, as runReport does, would take for
    // one the user typed.
    for (const OptionSpec& o : command.options)
        if (o.valueName.find(".csv") != std::string::npos && o.name != "output" && args.has(o.name))
            for (std::string& v : args.values[o.name])
                if (v == "-")
                    dashes.push_back(&v);
    if (dashes.empty())
        return;
    if (dashes.size() > 1)
        throw UsageError("only one input can be read from standard input (-)");
    if (::isatty(STDIN_FILENO))
        throw UsageError("standard input (-) is a terminal: pipe or redirect the file into it");
    *dashes.front() = "/dev/stdin";
}

}  // namespace

int main(int argc, char** argv)
{
    rememberCommandLine(argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    // No command at all is bad usage: the help goes to standard error, so that a pipe reading the
    // output gets none of it.
    if (args.empty()) {
        handOverToPictures();
        printHelp(std::cerr);
        return EXIT_USAGE;
    }
    if (args[0] == "--version" || args[0] == "-v") {
        std::cout << kProgram << " (VELT Section) " << VELT_VERSION << "\n";
        return EXIT_DONE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // The help of every command, those that paint among them.
        handOverToPictures();
        if (args.size() == 1) {
            printHelp(std::cout);
            return EXIT_DONE;
        }
        if (args.size() == 2 && args[0] == "help" && args[1] == "--man") {
            printManual(std::cout);
            return EXIT_DONE;
        }
        // Only the word help takes a command name. After --help or -h a second argument leaves c
        // null and is refused, as an unknown name is.
        const Command* c = args.size() == 2 && args[0] == "help" ? findCommand(args[1]) : nullptr;
        if (!c) {
            std::cerr << kProgram << ": help takes a command name or --man (see --help)\n";
            return EXIT_USAGE;
        }
        printCommandHelp(std::cout, *c);
        return EXIT_DONE;
    }
    const Command* command = findCommand(args[0]);
    if (!command)
        handOverToPictures();
    // The name is not looked up again after the call above, so whenever that returns, the command
    // is refused.
    if (!command) {
        std::cerr << kProgram << ": unknown command '" << velt::shortText(args[0]) << "' (see --help)\n";
        return EXIT_USAGE;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked for before parseArgs, so that help is given even when other arguments are wrong or a
    // required one is missing.
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            printCommandHelp(std::cout, *command);
            return EXIT_DONE;
        }
    }
    try {
        Args parsed = parseArgs(*command, rest);
        readStandardInput(*command, parsed);
        int status = command->run(parsed);
        // Buffered output may fail only when it is flushed, on a full disk for instance. The
        // stream is tested after the flush, or a truncated table could still end with the status
        // of success.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << kProgram << ": cannot write the output\n";
            return EXIT_REFUSED;
        }
        // Only success is turned into not computed. With one combination at 0.9 and another
        // unsolved, check has returned EXIT_CHECK_FAILS, and that stays.
        if (status == EXIT_DONE && anyNotComputed())
            status = EXIT_NOT_COMPUTED;
        return status;
    } catch (const UsageError& e) {
        std::cerr << kProgram << " " << command->name << ": " << e.what() << "\nUsage: " << usageOf(*command) << "\n";
        return EXIT_USAGE;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return EXIT_REFUSED;
    }
}
