#pragma once
// "Build Steel Section" (TForm13): one structural-steel shape that becomes
// the section's only steel polygon; the concrete and the bars stay.

#include "ui/typical_section_dialog.h"

namespace velt {

class SteelSectionDialog : public ShapeDialog {
    Q_OBJECT
public:
    explicit SteelSectionDialog(Workspace& workspace, QWidget* parent = nullptr);

    bool generate() override;

private:
    std::vector<FieldSpec> dimensionsOf(int shape) const override;
    void shapeChanged() override;
    void updateSketch() override;
    FieldTexts fieldTexts() const;
};

}  // namespace velt
