/*
 * Turns a steel shape and its typed dimensions into a sketch while editing, and into the model's
 * steel on request. The base class owns the shape list, the boxes and the sketch, and calls the
 * overrides here when the shape or a text changes. Sketching and generating share the same read
 * and check.
 */
#include "ui/steel_section_dialog.h"

#include "view/view_fit.h"
#include "builders/steel_section.h"
#include "ui/section_sketch.h"

namespace velt {

namespace {

std::vector<std::string> steelItems()
{
    std::vector<std::string> items;
    for (int k = 0; k < STEEL_SHAPE_COUNT; ++k)
        items.push_back(steelShape(k).item);
    return items;
}

}  // namespace

SteelSectionDialog::SteelSectionDialog(Workspace& workspace, QWidget* parent)
    : ShapeDialog(workspace, "TForm13", "Build Steel Section", steelItems(), parent)
{
    // Must come last: finish() calls the virtual dimensionsOf() and shapeChanged(), which need
    // this class to be in place.
    finish();
}

std::vector<FieldSpec> SteelSectionDialog::dimensionsOf(int shape) const { return steelShape(shape).dimensions; }

void SteelSectionDialog::shapeChanged() { updateSketch(); }

FieldTexts SteelSectionDialog::fieldTexts() const
{
    FieldTexts texts;
    dimensions_.collect(texts);
    return texts;
}

void SteelSectionDialog::updateSketch()
{
    const int k = shape();
    QString note, problem;
    SteelSectionInput in;
    try {
        in = readSteelInput(k, fieldTexts());
        checkSteelInput(in);
    } catch (const VeltError& e) {
        in = readSteelInput(k, defaultTexts(steelShape(k).dimensions));
        note = "Default sizes shown: a value is not valid";
        problem = QString::fromStdString(e.what());
    }
    // An empty text clears the tip of an earlier error.
    sketch_->setToolTip(problem);
    GeneratedSection g;
    g.steel = buildSteelPolygon(in);
    sketch_->showSketch(g, steelDimensionMarks(in), note);
}

bool SteelSectionDialog::generate()
{
    // Filled by the first callback, used by the second.
    SteelSectionInput in;
    return generateWith(
        [&] {
            in = readSteelInput(shape(), fieldTexts());
            checkSteelInput(in);
        },
        [&](int W, int H) {
            generateSteelSection(workspace_.model, in);
            fitView(workspace_.model, W, H);
        },
        [this](const std::string& symbol) { return dimensions_.editOf(symbol); });
}

}  // namespace velt
