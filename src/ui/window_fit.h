#pragma once
// Where a window first opens: at its designed size where the screen has room
// for it, else as large as the screen's free area allows. Sizes are in the
// screen's logical pixels, so display scaling is accounted for already.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace velt {

// The client geometry for a window designed at `designed` on a screen whose
// free area (without task bars) is `available`, with `frame` (title bar and
// borders) around the client area: the designed size cut down to what fits,
// centred in the free area.
QRect fittedWindowGeometry(QSize designed, QRect available, QMargins frame);

// The client geometry for a window last seen at `saved` (client area) now
// that the screens' free areas are `screens`, the primary first: on the
// screen its frame overlaps most (the primary when it overlaps none), cut
// down to that screen's free area and moved into it whole, frame included.
// A window on a screen that has gone comes back on the primary; `screens`
// must not be empty.
QRect placedWindowGeometry(QRect saved, const QList<QRect>& screens, QMargins frame);

// Title bar and borders assumed before a window is shown and its real frame
// is known.
inline constexpr QMargins kAssumedWindowFrame{8, 32, 8, 8};

}  // namespace velt
