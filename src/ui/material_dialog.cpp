/*
 * Shows one material grade at a time and writes edited numbers back to the model. The type box
 * picks the concrete or the steel table, fillNames lists that table's grades, and fillFields
 * copies the chosen grade into the edits; a change in either combo box restarts this chain at its
 * own point. modify goes the other way: it reads the edits into a value struct and passes it to
 * the model inside a host command. The type is asked from the box each time and not cached, so
 * table, labels and fields follow what the user sees.
 */
#include "ui/material_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/material_rules.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "ui/pictures.h"
#include "ui/field_number.h"

namespace velt {

namespace {

QString fmt(const char* pattern, double v) { return QString::fromStdString(Format(pattern, {v})); }

}  // namespace

MaterialDialog::MaterialDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm4", "Concrete and Steel Material", parent)
{
    typeBox_ = new QComboBox(this);
    typeBox_->setObjectName("ComboBox1");
    typeBox_->addItems({"Concrete", "Steel"});
    nameBox_ = new QComboBox(this);
    nameBox_->setObjectName("ComboBox2");
    nameEdit_ = makeEdit("Edit1");
    nameEdit_->setEnabled(false);
    modulusEdit_ = makeEdit("Edit2");
    strengthEdit_ = makeEdit("Edit3");
    eps0Edit_ = makeEdit("Edit4");
    epsCuEdit_ = makeEdit("Edit5");
    strengthLabel_ = new QLabel("Yield Stress Fc(MPa)", this);
    eps0Label_ = new QLabel("Yield Strain eps_0", this);
    epsCuLabel_ = new QLabel("Ultimate Strain eps_cu", this);

    auto* group = new QGroupBox("Material Setting", this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // The row number advances only in the second call, so label and field share a row and row ends
    // up as the first free one.
    auto addRow = [&](QLabel* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(new QLabel("Material Type", this), typeBox_);
    addRow(new QLabel("Material Name", this), nameBox_);
    addRow(new QLabel("Material Name", this), nameEdit_);
    // The modulus text is a constant in labelOf, so it can be asked for here; for the other edits
    // labelOf reads label widgets, which must exist first.
    addRow(new QLabel(labelOf(modulusEdit_), this), modulusEdit_);
    addRow(strengthLabel_, strengthEdit_);
    addRow(eps0Label_, eps0Edit_);
    addRow(epsCuLabel_, epsCuEdit_);
    // Seven rows, 0 to 6, are filled, so row is 7 here; the stretch on that empty row keeps the
    // others packed at the top.
    grid->setRowStretch(row, 1);

    picture_ = new QLabel(this);
    picture_->setObjectName("Image1");
    picture_->setFixedSize(210, 210);
    picture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* top = new QWidget(this);
    auto* side = new QHBoxLayout(top);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(group, 1);
    side->addWidget(picture_);
    layOut({top}, {makeButton("Modify", [this] { modify(); }), makeButton("Close", [this] { close(); })});
    setFixedSize(552, 330);

    // Connected last, since addItems has already made the first type current; connected earlier,
    // that change would have run fillNames on a half-built dialog. The first fill comes from
    // prepare.
    connect(typeBox_, &QComboBox::currentIndexChanged, this, [this] { fillNames(); });
    connect(nameBox_, &QComboBox::currentIndexChanged, this, [this](int item) { fillFields(item); });
}

// Only index 1 counts as steel, so a box without a current item (-1) is treated as concrete.
bool MaterialDialog::concrete() const { return typeBox_->currentIndex() != 1; }

void MaterialDialog::prepare() { fillNames(); }

void MaterialDialog::fillNames()
{
    const Counted<TMAT>& table = concrete() ? host_.model().CONC_MAT : host_.model().STEEL_MAT;
    {
        // Without the block, clearing and refilling the box would run fillFields on a half-filled
        // list. It ends with this scope, and the call at the end of the method then loads the
        // fields once.
        const QSignalBlocker block(nameBox_);
        nameBox_->clear();
        for (const TMAT& m : table)
            nameBox_->addItem(QString::fromStdString(m.NAME));
        // An empty table gives -1, which fillFields answers by clearing the edits.
        nameBox_->setCurrentIndex(table.count() > 0 ? 0 : -1);
    }
    picture_->setPixmap(materialSketch(concrete(), picture_->contentsRect().size()));
    for (QWidget* w : std::initializer_list<QWidget*>{eps0Edit_, epsCuEdit_, eps0Label_, epsCuLabel_})
        w->setVisible(concrete());
    // labelOf reads this text back, so the messages from modify say Fc or Fy to match the type
    // shown.
    strengthLabel_->setText(concrete() ? "Yield Stress Fc(MPa)" : "Yield Stress Fy(MPa)");
    fillFields(nameBox_->currentIndex());
}

void MaterialDialog::fillFields(int item)
{
    const Counted<TMAT>& table = concrete() ? host_.model().CONC_MAT : host_.model().STEEL_MAT;
    // The combo box counts from 0 and the table from 1. With 3 grades, item 2 passes (3 > 3 is
    // false) and reads table[3], while item 3 is refused.
    if (item < 0 || item + 1 > table.count()) {
        for (QLineEdit* e : {nameEdit_, modulusEdit_, strengthEdit_, eps0Edit_, epsCuEdit_})
            e->clear();
        return;
    }
    const TMAT& m = table[item + 1];
    nameEdit_->setText(QString::fromStdString(m.NAME));
    if (concrete()) {
        modulusEdit_->setText(fmt("%0.2F", m.EC));
        strengthEdit_->setText(fmt("%0.2F", m.FC));
        eps0Edit_->setText(fmt("%0.5F", m.EPS_0));
        epsCuEdit_->setText(fmt("%0.5F", m.EPS_CU));
    } else {
        modulusEdit_->setText(fmt("%0.2F", m.ES));
        strengthEdit_->setText(fmt("%0.2F", m.FY));
    }
}

void MaterialDialog::modify()
{
    // Every field is read and checked before the grade changes, so a bad
    // field leaves the whole grade as it was; the cursor goes into it.
    const int k = nameBox_->currentIndex() + 1;
    QLineEdit* faulty = nullptr;
    auto read = [&](QLineEdit* edit) {
        // Noted before the text is parsed, so if fieldNumber throws, faulty still points at the
        // edit that caused it.
        faulty = edit;
        return fieldNumber(edit, labelOf(edit));
    };
    const bool done = host_.runCommand(
        "Modify Material",
        [&] {
            try {
                if (concrete()) {
                    ConcreteGradeValues v;
                    v.EC = read(modulusEdit_);
                    v.FC = read(strengthEdit_);
                    v.EPS_0 = read(eps0Edit_);
                    v.EPS_CU = read(epsCuEdit_);
                    // All edits have been read, so the last one is no longer the suspect; a
                    // refusal by the model is matched to its edit in the catch below.
                    faulty = nullptr;
                    modifyConcreteGrade(host_.model(), k, v);
                } else {
                    SteelGradeValues v;
                    v.ES = read(modulusEdit_);
                    v.FY = read(strengthEdit_);
                    faulty = nullptr;
                    modifySteelGrade(host_.model(), k, v);
                }
            } catch (const MaterialError& e) {
                // Named as the field is labelled here.
                const std::pair<const char*, QLineEdit*> fields[] = {{"EC", modulusEdit_},  {"ES", modulusEdit_},
                                                                     {"FC", strengthEdit_}, {"FY", strengthEdit_},
                                                                     {"EPS_0", eps0Edit_},  {"EPS_CU", epsCuEdit_}};
                // One edit serves both types, so EC and ES lead to the same box, as do FC and FY.
                // A fault in FY selects strengthEdit_, and the message then starts with "Yield
                // Stress Fy(MPa)".
                for (const auto& [field, edit] : fields)
                    if (e.fault().field == field)
                        faulty = edit;
                throw VeltError(labelOf(faulty).toStdString() + " " + e.fault().reason + ".");
            }
        },
        this);
    // faulty is null when the command failed for a reason not tied to a field; the focus then
    // stays where it is.
    if (!done && faulty) {
        faulty->setFocus();
        faulty->selectAll();
    }
}

QString MaterialDialog::labelOf(const QLineEdit* edit) const
{
    if (edit == modulusEdit_)
        return "Elastic Modulus E (MPa)";
    if (edit == strengthEdit_)
        return strengthLabel_->text();
    // This line answers for whatever was not matched above, so a new edit needs a branch of its
    // own before it.
    return edit == eps0Edit_ ? eps0Label_->text() : epsCuLabel_->text();
}

}  // namespace velt
