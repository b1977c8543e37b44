#include "ui/window_fit.h"

#include <algorithm>

namespace velt {

QRect fittedWindowGeometry(QSize designed, QRect available, QMargins frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size(std::min(designed.width(), room.width()), std::min(designed.height(), room.height()));
    const QSize outer = size.grownBy(frame);
    const QPoint corner(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                        available.top() + (available.height() - outer.height()) / 2 + frame.top());
    return QRect(corner, size);
}

}  // namespace velt
