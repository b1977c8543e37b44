/*
 * Lets the user enter a composite section by type, with a preview that follows the boxes, and
 * builds it into the workspace's model. The edits are held in a map keyed by field symbol, and
 * that symbol links a box to its default text, its caption, its visibility and the error that
 * names it. Preview, Input Data and Gen Section share one path: fieldTexts collects the boxes,
 * takeFields reads and builds them, and the accepted values land in working_. A change of type
 * first adapts the boxes and then refreshes the preview.
 */
#include "ui/composite_section_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "view/view_fit.h"
#include "ui/section_sketch.h"

namespace velt {

namespace {

// Places one edit: its name, its field symbol and its grid cell. A caption, if there is one, goes
// into the column to the left, so column must then be at least 1.
struct Box {
    const char* name;
    const char* symbol;
    int row, column;
};

}  // namespace

CompositeSectionDialog::CompositeSectionDialog(Workspace& workspace, QWidget* parent)
    : BuilderDialog(workspace, "TForm18", "Build Composite Section", parent)
{
    auto* left = new QVBoxLayout;

    auto* typeGroup = new QGroupBox("SRC Section", this);
    auto* typeRow = new QHBoxLayout(typeGroup);
    typeRow->addWidget(new QLabel("Type", typeGroup));
    typeBox_ = new QComboBox(typeGroup);
    typeBox_->setObjectName("ComboBox1");
    for (const std::string& item : compositeTypes())
        typeBox_->addItem(QString::fromStdString(item));
    typeRow->addWidget(typeBox_, 1);
    left->addWidget(typeGroup);

    // A box with its caption to its left; the defaults come from the
    // builder's field list.
    auto addBox = [this](QGroupBox* group, QGridLayout* grid, const Box& b, const char* caption) {
        // Looks the default up by symbol; a symbol missing from the field list gives an empty box
        // rather than an error.
        const std::string text = [&] {
            for (const FieldSpec& f : compositeFields())
                if (f.symbol == b.symbol)
                    return f.defaultText;
            return std::string();
        }();
        QLineEdit* edit = makeEdit(b.name, QString::fromStdString(text));
        // The size and rebar grids have no parent widget yet when their boxes are added, so the
        // group is set as the parent here. Being children of the group, the boxes disappear with
        // it when it is hidden.
        edit->setParent(group);
        grid->addWidget(edit, b.row, b.column);
        edits_[b.symbol] = edit;
        if (caption) {
            auto* label = new QLabel(caption, group);
            grid->addWidget(label, b.row, b.column - 1);
            labels_[b.symbol] = label;
        }
    };

    auto* concrete = new QGroupBox("Concrete Section and Rebar", this);
    auto* concreteRows = new QVBoxLayout(concrete);
    auto* sizes = new QGridLayout;
    addBox(concrete, sizes, {"Edit1", "B", 0, 1}, "Sec Width");
    addBox(concrete, sizes, {"Edit2", "H", 0, 3}, "Sec Height");
    addBox(concrete, sizes, {"Edit17", "c", 1, 1}, "Cover Thk");
    addBox(concrete, sizes, {"Edit18", "s", 1, 3}, "Spacer");
    concreteRows->addLayout(sizes);
    auto* rebars = new QGridLayout;
    const char* headers[] = {"Layer", "Num", "Dia"};
    for (int c = 0; c < 3; ++c)
        rebars->addWidget(new QLabel(headers[c], concrete), 0, c + 1);
    rebars->addWidget(new QLabel("X-Dir Rebar", concrete), 1, 0);
    rebars->addWidget(new QLabel("Y-Dir Rebar", concrete), 2, 0);
    rebars->addWidget(new QLabel("Corner Rebar", concrete), 3, 0);
    // These boxes get no captions of their own, since the header row and the first column name
    // them; hence they have no entry in labels_. Corner bars have no layer count, so row 3 starts
    // at column 2.
    for (const Box& b : {Box{"Edit3", "rowsX", 1, 1}, Box{"Edit4", "numX", 1, 2}, Box{"Edit5", "diaX", 1, 3},
                         Box{"Edit6", "rowsY", 2, 1}, Box{"Edit7", "numY", 2, 2}, Box{"Edit8", "diaY", 2, 3},
                         Box{"Edit19", "numC", 3, 2}, Box{"Edit20", "diaC", 3, 3}})
        addBox(concrete, rebars, b, nullptr);
    concreteRows->addLayout(rebars);
    left->addWidget(concrete);

    // Adds the four boxes of one steel shape in two rows of two. With firstEdit = 9 and k = "1"
    // they are Edit9 to Edit12 with the symbols W1, D1, T1 and t1; T1 (flange) and t1 (web) differ
    // only in case, which the map's keys respect. The cells come out as (0, 1), (0, 3), (1, 1) and
    // (1, 3).
    auto steelGroup = [&](const char* title, const char* k, int firstEdit) {
        auto* group = new QGroupBox(title, this);
        auto* g = new QGridLayout(group);
        const char* captions[] = {"Sec Width", "Sec Height", "Flange Thick", "Web Thick"};
        const char* letters[] = {"W", "D", "T", "t"};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Edit" + std::to_string(firstEdit + i);
            const std::string symbol = std::string(letters[i]) + k;
            // Box keeps pointers: the strings live until addBox has copied them.
            addBox(group, g, {name.c_str(), symbol.c_str(), i / 2, (i % 2) * 2 + 1}, captions[i]);
        }
        left->addWidget(group);
        return group;
    };
    steel1_ = steelGroup("Steel Section 1", "1", 9);
    steel2_ = steelGroup("Steel Section 2", "2", 13);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    preview_ = new SectionSketch(this);
    preview_->setObjectName("Image1");
    preview_->setFixedSize(607, 500);
    right->addWidget(preview_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeButton("Button3", "Input Data", [this] { inputData(); }));
    buttons->addWidget(makeButton("Button2", "Gen Section", [this] { generate(); }));
    buttons->addWidget(makeButton("Button1", "Close", [this] { hide(); }));
    right->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);

    // Connected only now, because adding the first item to the combo box already changes its
    // index, and typeChanged needs the steel groups, the edits and the preview to exist.
    connect(typeBox_, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    for (const auto& [symbol, edit] : edits_)
        connect(edit, &QLineEdit::textChanged, this, [this] { updatePreview(); });
    // Open with the first type's groups and preview rather than an empty
    // picture.
    keepSizeOver(typeBox_->count(), [this](int k) {
        // Setting the index it already has makes the combo box emit nothing, so typeChanged is
        // called directly in that case. Otherwise setType reaches it through the signal.
        if (type() == k)
            typeChanged();
        setType(k);
    });
}

// The index is also the position in compositeTypes(), from which the combo box was filled in
// order; takeFields relies on this for the title.
int CompositeSectionDialog::type() const { return typeBox_->currentIndex(); }

void CompositeSectionDialog::setType(int type) { typeBox_->setCurrentIndex(type); }

void CompositeSectionDialog::typeChanged()
{
    const int k = type();
    steel1_->setVisible(compositeUsesSteel1(k));
    steel2_->setVisible(compositeUsesSteel2(k));
    const std::vector<std::string> read = compositeFieldsRead(k);
    auto isRead = [&](const std::string& s) { return std::find(read.begin(), read.end(), s) != read.end(); };
    for (const auto& [symbol, edit] : edits_) {
        const QString tip = QString::fromStdString(compositeCaption(k, symbol));
        edit->setToolTip(tip);
        // The steel fields are told apart by the shape of their symbols: two characters, the
        // second being the number of the steel section. A new field with such a symbol would be
        // treated as one of them.
        const bool inSteel1 = symbol.size() == 2 && symbol[1] == '1';
        if (inSteel1) {
            // Steel section 1 shows only the boxes the type reads.
            edit->setVisible(isRead(symbol));
            // Checked first because operator[] would insert a null label for a missing symbol.
            if (labels_.count(symbol))
                labels_[symbol]->setVisible(isRead(symbol));
        } else if (!(symbol.size() == 2 && symbol[1] == '2')) {
            // Concrete and rebar boxes stay in place and are only greyed out when the type does
            // not read them. Those of steel section 2 are left alone, as they are shown or hidden
            // with their group.
            edit->setEnabled(isRead(symbol));
        }
    }
    updatePreview();
}

// Collects every box, also the hidden and disabled ones; the type is passed separately to the
// reader.
FieldTexts CompositeSectionDialog::fieldTexts() const
{
    FieldTexts texts;
    for (const auto& [symbol, edit] : edits_)
        texts[symbol] = textOf(edit);
    return texts;
}

QLineEdit* CompositeSectionDialog::editOf(const std::string& symbol) const
{
    const auto it = edits_.find(symbol);
    return it == edits_.end() ? nullptr : it->second;
}

void CompositeSectionDialog::takeFields()
{
    const int k = type();
    const CompositeSectionInput in = readCompositeInput(k, fieldTexts());
    // Both reading and building may throw, so working_ is assigned only after both have succeeded.
    // A refused field thus leaves the earlier values and picture as they were.
    const GeneratedSection g = buildCompositeSection(in);
    working_ = in;
    // A circular section is described by H alone, as its diameter: H = 600 gives "D = 600",
    // whereas a rectangle of 400 by 600 gives "400 x 600".
    const QString size = compositeIsCircular(k) ? QString("D = %1").arg(in.H) : QString("%1 x %2").arg(in.B).arg(in.H);
    preview_->showPreview(g, QString("%1:  %2,  %3 bars")
                                 .arg(QString::fromStdString(compositeTypes()[static_cast<std::size_t>(k)]))
                                 .arg(size)
                                 .arg(g.bars.size()));
}

void CompositeSectionDialog::updatePreview()
{
    // A value that cannot be built is named instead of a picture of values
    // taken earlier.
    try {
        // Success here also replaces working_, so the accepted values follow the typing even
        // before a button is pressed.
        takeFields();
    } catch (const std::exception& e) {
        // An empty name means that the error cannot be tied to one field; the message then goes
        // out without a caption in front.
        const std::string field = faultyField(e);
        const QString where =
            field.empty() ? QString() : QString::fromStdString(compositeCaption(type(), field)) + ": ";
        preview_->showPreview(GeneratedSection{}, "Not shown: " + where + QString::fromStdString(e.what()));
    }
}

// The second function turns the symbol of a refused field into its edit; it gives null for a
// symbol that has no box.
bool CompositeSectionDialog::inputData()
{
    return guarded([this] { takeFields(); }, [this](const std::string& symbol) { return editOf(symbol); });
}

bool CompositeSectionDialog::generate()
{
    return generateWith([this] { takeFields(); },
                        [this](int W, int H) {
                            // Builds from working_ and not from the boxes, so it depends on
                            // takeFields having succeeded first. The view is fitted afterwards
                            // because it has to fit the new section.
                            generateCompositeSection(workspace_.model, working_);
                            fitView(workspace_.model, W, H);
                        },
                        [this](const std::string& symbol) { return editOf(symbol); });
}

}  // namespace velt
