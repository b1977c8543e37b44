#include "ui/display_setting_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
        boxes_[static_cast<std::size_t>(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this] {
            for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k)
                host_.model().DISPLAY_FLAGS[static_cast<std::size_t>(k)] =
                    boxes_[static_cast<std::size_t>(k)]->isChecked();
        });
    }
    layOut({group}, {makeButton("Close", [this] { close(); })});
}

void DisplaySettingDialog::prepare()
{
    for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k)
        boxes_[static_cast<std::size_t>(k)]->setChecked(host_.model().DISPLAY_FLAGS[static_cast<std::size_t>(k)]);
}

}  // namespace velt
