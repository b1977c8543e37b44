#pragma once
// "Concrete and Steel Material": views and edits the grades of the material
// table. Values a grade cannot have are refused; accepted edits make the mesh
// out of date until the section is meshed again.

#include "ui/tool_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace velt {

class MaterialDialog : public ToolDialog {
    Q_OBJECT
public:
    MaterialDialog(CommandHost& host, QWidget* parent);

    void modify();

protected:
    void prepare() override;

private:
    bool concrete() const;
    // The label a field is shown with.
    QString labelOf(const QLineEdit* edit) const;
    void fillNames();
    void fillFields(int item);

    QComboBox* typeBox_;
    QComboBox* nameBox_;
    QLineEdit* nameEdit_;
    QLineEdit* modulusEdit_;
    QLineEdit* strengthEdit_;
    QLineEdit* eps0Edit_;
    QLineEdit* epsCuEdit_;
    QLabel* strengthLabel_;
    QLabel* eps0Label_;
    QLabel* epsCuLabel_;
    QLabel* picture_;
};

}  // namespace velt
