#pragma once
// "Section State": the state of the section at a load — a load combination
// at its load fraction or at the load itself, a load typed in (at the load),
// a point of a curve of the last run, or a plane typed in — drawn fiber by fiber with its figures beside it. The arrow
// keys step through the combinations or points; hovering a fiber shows its strain and stress; the fiber table goes out
// as CSV and the picture as PNG or PDF. Also here: the picker with which the curve windows let a click on a point or a
// double click on a memo line ask for that point's state.

#include <QImage>
#include <QWidget>

#include <array>

#include <functional>
#include <memory>
#include <optional>

#include "analysis/section_state.h"
#include "draw/section_state_view.h"
#include "ui/workspace.h"
#include "ui/tool_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace velt {

// The picture of a state; hovering a fiber shows it in a tool tip.
class StateCanvas : public QWidget {
    Q_OBJECT
public:
    StateCanvas(const SectionModel& model, QWidget* parent);

    // The state to paint, computed on the model's fibers.
    void setState(std::shared_ptr<const SectionState> state);
    // What the tool tip says at a position (empty over no fiber).
    QString toolTipAt(QPoint at) const;
    // The picture at `size`, painted at `pixelRatio` device pixels per
    // logical pixel.
    QImage picture(QSize size, double pixelRatio) const;

    QSize sizeHint() const override { return {720, 540}; }

signals:
    // An arrow key, Page Up/Down, Home or End: the step to take through the
    // combinations or points (−1, +1, or a large step towards the first or
    // last).
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const FiberImage& fibers() const;

    const SectionModel& model_;
    std::shared_ptr<const SectionState> state_;
    // The fiber layer of the state at the widget's size, painted once.
    mutable FiberImage cache_;
    mutable const SectionState* cachedState_ = nullptr;
    mutable QSize cachedSize_;
    mutable double cachedRatio_ = 0;
};

class SectionStateWindow : public ToolDialog {
    Q_OBJECT
public:
    SectionStateWindow(CommandHost& host, Workspace& workspace, QWidget* parent);

    // Shows the window with the state the request names.
    void showState(const StateRequest& request);
    // Shows a combination's state at its load fraction or (atLoad) at the
    // load itself.
    void showCombination(int combination, bool atLoad);
    // A combination's state at the load itself (true) or at its load
    // fraction (false, as the check ended).
    void setAtLoad(bool atLoad);
    bool atLoad() const { return atLoad_; }
    // The state at a load typed in the load table's signs (P compression
    // negative, kN; MX, MY kNm), with its service checks.
    void showTypedLoad(double P, double MX, double MY);
    // The section or the results changed: the state shown is computed
    // again (the same combination or point) while the window shows.
    void sectionChanged();

    const SectionState& state() const { return *state_; }
    StateCanvas* canvas() const { return canvas_; }
    QString figuresText() const;

    // Exports to a file the user picks; without a state, says why.
    void exportCsv();
    void savePng();
    void savePdf();
    // The same to a given path; errors are thrown.
    void writeCsv(const QString& path) const;
    void writePng(const QString& path) const;
    void writePdf(const QString& path) const;

protected:
    void prepare() override;

private:
    void originChosen();
    void showIndex(int index);
    void showPlane();
    void takePlane();
    void showLoadFields();
    // The state a request names, at the load where the window asks for it.
    SectionState stateOf(const StateRequest& request) const;
    void showComputed();
    void step(int by);
    // Computes the state of `request` and shows it.
    void compute(const StateRequest& request);
    void updateInputs();
    bool hasState(const QString& what);
    // A name for the exported files from what the state is.
    QString fileStem() const;

    Workspace& workspace_;
    StateRequest request_{StateOrigin::Combination, 1};
    bool atLoad_ = false;
    // A typed load is shown (its values in the load table's signs).
    bool typedLoad_ = false;
    std::array<double, 3> load_{};
    std::shared_ptr<const SectionState> state_;
    StateCanvas* canvas_;
    QComboBox* originBox_;
    QSpinBox* indexBox_;
    QLabel* rangeLabel_;
    QPushButton* criticalButton_;
    QComboBox* atBox_;
    QWidget* loadInputs_;
    QLineEdit* loadPEdit_;
    QLineEdit* loadMxEdit_;
    QLineEdit* loadMyEdit_;
    QWidget* planeInputs_;
    QLineEdit* strainEdit_;
    QLineEdit* kxEdit_;
    QLineEdit* kyEdit_;
    QPlainTextEdit* figures_;
    // The service checks below the figures of a state at the load.
    TextLines serviceLines_;
};

// Lets a curve window's picture and memo name a point: a click on the
// picture near a drawn point, or a double click on a line of the memo. The
// window says which point (if any) lies at a pixel or on a line; the picker
// passes the request on. Over a point the pointer becomes a hand.
class CurvePointPicker : public QObject {
    Q_OBJECT
public:
    using AtPixel = std::function<std::optional<StateRequest>(QPoint)>;
    using AtLine = std::function<std::optional<StateRequest>(int line)>;
    using Pick = std::function<void(const StateRequest&)>;

    CurvePointPicker(QWidget* picture, QPlainTextEdit* memo, AtPixel atPixel, AtLine atLine, Pick pick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* picture_;
    QPlainTextEdit* memo_;
    AtPixel atPixel_;
    AtLine atLine_;
    Pick pick_;
};

}  // namespace velt
