#pragma once
// The program's own pictures: the splash, the about box's logo and the
// stress-strain sketches of the material editor.

#include <QPixmap>
#include <QSize>

namespace velt {

QPixmap splashPicture(QSize size);
QPixmap aboutLogo(int size);
QPixmap materialSketch(bool concrete, QSize size);

}  // namespace velt
