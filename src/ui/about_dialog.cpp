/*
 * Lays out a fixed window in its constructor, with a logo beside the product and version lines and
 * a Close button as its one action.
 */
#include "ui/about_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/pictures.h"

namespace velt {

AboutDialog::AboutDialog(CommandHost& host, QWidget* parent) : ToolDialog(host, "TForm12", "About VELT Section", parent)
{
    auto* group = new QGroupBox("About VELT Section", this);
    auto* logo = new QLabel(group);
    logo->setObjectName("Image1");
    logo->setPixmap(aboutLogo(100));
    logo->setFixedSize(100, 100);

    auto* product = new QLabel("velt section v1.0", group);
    QFont display("BankGothic Md BT");
    display.setPixelSize(27);
    // Where the named family is not installed, this hint steers Qt towards a sans-serif
    // substitute.
    display.setStyleHint(QFont::SansSerif);
    product->setFont(display);
    auto* version = new QLabel("version 2021-08-19", group);
    QFont arial("Arial");
    arial.setPixelSize(13);
    arial.setBold(true);
    version->setFont(arial);

    auto* text = new QVBoxLayout;
    // This stretch and the matching one after the labels share the spare height, which keeps the
    // two lines centred beside the logo.
    text->addStretch();
    text->addWidget(product);
    text->addWidget(version);
    text->addStretch();
    auto* row = new QHBoxLayout(group);
    row->addWidget(logo);
    row->addSpacing(12);
    row->addLayout(text);
    row->addStretch();

    layOut({group}, {makeButton("Close", [this] { close(); })});
}

}  // namespace velt
