#pragma once
// "Build Composite Section" (TForm18): RC, steel-reinforced and
// concrete-filled-tube sections in one step, with a preview of the values in
// the fields.

#include <map>

#include "builders/composite_section.h"
#include "ui/typical_section_dialog.h"

namespace velt {

class CompositeSectionDialog : public BuilderDialog {
    Q_OBJECT
public:
    explicit CompositeSectionDialog(Workspace& workspace, QWidget* parent = nullptr);

    int type() const;
    void setType(int type);
    SectionSketch* preview() const { return preview_; }
    // The values of the fields as last accepted.
    const CompositeSectionInput& workingValues() const { return working_; }

    // "Input Data": reads and checks the fields the type uses and redraws
    // the preview; a refused field is reported and keeps the values taken
    // before. The preview follows every edit without reporting.
    bool inputData();
    // "Gen Section": takes the fields as "Input Data" does, then builds.
    bool generate();

private:
    void typeChanged();
    // Reads, checks and previews the fields; throws on a refused field.
    void takeFields();
    void updatePreview();
    FieldTexts fieldTexts() const;
    QLineEdit* editOf(const std::string& symbol) const;

    QComboBox* typeBox_ = nullptr;  // ComboBox1
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QGroupBox* steel1_ = nullptr;
    QGroupBox* steel2_ = nullptr;
    SectionSketch* preview_ = nullptr;  // Image1
    CompositeSectionInput working_;
};

}  // namespace velt
