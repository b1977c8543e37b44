/*
 * Holds what the commands share: the registry they enter at start-up, the parser for their
 * arguments, and the loading and meshing of a section file. parseArgs checks an argument list
 * against one Command and fills an Args, whose getters convert the texts later, when a command
 * asks for them. loadAndMesh then lets those options override what the section file set. Errors in
 * the command line become UsageError, so that they stay apart from trouble with the file. The
 * registry, the not-computed mark and the set of printed warnings last for the whole process.
 */
#include "app/cli_common.h"

#include <cstdio>
#include <iostream>
#include <set>

#include "io/sec_file.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/material_rules.h"
#include "model/number_text.h"
#include "model/section_check.h"

namespace velt::cli {

namespace {
// A local static is built on first use, so commands can register from static initialisers in other
// files, whatever order those run in.
std::vector<Command>& registry()
{
    static std::vector<Command> list;
    return list;
}
}  // namespace

bool registerCommand(Command command)
{
    registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& commands() { return registry(); }

namespace {
// Once set, the mark stays set: no function here clears it.
bool& notComputed()
{
    static bool any = false;
    return any;
}
}  // namespace

void noteNotComputed() { notComputed() = true; }
bool anyNotComputed() { return notComputed(); }

// The whole text is the key, so a warning repeated word for word, even for another section, is
// printed once per process.
void warn(const std::string& text)
{
    static std::set<std::string> said;
    if (said.insert(text).second)
        std::cerr << "warning: " << text << "\n";
}

void emitLines(const std::vector<std::string>& lines, const Args& args)
{
    const std::string out = args.get("output", STANDARD_OUTPUT);
    if (out != STANDARD_OUTPUT) {
        writeTextLines(out, lines);
        return;
    }
    for (const std::string& l : lines)
        std::cout << l << "\n";
}

// The last value given wins. A flag is stored with an empty text, so asking for one that was given
// returns "" and not the fallback.
std::string Args::get(const std::string& name, const std::string& fallback) const
{
    const auto it = values.find(name);
    return it == values.end() || it->second.empty() ? fallback : it->second.back();
}

const std::vector<std::string>& Args::all(const std::string& name) const
{
    // Static, so the reference returned for an absent option stays valid after the call.
    static const std::vector<std::string> none;
    const auto it = values.find(name);
    return it == values.end() ? none : it->second;
}

// The fallback is returned as it is. An option that was given is always converted, even from an
// empty text as in "--axial=", and a failure names the option.
double Args::number(const std::string& name, double fallback) const
{
    if (!has(name))
        return fallback;
    try {
        return StrToFloat(get(name, ""));
    } catch (const ConversionError& e) {
        throw UsageError("--" + name + ": " + e.what());
    }
}

int Args::integer(const std::string& name, int fallback) const
{
    if (!has(name))
        return fallback;
    try {
        return StrToInt(get(name, ""));
    } catch (const ConversionError& e) {
        throw UsageError("--" + name + ": " + e.what());
    }
}

// Goes through the arguments once, filing options under their main names and the rest as
// positionals in the order given. "--mm-steps=48", "--mm-steps 48" and, where the alias is
// offered, "--steps 48" all store "48" under "mm-steps".
Args parseArgs(const Command& command, const std::vector<std::string>& argv)
{
    Args args;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // The length test leaves a bare "--" to the positionals; a bare "-" ends up there too.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            std::string name = a.substr(2);
            std::string value;
            bool inlineValue = false;
            if (const auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
            const OptionSpec* option = nullptr;
            for (const OptionSpec& o : command.options)
                if (o.name == name || (!o.alias.empty() && o.alias == name))
                    option = &o;
            if (!option)
                throw UsageError("unknown option --" + shortText(name));
            // An older name counts as the option itself.
            name = option->name;
            // An option without a value name is a flag: the empty text records that it was given,
            // and giving it again is accepted.
            if (option->valueName.empty()) {
                if (inlineValue)
                    throw UsageError("--" + name + " takes no value");
                args.values[name].push_back("");
                continue;
            }
            if (!inlineValue) {
                if (i + 1 >= argv.size())
                    throw UsageError("--" + name + " needs a value (" + option->valueName + ")");
                // The next argument is taken whatever it looks like, so a negative number as in
                // "--axial -500" works. Advancing i keeps it from being read again as an argument.
                value = argv[++i];
            }
            // Tested under the main name, so an option and its alias together also count as given
            // twice.
            if (!option->repeatable && args.values.count(name))
                throw UsageError("--" + name + " given twice");
            args.values[name].push_back(value);
        } else if (a == "-o") {
            // Short form of --output where a command offers it.
            bool offered = false;
            for (const OptionSpec& o : command.options)
                offered = offered || o.name == "output";
            if (!offered)
                throw UsageError("unknown option -o");
            if (i + 1 >= argv.size())
                throw UsageError("-o needs a value");
            // Shares its entry with --output, so mixing the two forms is refused as well.
            if (args.values.count("output"))
                throw UsageError("--output given twice");
            args.values["output"].push_back(argv[++i]);
        } else {
            args.positional.push_back(a);
        }
    }
    // The number of positionals found is the index of the first one missing: build with one
    // argument has 1 of 2, and position 1 names INDEX.
    if (args.positional.size() < command.positionals.size())
        throw UsageError("missing " + command.positionals[args.positional.size()]);
    if (args.positional.size() > command.positionals.size())
        throw UsageError("unexpected argument '" + shortText(args.positional[command.positionals.size()]) + "'");
    return args;
}

OptionSpec outputOption(const std::string& valueName, const std::string& what)
{
    return {"output", valueName, what + " (short form -o; - for standard output)"};
}

std::vector<OptionSpec> meshOptions()
{
    return {
        {"mesh-size", "H", "target fiber size in mm (default: the section file's, else 100)", false, true},
        {"concrete", "GRADE",
         "concrete grade by name, e.g. C30 (default: the section file's, else the first grade); an unknown name "
         "is refused with the names there are",
         false, true},
        {"steel", "GRADE", "structural-steel grade by name (default: the section file's, else the first grade)", false,
         true},
        {"rebar", "GRADE", "rebar grade by name (default: the section file's, else the first grade)", false, true},
    };
}

std::vector<OptionSpec> analysisOptions()
{
    std::vector<OptionSpec> all = meshOptions();
    all.push_back({"limit-strain", "0.005|grade|E",
                   "compressive strain every analysis holds at the limit: a value, or grade for the concrete "
                   "grade's ultimate strain eps_cu (default: the section file's, else 0.005); not taken by mesh, "
                   "fibers and mphi",
                   false, true});
    return all;
}

namespace {

// Looks the grade up by name in the given table when the option is present; otherwise the index
// from the section file stands.
int gradeIndex(const Counted<TMAT>& table, const Args& args, const std::string& option, const char* kind, int fallback)
{
    return args.has(option) ? gradeNamed(table, args.get(option, ""), kind) : fallback;
}

}  // namespace

MeshGrades meshGrades(const SectionModel& model, const Args& args)
{
    const MeshGrades& file = model.MESH_GRADES;
    MeshGrades grades;
    grades.concrete = gradeIndex(model.CONC_MAT, args, "concrete", "concrete", file.concrete);
    grades.steel = gradeIndex(model.STEEL_MAT, args, "steel", "steel", file.steel);
    // Rebar grades come from the same table as structural steel, hence the kind "steel" in this
    // lookup too.
    grades.rebar = gradeIndex(model.STEEL_MAT, args, "rebar", "steel", file.rebar);
    return grades;
}

// Opens the file, applies the options over its settings, then checks and meshes the section. A
// given mesh size is tested before the file is opened. The warnings leave through result; a caller
// that passes null gets the model without them.
SectionModel loadAndMesh(const std::string& path, const Args& args, MeshResult* result)
{
    // A mesh size given is the caller's option: its trouble is bad usage and
    // names the option. Without it the section file's is taken.
    if (args.has("mesh-size") && !(args.number("mesh-size", 100) > 0))
        throw UsageError("--mesh-size " + shortText(args.get("mesh-size", "")) +
                         ": the mesh size must be greater than 0 mm");
    SectionModel model = FormCreate();
    openSectionFile(model, path);
    // Applied after the file is opened, so that the option replaces the file's setting and not the
    // other way round.
    if (args.has("limit-strain")) {
        try {
            model.LIMIT_STRAIN_SETTING = parseLimitStrain(args.get("limit-strain", ""));
        } catch (const ConversionError& e) {
            throw UsageError(std::string("--limit-strain: ") + e.what());
        }
    }
    const std::string meshSize = args.get("mesh-size", meshSizeText(model));
    try {
        // What the desktop program asks about before meshing is a warning
        // here; it comes before the mesh's own.
        std::vector<std::string> problems = checkSection(model);
        MeshResult r;
        try {
            r = meshSection(model, meshSize, meshGrades(model, args));
        } catch (const MeshSizeError& e) {
            throw UsageError("--mesh-size " + shortText(meshSize) + ": " + e.what());
        }
        // Inserting at the front puts the section problems ahead of the mesh warnings and keeps
        // the order within both lists.
        r.warnings.insert(r.warnings.begin(), problems.begin(), problems.end());
        if (result)
            *result = std::move(r);
    } catch (const VeltError& e) {
        throw VeltError(path + ": " + e.what());
    }
    return model;
}

// Picks the stream for messages that accompany the output, so that they do not mix with a file
// written to standard output.
std::ostream& messageStream(const std::string& out)
{
    return out == STANDARD_OUTPUT || isStreamPath(out) ? std::cerr : std::cout;
}

// %g keeps six significant digits and drops trailing zeros: 100 gives "100" and 12.5 gives "12.5".
std::string meshSizeText(const SectionModel& model) { return Format("%g", {model.MESH_SIZE}); }

std::string num(double v)
{
    char buf[64];
    // A zero is printed as 0 whatever its sign.
    std::snprintf(buf, sizeof buf, "%.*g", PRINTED_DIGITS, v == 0 ? 0.0 : v);
    return buf;
}

int pictureSide(const Args& args, const std::string& name, int fallback)
{
    // Both ends of the range are allowed, and the fallback is tested like a given value.
    const int v = args.integer(name, fallback);
    if (v < 1 || v > PICTURE_MAX_SIDE)
        throw UsageError("--" + name + " must lie between 1 and " + std::to_string(PICTURE_MAX_SIDE));
    return v;
}

}  // namespace velt::cli
