/*
 * Lets the user switch parts of the section view on and off and set the snap grid, writing a
 * change straight to the host's model and redrawing, so there is no apply step. The constructor
 * builds the controls with stand-by values; prepare() then loads the model's own. Check boxes
 * listen to clicked, which setChecked() does not emit, so loading them writes nothing back; the
 * step edit listens to textChanged, which setText() does emit.
 */
#include "ui/display_setting_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/number_text.h"

namespace velt {

DisplaySettingDialog::DisplaySettingDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm5", "Display Setting", parent)
{
    static const char* const captions[NUM_DISPLAY_FLAGS] = {"Section Polyline",     "Steel Rebar",
                                                            "Section Fiber Mesh",   "Section Fiber Center",
                                                            "Steel Rebar Diameter", "Section Center"};
    auto* group = new QGroupBox("Display Setting", this);
    auto* column = new QVBoxLayout(group);
    for (int i = 1; i <= NUM_DISPLAY_FLAGS; ++i) {
        auto* box = new QCheckBox(captions[i - 1], group);
        box->setObjectName(QString("CheckBox%1").arg(i));
        box->setChecked(true);
        column->addWidget(box);
        // Boxes and DISPLAY_FLAGS count from 1 and the captions from 0, so boxes_[1] carries
        // captions[0] and slot 0 stays null.
        boxes_[static_cast<std::size_t>(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this] {
            for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k)
                host_.model().DISPLAY_FLAGS[static_cast<std::size_t>(k)] =
                    boxes_[static_cast<std::size_t>(k)]->isChecked();
            host_.DRAW_STRU();
        });
    }

    auto* snapGroup = new QGroupBox("Adding Rebars by Click", this);
    auto* snapForm = new QFormLayout(snapGroup);
    snapBox_ = new QCheckBox("Snap to Grid", snapGroup);
    snapBox_->setObjectName("SnapCheckBox");
    stepEdit_ = makeEdit("SnapStepEdit", "25");
    snapForm->addRow(snapBox_);
    snapForm->addRow("Grid Step(mm)", stepEdit_);
    auto* hint = new QLabel("Hold Shift while clicking to place a rebar off the grid.", snapGroup);
    hint->setWordWrap(true);
    snapForm->addRow(hint);
    connect(snapBox_, &QCheckBox::clicked, this, [this](bool on) {
        host_.model().SNAP_GRID = on;
        host_.DRAW_STRU();
    });
    // A step is taken as soon as it is a length; anything else is shown in
    // red and leaves the grid as it was.
    connect(stepEdit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Typing 50 passes through 5, so the grid is drawn at 5 and then at 50; zero and negative
        // steps fail the second test.
        double step = 0;
        const bool valid = TryStrToFloat(t.trimmed().toStdString(), step) && step > 0;
        stepEdit_->setStyleSheet(valid ? QString() : QString("color: rgb(176, 0, 0)"));
        if (valid) {
            host_.model().SNAP_STEP = step;
            host_.DRAW_STRU();
        }
    });

    layOut({group, snapGroup}, {makeButton("Close", [this] { close(); })});
}

void DisplaySettingDialog::prepare()
{
    const SectionModel& m = host_.model();
    for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k)
        boxes_[static_cast<std::size_t>(k)]->setChecked(m.DISPLAY_FLAGS[static_cast<std::size_t>(k)]);
    snapBox_->setChecked(m.SNAP_GRID);
    double shown = 0;
    // The text is replaced only where it does not stand for the model's step: "25.0" is kept for a
    // step of 25, an unreadable leftover is overwritten.
    if (!TryStrToFloat(stepEdit_->text().trimmed().toStdString(), shown) || shown != m.SNAP_STEP)
        stepEdit_->setText(QString::fromStdString(Format("%g", {m.SNAP_STEP})));
}

}  // namespace velt
