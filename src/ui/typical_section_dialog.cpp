/*
 * Carries the section-building dialogs from typed boxes to a section in the model. A shape dialog
 * shows the boxes of the chosen shape and redraws its sketch as they change; generating reads and
 * checks the boxes, asks the replace guard if there is one, installs the section, then signals and
 * hides. Field symbols tie the parts together: they key the texts given to the reader, and an
 * error's symbol leads back to the box to focus. A derived constructor must create all its boxes
 * before it calls finish(), which connects them and settles the window size.
 */
#include "ui/typical_section_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "view/view_fit.h"
#include "builders/builder_fields.h"
#include "builders/typical_section.h"
#include "ui/section_sketch.h"
#include "ui/tool_dialog.h"

namespace velt {

// ---- BuilderDialog -------------------------------------------------------

BuilderDialog::BuilderDialog(Workspace& workspace, const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent), workspace_(workspace)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);
}

void BuilderDialog::present()
{
    show();
    raise();
    activateWindow();
}

// Sets the minimum size to the largest that any of the `count` states needs, so that changing the
// shape need not resize the window. `show` must put the dialog into state k; counting down leaves
// state 0 showing at the end.
void BuilderDialog::keepSizeOver(int count, const std::function<void(int)>& show)
{
    // Hidden widgets keep their room, so the rest does not move when a shape hides some boxes.
    // Only widgets that exist by now are covered.
    for (QWidget* w : findChildren<QWidget*>()) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    QSize largest(wholeTitleWidth(windowTitle()), 0);
    for (int k = count - 1; k >= 0; --k) {
        show(k);
        // Brings the layout up to date with the state just shown before its size is taken.
        layout()->activate();
        largest = largest.expandedTo(layout()->sizeHint());
    }
    setMinimumSize(largest);
    resize(largest);
}

QSize BuilderDialog::viewSize() const
{
    // A size function set by the owner wins, then the size of the parent's window, then a fixed
    // size for a dialog that has neither.
    if (viewSize_)
        return viewSize_();
    if (parentWidget())
        return parentWidget()->window()->size();
    return {1000, 800};
}

QLineEdit* BuilderDialog::makeEdit(const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setMinimumWidth(60);
    edit->setMaximumWidth(90);
    return edit;
}

QPushButton* BuilderDialog::makeButton(const QString& name, const QString& caption, const std::function<void()>& slot)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Keeps Enter in an edit box from pressing the button, which QDialog does with auto-default
    // ones.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

std::string BuilderDialog::textOf(const QLineEdit* edit) { return edit->text().toStdString(); }

namespace {

// What the engineer reads beside a box in a grid: the nearest label left of
// it in its row and the label heading its column, if any.
QGridLayout* gridHolding(QLayout* layout, const QWidget* widget)
{
    // Ends the recursion at layout items that hold a widget or a spacer, whose layout() is null.
    if (!layout)
        return nullptr;
    // indexOf() is -1 unless the grid holds the widget directly; the search then goes on into the
    // nested layouts.
    if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && grid->indexOf(widget) >= 0)
        return grid;
    for (int i = 0; i < layout->count(); ++i)
        if (QGridLayout* found = gridHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

QString captionOf(const QLineEdit* edit)
{
    QGridLayout* grid = edit->parentWidget() ? gridHolding(edit->parentWidget()->layout(), edit) : nullptr;
    if (!grid)
        return QString();
    const int index = grid->indexOf(edit);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto labelAt = [&](int r, int c) -> QString {
        QLayoutItem* item = grid->itemAtPosition(r, c);
        const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        // A label hidden for the current shape counts as no label, as does a cell that is empty or
        // holds another kind of widget.
        return label && !label->isHidden() ? label->text().trimmed() : QString();
    };
    QStringList parts;
    // Cells without a label text are stepped over. For "num2" in row 2, column 2, the cell to the
    // left is an edit box, so the row label in column 0 is taken, and the heading "Number" from
    // row 0 follows it.
    for (int c = column - 1; c >= 0 && parts.isEmpty(); --c)
        if (const QString t = labelAt(row, c); !t.isEmpty())
            parts << t;
    if (row > 0)
        if (const QString t = labelAt(0, column); !t.isEmpty())
            parts << t;
    return parts.join(' ');
}

}  // namespace

// Runs `body` and returns whether it finished; a std::exception becomes a message instead of
// leaving this function. `editOf` finds the box of a symbol and may return null, in which case the
// symbol itself names the field and the focus stays where it is.
bool BuilderDialog::guarded(const std::function<void()>& body,
                            const std::function<QLineEdit*(const std::string&)>& editOf)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        // Whatever goes wrong stays a message: the program keeps running. A
        // box holding no number is named as the dialog labels it.
        QString message = QString::fromStdString(e.what());
        // Only a failed number conversion gets the box's caption in front; other errors show their
        // own text alone.
        if (const auto* field = dynamic_cast<const FieldConversionError*>(&e)) {
            const QLineEdit* edit = editOf(field->symbol());
            QString caption = edit ? captionOf(edit) : QString();
            if (caption.isEmpty())
                caption = QString::fromStdString(field->symbol());
            message = caption + ": " + message;
        }
        if (reportError_)
            reportError_(message);
        else
            QMessageBox::warning(this, windowTitle(), message);
        // Comes after the message, so that the box has the focus once the message box is closed,
        // with its text selected for typing over.
        if (QLineEdit* edit = editOf(faultyField(e))) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
}

// Reading comes first, so wrong input is reported before the user is asked about a replacement and
// before `install` can touch the model. A refusal by the guard ends quietly. The signal and the
// hiding follow only a successful install; after a failure the dialog stays open with its texts.
bool BuilderDialog::generateWith(const std::function<void()>& read, const std::function<void(int W, int H)>& install,
                                 const std::function<QLineEdit*(const std::string&)>& editOf)
{
    if (!guarded(read, editOf) || (replaceGuard_ && !replaceGuard_()))
        return false;
    const bool done = guarded(
        [&] {
            const QSize size = viewSize();
            // Refers to locals of this call, so a runner has to run it before returning. An
            // exception that the runner lets through is reported by the guarded() around it.
            const auto body = [&] { install(size.width(), size.height()); };
            if (runner_)
                runner_(body);
            else
                body();
        },
        editOf);
    if (done) {
        emit sectionGenerated();
        hide();
    }
    return done;
}

// ---- DimensionBoxes ------------------------------------------------------

void DimensionBoxes::create(QWidget* owner, QGridLayout* layout, int row)
{
    // All pairs are made once, and show() reuses them for whichever shape is chosen.
    for (int i = 0; i < count; ++i) {
        labels[static_cast<std::size_t>(i)] = new QLabel(owner);
        labels[static_cast<std::size_t>(i)]->setObjectName(QString("KLabel%1").arg(i + 1));
        auto* edit = new QLineEdit("0", owner);
        edit->setObjectName(QString("KEdit%1").arg(i + 1));
        edit->setMaximumWidth(90);
        edits[static_cast<std::size_t>(i)] = edit;
        layout->addWidget(labels[static_cast<std::size_t>(i)], row + i, 0);
        layout->addWidget(edit, row + i, 1);
    }
}

void DimensionBoxes::show(const std::vector<FieldSpec>& dimensions)
{
    // The dimensions fill the boxes from the top, so symbols_[i] belongs to edits[i]. collect()
    // and editOf() rely on this, and go no further than symbols_, which leaves out the unused
    // boxes.
    symbols_.clear();
    for (int i = 0; i < count; ++i) {
        QLabel* label = labels[static_cast<std::size_t>(i)];
        QLineEdit* edit = edits[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(edit);  // the owner redraws once all are set
        label->clear();
        // A box the new shape does not use must not keep a value of the previous one.
        edit->setText("0");
        const bool used = i < static_cast<int>(dimensions.size());
        if (used) {
            const FieldSpec& f = dimensions[static_cast<std::size_t>(i)];
            label->setText(QString::fromStdString(f.caption));
            edit->setText(QString::fromStdString(f.defaultText));
            symbols_.push_back(f.symbol);
        }
        label->setVisible(used);
        edit->setVisible(used);
    }
}

// Adds to `texts` and leaves its other entries alone, so a dialog can put its own fields into the
// same map.
void DimensionBoxes::collect(FieldTexts& texts) const
{
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        texts[symbols_[i]] = edits[i]->text().toStdString();
}

QLineEdit* DimensionBoxes::editOf(const std::string& symbol) const
{
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        if (symbols_[i] == symbol)
            return edits[i];
    return nullptr;
}

// ---- ShapeDialog ---------------------------------------------------------

ShapeDialog::ShapeDialog(Workspace& workspace, const QString& name, const QString& caption,
                         const std::vector<std::string>& shapes, QWidget* parent)
    : BuilderDialog(workspace, name, caption, parent)
{
    // Derived dialogs add their groups to this column, below the dimensions; finish() closes it
    // with a stretch.
    column_ = new QVBoxLayout;
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(new QLabel("Section Shape", this));
    shapeBox_ = new QComboBox(this);
    shapeBox_->setObjectName("ComboBox1");
    for (const std::string& item : shapes)
        shapeBox_->addItem(QString::fromStdString(item));
    shapeRow->addWidget(shapeBox_, 1);
    column_->addLayout(shapeRow);

    auto* dimensionGroup = new QGroupBox("Section Dimension", this);
    dimensions_.create(dimensionGroup, new QGridLayout(dimensionGroup), 0);
    column_->addWidget(dimensionGroup);

    auto* right = new QVBoxLayout;
    sketch_ = new SectionSketch(this);
    sketch_->setObjectName("Image1");
    sketch_->setFixedSize(340, 320);
    right->addWidget(sketch_);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeButton("Button1", "Gen Section", [this] { generate(); }));
    buttons->addWidget(makeButton("Button2", "Close", [this] { hide(); }));
    right->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->addLayout(column_);
    main->addLayout(right);
}

// To be called once, at the end of the most derived constructor: it uses virtual functions and
// connects only the edit boxes that exist by then.
void ShapeDialog::finish()
{
    column_->addStretch(1);
    // The caption column as wide as the widest caption of any shape.
    int widest = 0;
    for (int k = 0; k < shapeBox_->count(); ++k)
        for (const FieldSpec& f : dimensionsOf(k))
            widest =
                std::max(widest,
                         dimensions_.labels[0]->fontMetrics().horizontalAdvance(QString::fromStdString(f.caption)));
    for (QLabel* label : dimensions_.labels)
        label->setMinimumWidth(widest + 4);
    // Has to be connected before the sizing below, where setShape() relies on this handler to fill
    // the boxes and adapt the dialog.
    connect(shapeBox_, &QComboBox::currentIndexChanged, this, [this] {
        dimensions_.show(dimensionsOf(shape()));
        shapeChanged();
    });
    // Includes the boxes a derived class has added. Texts set by the program redraw the sketch
    // too, except under the signal blocker in DimensionBoxes::show().
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, [this] { updateSketch(); });
    keepSizeOver(shapeBox_->count(), [this](int k) {
        // Setting the index it already has makes the combo box send no signal, so that state is
        // filled by hand. The box starts at 0 and the count runs down from the last shape, so this
        // matters for a list with a single shape.
        if (shape() == k) {
            dimensions_.show(dimensionsOf(k));
            shapeChanged();
        }
        setShape(k);
    });
}

int ShapeDialog::shape() const { return shapeBox_->currentIndex(); }

void ShapeDialog::setShape(int shape) { shapeBox_->setCurrentIndex(shape); }

// The chosen shape survives hiding, its dimension texts do not. Spontaneous events, such as
// restoring a minimised window, leave the typed values alone.
void ShapeDialog::showEvent(QShowEvent* event)
{
    // Each opening starts from the shape's default dimensions.
    if (!event->spontaneous()) {
        dimensions_.show(dimensionsOf(shape()));
        shapeChanged();
    }
    BuilderDialog::showEvent(event);
}

// ---- TypicalSectionDialog ------------------------------------------------

namespace {

std::vector<std::string> typicalItems()
{
    std::vector<std::string> items;
    for (int k = 0; k < TYPICAL_SHAPE_COUNT; ++k)
        items.push_back(typicalShape(k).item);
    return items;
}

}  // namespace

TypicalSectionDialog::TypicalSectionDialog(Workspace& workspace, QWidget* parent)
    : ShapeDialog(workspace, "TForm2", "Build Typical Section", typicalItems(), parent)
{
    reinforcement_ = new QGroupBox("Reinforcement ", this);
    auto* bars = new QGridLayout(reinforcement_);
    const char* headers[] = {"Row", "Number", "Diameter"};
    for (int c = 0; c < 3; ++c)
        bars->addWidget(new QLabel(headers[c], reinforcement_), 0, c + 1);
    struct Box {
        const char* name;
        const char* symbol;
        const char* text;
        int row, column;
    };
    // The symbols are the keys under which fieldTexts() passes the texts to the reader. Grid row 0
    // holds the headings, and the third bar row has no box under "Row".
    const Box barBoxes[] = {
        {"Edit4", "rows1", "1", 1, 1}, {"Edit5", "num1", "2", 1, 2},   {"Edit6", "dia1", "25", 1, 3},
        {"Edit7", "rows2", "1", 2, 1}, {"Edit8", "num2", "2", 2, 2},   {"Edit9", "dia2", "25", 2, 3},
        {"Edit10", "num3", "1", 3, 2}, {"Edit11", "dia3", "25", 3, 3}, {"Edit12", "s", "25", 4, 1},
    };
    for (int r = 0; r < 3; ++r) {
        QLabel* label = new QLabel(reinforcement_);
        label->setObjectName(QString("Label%1").arg(r + 5));
        // The captions only arrive with shapeChanged(), so room is reserved here.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("Corner Rebar") + 4);
        rowLabels_[static_cast<std::size_t>(r)] = label;
        bars->addWidget(label, r + 1, 0);
    }
    bars->addWidget(new QLabel("Row Spacer", reinforcement_), 4, 0);
    for (const Box& b : barBoxes) {
        QLineEdit* edit = makeEdit(b.name, b.text);
        bars->addWidget(edit, b.row, b.column);
        fields_.emplace_back(b.symbol, edit);
    }
    column()->addWidget(reinforcement_);

    auto* properties = new QGroupBox("Section Properties", this);
    auto* propertyGrid = new QGridLayout(properties);
    const Box propertyBoxes[] = {
        {"Edit3", "d1", "35", 0, 1},
        {"Edit13", "nseg", "24", 1, 1},
        {"Edit14", "dtyp", "25", 2, 1},
        {"Edit15", "rot", "0", 3, 1},
    };
    const char* propertyCaptions[] = {"Rebar Distance d1(mm)", "Circle Section Mesh Num", "Typical Rebar Diameter",
                                      "Rotation Angle"};
    for (int i = 0; i < 4; ++i) {
        const Box& b = propertyBoxes[i];
        propertyGrid->addWidget(new QLabel(propertyCaptions[i], properties), b.row, 0);
        QLineEdit* edit = makeEdit(b.name, b.text);
        propertyGrid->addWidget(edit, b.row, 1);
        fields_.emplace_back(b.symbol, edit);
    }
    column()->addWidget(properties);
    // Only now are all boxes in fields_: finish() leads to shapeChanged(), which uses the result
    // of editOf() without a null test.
    finish();
}

std::vector<FieldSpec> TypicalSectionDialog::dimensionsOf(int shape) const { return typicalShape(shape).dimensions; }

// Fits the bar and property boxes to the shape. It expects the dimension boxes to show this shape
// already, since the sketch at the end reads them.
void TypicalSectionDialog::shapeChanged()
{
    const TypicalShape& info = typicalShape(shape());
    reinforcement_->setVisible(info.bars != TypicalBars::RebarLine);
    for (std::size_t r = 0; r < 3; ++r)
        rowLabels_[r]->setText(QString::fromStdString(info.rowCaptions[r]));
    // The bar counts start afresh with every shape, 12 for rings and 2 otherwise, while diameters
    // and distances keep what was typed. A changed text already redraws the sketch; the call at
    // the end covers the case where no text changed.
    editOf("num1")->setText(info.bars == TypicalBars::Rings ? "12" : "2");
    editOf("num2")->setText("2");
    // The rings use the first row only.
    const bool rings = info.bars == TypicalBars::Rings;
    for (const char* symbol : {"rows2", "num2", "dia2", "num3", "dia3"})
        editOf(symbol)->setVisible(!rings);
    rowLabels_[1]->setVisible(!rings);
    rowLabels_[2]->setVisible(!rings);
    editOf("nseg")->setEnabled(info.round);
    // The single diameter box serves just the shapes whose reinforcement group is hidden above.
    editOf("dtyp")->setEnabled(info.bars == TypicalBars::RebarLine);
    updateSketch();
}

FieldTexts TypicalSectionDialog::fieldTexts() const
{
    FieldTexts texts;
    dimensions_.collect(texts);
    // Hidden and disabled boxes are passed as well, so the reader gets these symbols whatever the
    // shape. They must differ from the dimension symbols, as both share one map.
    for (const auto& [symbol, edit] : fields_)
        texts[symbol] = textOf(edit);
    return texts;
}

QLineEdit* TypicalSectionDialog::editOf(const std::string& symbol) const
{
    if (QLineEdit* edit = dimensions_.editOf(symbol))
        return edit;
    for (const auto& [s, edit] : fields_)
        if (s == symbol)
            return edit;
    return nullptr;
}

void TypicalSectionDialog::updateSketch()
{
    // The sketch is the section "Gen Section" would build from the boxes as
    // they stand, unrotated so that its letters read along the shape's axes.
    const int k = shape();
    // Half-typed numbers are normal while editing, so an error here becomes a note and a tool tip,
    // not a message box, and the default sizes are drawn.
    QString note, problem;
    TypicalSectionInput in;
    try {
        in = readTypicalInput(k, fieldTexts());
        checkTypicalInput(in);
        if (in.rotation != 0)
            note = QString("Generated rotated by %1°").arg(in.rotation);
    } catch (const VeltError& e) {
        in = readTypicalInput(k, defaultTexts(typicalFields(k)));
        note = "Default sizes shown: a value is not valid";
        problem = QString::fromStdString(e.what());
    }
    sketch_->setToolTip(problem);
    // Cleared only after the note has taken the angle: with 30 typed, the note tells of 30° while
    // the sketch stays upright.
    in.rotation = 0;
    sketch_->showSketch(buildTypicalSection(in), typicalDimensionMarks(in), note);
}

bool TypicalSectionDialog::generate()
{
    // The first callback fills this and the second runs only if that succeeded. Here the rotation
    // is kept, and a wrong value stops the work where the sketch would fall back to defaults.
    TypicalSectionInput in;
    return generateWith(
        [&] {
            in = readTypicalInput(shape(), fieldTexts());
            checkTypicalInput(in);
        },
        [&](int W, int H) {
            // The new section must be in the model before the view is fitted to it.
            generateTypicalSection(workspace_.model, in);
            fitView(workspace_.model, W, H);
        },
        [this](const std::string& symbol) { return editOf(symbol); });
}

}  // namespace velt
