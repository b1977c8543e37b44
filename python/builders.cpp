// The section builders with keyword arguments: typical reinforced-concrete,
// steel and composite sections.

#include <pybind11/stl.h>

#include "bindings.h"
#include "builders/composite_section.h"
#include "builders/steel_section.h"
#include "builders/typical_section.h"
#include "model/number_text.h"

namespace velt::python {

namespace {

// Turns keyword arguments from Python into a generated section for three families of builders,
// told apart by a kind and a shape index. Small helpers map these two to a count, a name, a title
// and a field list, so that building and listing share one path for all families. A build checks
// the index, lays the given values over the default texts, and passes the texts to the family's
// reader and generator. The binding function adds this to the Section class, which must already be
// registered on the module.
enum class Kind { Typical, Steel, Composite };

int countOf(Kind kind)
{
    return kind == Kind::Typical ? TYPICAL_SHAPE_COUNT : kind == Kind::Steel ? STEEL_SHAPE_COUNT : COMPOSITE_TYPE_COUNT;
}

// The word serves in error messages and is also what the `shapes` function compares its argument
// with, so changing it here changes what Python callers must pass.
const char* nameOf(Kind kind)
{
    return kind == Kind::Typical ? "typical" : kind == Kind::Steel ? "steel" : "composite";
}

// The index has to be in range already: the composite branch subscripts with no check here.
// Callers pass one that went through checkIndex or comes from a loop below countOf.
std::string itemOf(Kind kind, int index)
{
    return kind == Kind::Typical ? typicalShape(index).item
           : kind == Kind::Steel ? steelShape(index).item
                                 : compositeTypes()[static_cast<std::size_t>(index)];
}

std::vector<FieldSpec> fieldsOf(Kind kind, int index)
{
    return kind == Kind::Typical ? typicalFields(index)
           : kind == Kind::Steel ? steelShape(index).dimensions
                                 : compositeTypeFields(index);
}

// With a count of 10, index 9 passes, while 10 and -1 are refused with a message giving the range
// 0 … 9.
void checkIndex(Kind kind, int index)
{
    if (index < 0 || index >= countOf(kind))
        throw VeltError(std::string("the shape of a ") + nameOf(kind) + " section must be 0 … " +
                        std::to_string(countOf(kind) - 1) + ", not " + std::to_string(index));
}

std::unique_ptr<Section> build(Kind kind, int index, const py::kwargs& values)
{
    checkIndex(kind, index);
    const std::vector<FieldSpec> fields = fieldsOf(kind, index);
    FieldTexts texts = defaultTexts(fields);
    for (const auto& [key, value] : values) {
        const std::string name = py::str(key);
        // The keys of the default texts decide which names are accepted. Without this test
        // `texts[name]` below would quietly insert a misspelt symbol.
        if (!texts.count(name)) {
            std::string names;
            for (const FieldSpec& f : fields)
                names += (names.empty() ? "" : " ") + f.symbol;
            throw VeltError(name + ": \"" + itemOf(kind, index) + "\" has no such value (it has: " + names + ")");
        }
        // A number keeps every digit; a text is read as the dialog reads it.
        if (py::isinstance<py::bool_>(value))
            throw VeltError(name + ": a number is needed, not " + std::string(py::str(value)));
        // Both forms end as text, so one reader serves them: 250.0 becomes "250". Booleans are
        // refused first because Python's bool is a kind of int and True would pass as 1. Any other
        // object that is not a number makes the cast throw.
        texts[name] = py::isinstance<py::str>(value) ? value.cast<std::string>() : numberText(value.cast<double>());
    }
    // Owned here until returned, so a reader or generator that throws leaves no half-built section
    // behind.
    auto s = std::make_unique<Section>();
    try {
        switch (kind) {
        case Kind::Typical:
            generateTypicalSection(s->model, readTypicalInput(index, texts));
            break;
        case Kind::Steel:
            generateSteelSection(s->model, readSteelInput(index, texts));
            break;
        case Kind::Composite:
            generateCompositeSection(s->model, readCompositeInput(index, texts));
            break;
        }
    } catch (const FieldConversionError& e) {
        // The symbol goes in front of the message so that the Python caller sees which keyword
        // argument was at fault.
        throw ConversionError(e.symbol() + ": " + e.what());
    } catch (const FieldGeometryError& e) {
        throw GeometryError(e.symbol() + ": " + e.what());
    }
    return s;
}

// Every shape of a builder: its index, name and values with their defaults.
py::list shapes(Kind kind)
{
    py::list out;
    for (int i = 0; i < countOf(kind); ++i) {
        // A new dict for each shape: the tuple keeps a reference to it, so a shared one would
        // collect the fields of every shape.
        py::dict defaults;
        for (const FieldSpec& f : fieldsOf(kind, i))
            defaults[py::str(f.symbol)] = f.defaultText;
        out.append(py::make_tuple(i, itemOf(kind, i), defaults));
    }
    return out;
}

}  // namespace

void bindBuilders(py::module_& m)
{
    // Looks the class up by its attribute, so bindModel must have run before; otherwise the lookup
    // throws and the import of the module fails.
    auto section = py::reinterpret_borrow<py::class_<Section>>(m.attr("Section"));
    const char* values = " Values by their symbols as keyword arguments (lengths in mm, bar diameters in mm, counts "
                         "as integers); those not given keep the builder's defaults. shapes(kind) lists them. Raises "
                         "InputError naming the value for one the shape does not have or that cannot be.";
    // The joined help text is a temporary; pybind11 copies it during the call, so it need not
    // outlive the statement.
    section.def_static(
        "typical", [](int shape, const py::kwargs& v) { return build(Kind::Typical, shape, v); }, py::arg("shape"),
        (std::string("A typical reinforced-concrete section: shape 0 … 14 (0 the rectangular column).") + values)
            .c_str());
    section.def_static(
        "steel", [](int shape, const py::kwargs& v) { return build(Kind::Steel, shape, v); }, py::arg("shape"),
        (std::string("A steel section: shape 0 … 9 (3 the I section).") + values).c_str());
    section.def_static(
        "composite", [](int type, const py::kwargs& v) { return build(Kind::Composite, type, v); }, py::arg("type"),
        (std::string("A composite section: type 0 … 9 (0 the rectangular RC column, 3 the SRC column).") + values)
            .c_str());
    m.def(
        "shapes",
        [](const std::string& kind) {
            // The match is exact, including case: "steel" is found, "Steel" falls through to the
            // error.
            for (Kind k : {Kind::Typical, Kind::Steel, Kind::Composite})
                if (kind == nameOf(k))
                    return shapes(k);
            throw VeltError("no builder '" + kind + "' (typical, steel or composite)");
        },
        py::arg("kind"),
        "The shapes of a builder ('typical', 'steel' or 'composite'): (index, name, {symbol: default}) each.");
}

}  // namespace velt::python
