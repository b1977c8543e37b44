/*
 * Computes client rectangles for opening a window, by arithmetic alone. Both functions fit the
 * outer rectangle, frame included, to the screen, then step in by the frame's left and top
 * margins.
 */
#include "ui/window_fit.h"

#include <algorithm>

namespace velt {

QRect fittedWindowGeometry(QSize designed, QRect available, QMargins frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size(std::min(designed.width(), room.width()), std::min(designed.height(), room.height()));
    const QSize outer = size.grownBy(frame);
    // With 1000 pixels free from 0, a client 600 wide and borders of 8, the outer left is 192 and
    // the client left 200.
    const QPoint corner(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                        available.top() + (available.height() - outer.height()) / 2 + frame.top());
    return QRect(corner, size);
}

QRect placedWindowGeometry(QRect saved, const QList<QRect>& screens, QMargins frame)
{
    const QRect outer = saved.marginsAdded(frame);
    QRect screen = screens.front();
    long long most = 0;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(outer);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > most) {
            most = area;
            screen = s;
        }
    }
    const QSize room = screen.size().shrunkBy(frame);
    // A frame larger than the screen makes the room negative; the size still ends at 1 × 1 or
    // more.
    const QSize size = saved.size().boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outerSize = size.grownBy(frame);
    // On a screen smaller than the frame the corner goes to the screen's.
    const int left = std::clamp(outer.left(), screen.left(),
                                std::max(screen.left(), screen.left() + screen.width() - outerSize.width()));
    // The inner std::max keeps the upper bound from falling below the lower, as std::clamp
    // requires.
    const int top = std::clamp(outer.top(), screen.top(),
                               std::max(screen.top(), screen.top() + screen.height() - outerSize.height()));
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

}  // namespace velt
