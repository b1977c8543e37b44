// build: generate a typical RC, steel or composite section into a fresh model
// and save it as a .sec file, with the builder dialogs' defaults for every
// value not set.

#include <iostream>

#include "app/cli_common.h"
#include "builders/composite_section.h"
#include "builders/steel_section.h"
#include "builders/typical_section.h"
#include "io/sec_file.h"
#include "model/number_text.h"

namespace velt::cli {

namespace {

enum class Kind { Typical, Steel, Composite };

// One row of the builder table; count bounds INDEX, which runs from 0 to count - 1.
struct Builder {
    const char* name;
    Kind kind;
    int count;
};

// runBuild finds the builder by name here and summary walks the same rows for the help. A new kind
// needs a row here and a case in itemOf, fieldsOf and the switch of runBuild.
const Builder builders[] = {
    {"typical", Kind::Typical, TYPICAL_SHAPE_COUNT},
    {"steel", Kind::Steel, STEEL_SHAPE_COUNT},
    {"composite", Kind::Composite, COMPOSITE_TYPE_COUNT},
};

// The shape's display name, for the help and for the error on an unknown --set name. The index is
// not checked here: the loop in summary and the range test in runBuild keep it below the builder's
// count.
std::string itemOf(Kind kind, int index)
{
    switch (kind) {
    case Kind::Typical:
        return typicalShape(index).item;
    case Kind::Steel:
        return steelShape(index).item;
    case Kind::Composite:
        return compositeTypes()[static_cast<std::size_t>(index)];
    }
    return {};
}

// The fields a shape or type reads, with their defaults.
std::vector<FieldSpec> fieldsOf(Kind kind, int index)
{
    switch (kind) {
    case Kind::Typical:
        return typicalFields(index);
    case Kind::Steel:
        return steelShape(index).dimensions;
    case Kind::Composite:
        return compositeTypeFields(index);
    }
    return {};
}

// Joins the symbols with single spaces: fields B and H with defaults 400 and 600 give "B=400
// H=600" with defaults and "B H" without.
std::string symbolList(const std::vector<FieldSpec>& fields, bool withDefaults)
{
    std::string out;
    for (const FieldSpec& f : fields)
        out += (out.empty() ? "" : " ") + f.symbol + (withDefaults ? "=" + f.defaultText : "");
    return out;
}

// Runs during static initialisation, as part of the registration at the end, so the shape tables
// it reads must be usable before main starts.
std::string summary()
{
    std::string s = "generate one section into a fresh model and save it as a .sec file; INDEX picks the "
                    "shape,\n      --set NAME=VALUE changes one of its values (default as shown):";
    for (const Builder& b : builders) {
        s += "\n      " + std::string(b.name) + ":";
        // Indices below 10 get a leading space, so " 9" and "10" line up.
        for (int i = 0; i < b.count; ++i)
            s += "\n        " + std::string(i < 10 ? " " : "") + std::to_string(i) + " " + itemOf(b.kind, i) + ": " +
                 symbolList(fieldsOf(b.kind, i), true);
    }
    s += "\n      nseg: outline points per full circle of the round typical shapes; rot: rotation in degrees"
         "\n      anticlockwise about the section's centre. For the circular composite types H is the"
         "\n      diameter; for the tubes W1 is the tube diameter and T1 its wall.";
    return s;
}

void printCounts(const SectionModel& m, std::ostream& out)
{
    // Steel polygons are counted from 1. The first one is read just when there is one, and its
    // point count is given as 0 otherwise.
    const std::pair<const char*, int> rows[] = {
        {"CONC_NPOINT", m.CONC_POLY.NPOINT},
        {"REBAR_NPOINT", m.REBAR_POLY.NPOINT},
        {"NBAR", m.NBAR()},
        {"NSTEELPOLY", m.NSTEELPOLY()},
        {"STEEL_NPOINT", m.NSTEELPOLY() > 0 ? m.STEEL_POLY[1].NPOINT : 0},
    };
    for (const auto& [name, value] : rows)
        out << name << " " << value << "\n";
}

// Checks the builder name, INDEX, the output option and the --set names before it creates a model,
// so a usage error in these leaves no file behind. Both positionals exist by now, because
// parseArgs refuses a command line that lacks one.
int runBuild(const Args& args)
{
    const std::string& kindName = args.positional[0];
    const Builder* builder = nullptr;
    for (const Builder& b : builders)
        if (kindName == b.name)
            builder = &b;
    if (!builder)
        throw UsageError("unknown builder '" + shortText(kindName) + "' (typical, steel or composite)");
    // The parse comes first, so the range is tested on a converted number. With a count of 12, 11
    // passes and 12 is refused with "0 … 11".
    int index = 0;
    if (!TryStrToInt(args.positional[1], index) || index < 0 || index >= builder->count)
        throw UsageError("INDEX of a " + kindName + " section must be 0 … " + std::to_string(builder->count - 1) +
                         ", not '" + args.positional[1] + "'");
    if (!args.has("output"))
        throw UsageError("missing -o OUT.sec");

    const std::vector<FieldSpec> fields = fieldsOf(builder->kind, index);
    // Starts from the defaults; the keys of this map also decide which names --set may use.
    FieldTexts texts = defaultTexts(fields);
    for (const std::string& setting : args.all("set")) {
        // Splits at the first '=', so NAME=a=b gives the value a=b. A name set twice keeps its
        // last value.
        const auto eq = setting.find('=');
        if (eq == std::string::npos)
            throw UsageError("--set " + shortText(setting) + ": expected NAME=VALUE");
        const std::string name = setting.substr(0, eq);
        if (!texts.count(name))
            throw UsageError("--set " + shortText(name) + ": \"" + itemOf(builder->kind, index) +
                             "\" has no such value (it has: " + symbolList(fields, false) + ")");
        texts[name] = setting.substr(eq + 1);
    }

    SectionModel model = FormCreate();
    try {
        // The values are still text here and are converted by the read functions. A text that does
        // not convert is therefore caught below as bad usage of --set, while values that convert
        // but give an impossible shape end in VeltError.
        switch (builder->kind) {
        case Kind::Typical:
            generateTypicalSection(model, readTypicalInput(index, texts));
            break;
        case Kind::Steel:
            generateSteelSection(model, readSteelInput(index, texts));
            break;
        case Kind::Composite:
            generateCompositeSection(model, readCompositeInput(index, texts));
            break;
        }
    } catch (const FieldConversionError& e) {
        throw UsageError("--set " + e.symbol() + ": " + e.what());
    } catch (const FieldGeometryError& e) {
        throw VeltError(e.symbol() + ": " + e.what());
    }
    // "-" puts the file on standard output and the counts beside it on
    // standard error.
    const std::string out = args.get("output", "");
    // Saved before the counts are printed, so a save that throws prints none.
    saveSectionFile(model, out);
    printCounts(model, messageStream(out));
    return 0;
}

// The initialiser exists for its side effect: it adds the command to the registry before main
// looks it up. It stays below builders, which summary reads.
const bool registered = [] {
    registerCommand({"build",
                     "typical|steel|composite INDEX [--set NAME=VALUE ...] -o OUT.sec",
                     summary(),
                     {"typical|steel|composite", "INDEX"},
                     {{"set", "NAME=VALUE", "set one value of the shape (repeatable)", true},
                      {"output", "OUT.sec",
                       "the section file to write (short form -o); - writes it to standard output and the counts "
                       "to standard error"}},
                     runBuild});
    return true;
}();

}  // namespace

}  // namespace velt::cli
