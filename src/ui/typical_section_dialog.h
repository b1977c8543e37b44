#pragma once
// "Build Typical Section" (TForm2), and what the three builder dialogs share:
// a modeless dialog on the workspace that checks every field before it
// replaces anything, reports a refused value in a message and puts the
// cursor into its box.

#include <QDialog>
#include <QSize>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "builders/builder_fields.h"
#include "ui/workspace.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velt {

class SectionSketch;

class BuilderDialog : public QDialog {
    Q_OBJECT
public:
    // The size of the main view that a generated section is fitted to; by
    // default the size of the parent's window, else 1000 × 800.
    void setViewSizeSource(std::function<QSize()> source) { viewSize_ = std::move(source); }
    // Where refused input is reported; by default a warning message box.
    void setErrorReporter(std::function<void(const QString&)> reporter) { reportError_ = std::move(reporter); }
    // Asked once the fields are accepted and before the section is replaced
    // (whether to save the work first); false stops "Gen Section".
    void setReplaceGuard(std::function<bool()> guard) { replaceGuard_ = std::move(guard); }
    // How "Gen Section" writes the section into the model, so that it
    // becomes a step of the undo history; by default directly. The runner
    // passes the body's exceptions on.
    void setCommandRunner(std::function<void(const std::function<void()>&)> runner) { runner_ = std::move(runner); }

    // Shows the dialog, or brings it to the front when it is shown already.
    void present();

signals:
    // The section model was changed by "Gen Section": repaint the view.
    void sectionGenerated();

protected:
    BuilderDialog(Workspace& workspace, const QString& name, const QString& caption, QWidget* parent);

    QSize viewSize() const;
    QLineEdit* makeEdit(const QString& name, const QString& text = {});
    QPushButton* makeButton(const QString& name, const QString& caption, const std::function<void()>& slot);
    static std::string textOf(const QLineEdit* edit);

    // Keeps the dialog's size and the places of its buttons whatever shape
    // `show` sets up (0 … count − 1, ending with 0): a box or group hidden
    // keeps its room, and the dialog is made as large as the largest shape
    // needs.
    void keepSizeOver(int count, const std::function<void(int)>& show);

    // Runs `body`; a VeltError is reported and, when it names a field, the
    // cursor goes into that field's box (found by `editOf`). Returns whether
    // `body` succeeded.
    bool guarded(const std::function<void()>& body, const std::function<QLineEdit*(const std::string&)>& editOf);

    // "Gen Section": `read` takes and checks the fields, the replace guard is
    // asked, then `install` writes the section into the model fitted to the
    // view size; both guarded as above. On success announces the change and
    // closes.
    bool generateWith(const std::function<void()>& read, const std::function<void(int W, int H)>& install,
                      const std::function<QLineEdit*(const std::string&)>& editOf);

    Workspace& workspace_;

private:
    std::function<QSize()> viewSize_;
    std::function<void(const QString&)> reportError_;
    std::function<bool()> replaceGuard_;
    std::function<void(const std::function<void()>&)> runner_;
};

// The seven dimension boxes KEdit1 … KEdit7 with their captions, filled
// from a shape's dimension list.
class DimensionBoxes {
public:
    static constexpr int count = 7;

    // Adds the boxes to `layout` from row `row` on.
    void create(QWidget* owner, QGridLayout* layout, int row);
    // Clears every caption, hides every box and sets it to "0", then shows
    // the shape's boxes with their captions and defaults.
    void show(const std::vector<FieldSpec>& dimensions);
    // The shown boxes' texts by symbol.
    void collect(FieldTexts& texts) const;
    QLineEdit* editOf(const std::string& symbol) const;

    std::array<QLabel*, count> labels{};
    std::array<QLineEdit*, count> edits{};

private:
    std::vector<std::string> symbols_;
};

// A dialog with a shape list, the dimension boxes and the shape's sketch
// beside them: the typical and the steel section dialogs.
class ShapeDialog : public BuilderDialog {
    Q_OBJECT
public:
    int shape() const;
    void setShape(int shape);
    SectionSketch* sketch() const { return sketch_; }

    // "Gen Section"; true when the section was generated.
    virtual bool generate() = 0;

protected:
    ShapeDialog(Workspace& workspace, const QString& name, const QString& caption,
                const std::vector<std::string>& shapes, QWidget* parent);

    // The column under the dimension boxes, for further groups.
    QVBoxLayout* column() const { return column_; }
    // Ends the construction: the boxes refresh the sketch, and the first
    // shape is shown.
    void finish();
    // The dimension boxes of a shape.
    virtual std::vector<FieldSpec> dimensionsOf(int shape) const = 0;
    // Sets the shape's other boxes (the dimension boxes are set already)
    // and redraws the sketch.
    virtual void shapeChanged() = 0;
    virtual void updateSketch() = 0;
    void showEvent(QShowEvent* event) override;

    DimensionBoxes dimensions_;
    SectionSketch* sketch_ = nullptr;  // Image1

private:
    QComboBox* shapeBox_ = nullptr;  // ComboBox1
    QVBoxLayout* column_ = nullptr;
};

class TypicalSectionDialog : public ShapeDialog {
    Q_OBJECT
public:
    explicit TypicalSectionDialog(Workspace& workspace, QWidget* parent = nullptr);

    bool generate() override;

private:
    std::vector<FieldSpec> dimensionsOf(int shape) const override;
    void shapeChanged() override;
    void updateSketch() override;
    FieldTexts fieldTexts() const;
    QLineEdit* editOf(const std::string& symbol) const;

    QGroupBox* reinforcement_ = nullptr;
    std::array<QLabel*, 3> rowLabels_{};  // Label5 … Label7
    // rows1, num1, dia1, rows2, num2, dia2, num3, dia3, s, d1, nseg, dtyp, rot
    std::vector<std::pair<std::string, QLineEdit*>> fields_;
};

}  // namespace velt
