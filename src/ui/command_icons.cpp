/*
 * Supplies the QIcon for a command: New, Open and Save come from the application's style, the rest
 * are painted here as vector shapes. commandIcon calls render once per pixel size, render scales a
 * painter so that 20 units span the pixmap, and paintIcon draws the shapes for the command,
 * largely through small helpers. The helpers share one QPainter and do not restore it, so the pen
 * and brush they set stay in force for whatever is drawn next. Later shapes cover earlier ones, so
 * the order of calls within a case is part of the picture.
 */
#include "ui/command_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace velt {

namespace {

// Icons are drawn on a 20 × 20 grid.
const QColor kConcrete(232, 232, 232);
const QColor kBar(220, 0, 220);
const QColor kSteel(0, 190, 255);
const QColor kSteelEdge(0, 0, 200);
const QColor kRed(220, 30, 30);
const QColor kGreen(0, 150, 40);
const QColor kBlue(30, 60, 220);
const QColor kInk(40, 40, 40);

void section(QPainter& p, QRectF r)
{
    p.setPen(QPen(Qt::black, 1.4));
    p.setBrush(kConcrete);
    p.drawRect(r);
}

// Switches the pen off so that r is the full radius of the disc, with no outline added. A caller
// that draws lines afterwards must set a pen again, or they will not appear.
void bar(QPainter& p, QPointF c, double r, QColor color = kBar)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

void ibeam(QPainter& p, QRectF r)
{
    // Flange thickness and web width are fractions of the box, so the proportions hold at any
    // size. For the 14 × 15 box of BuildSteel, t is 2.7 and web is 3.08, which puts the web
    // between x = 8.46 and 11.54.
    const double w = r.width(), h = r.height(), t = h * 0.18, web = w * 0.22;
    QPainterPath path;
    // The outline runs clockwise from the top left corner: top flange, right side of the web,
    // bottom flange, then back up the left side of the web.
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.top() + t);
    path.lineTo(r.center().x() + web / 2, r.top() + t);
    path.lineTo(r.center().x() + web / 2, r.bottom() - t);
    path.lineTo(r.right(), r.bottom() - t);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.bottom() - t);
    path.lineTo(r.center().x() - web / 2, r.bottom() - t);
    path.lineTo(r.center().x() - web / 2, r.top() + t);
    path.lineTo(r.left(), r.top() + t);
    path.closeSubpath();
    p.setPen(QPen(kSteelEdge, 1));
    p.setBrush(kSteel);
    p.drawPath(path);
}

void mesh(QPainter& p, QRectF r)
{
    section(p, r);
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    const int n = 3;
    // Starts at 1 and stops before n because the rectangle drawn by section already gives the
    // outer edges.
    for (int i = 1; i < n; ++i) {
        const double x = r.left() + r.width() * i / n, y = r.top() + r.height() * i / n;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    // The values -n and n are left out, since there the diagonal would shrink to a point in a
    // corner. Each i shifts the main diagonal by i cells, and i = 0 is the main diagonal itself.
    for (int i = -n + 1; i < n; ++i) {
        // Diagonals of the grid cells.
        const double dx = r.width() * i / n;
        // A positive dx moves the start along the top edge, a negative one moves it down the left
        // edge; b is cut back to the right or bottom edge in the same way. The factor height /
        // width turns the horizontal shift into a vertical one. In the 15 × 15 box at (2.5, 2.5),
        // i = 1 gives dx = 5 and a line from (7.5, 2.5) to (17.5, 12.5).
        QPointF a(r.left() + std::max(0.0, dx), r.top() + std::max(0.0, -dx) * r.height() / r.width());
        QPointF b(r.right() + std::min(0.0, dx), r.bottom() + std::min(0.0, -dx) * r.height() / r.width());
        p.drawLine(a, b);
    }
}

// Marks a delete icon in the lower right corner. Call it last, so that it lies over the picture.
void cross(QPainter& p)
{
    // The wide white strokes go first and leave a rim of 1 unit on each side of the red ones, (4.2
    // - 2.2) / 2, which keeps the cross readable on a coloured shape. Both white strokes must
    // precede both red ones, or white would cut through the red at the crossing.
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(18.5, 18.5));
    p.drawLine(QPointF(18.5, 12), QPointF(12, 18.5));
    p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(18.5, 18.5));
    p.drawLine(QPointF(18.5, 12), QPointF(12, 18.5));
}

// Uses the same white rim as cross, with green strokes reaching 3.5 units from the centre c.
void plus(QPainter& p, QPointF c = {15.5, 15.5})
{
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

void arrow(QPainter& p, QPointF from, QPointF to, QColor color, double width = 1.6)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // The angle is taken in the painter's own coordinates, where y grows downwards; as the head is
    // computed in the same coordinates, no sign has to be turned.
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double head = 3.6;
    QPolygonF tip;
    // The two back corners lie 3.6 units behind the tip, 0.5 radian to either side of the shaft.
    // For an arrow from (9, 15.5) to (18.5, 15.5) the angle is 0 and they fall at about (15.3,
    // 17.2) and (15.3, 13.8).
    tip << to << to - QPointF(head * std::cos(a - 0.5), head * std::sin(a - 0.5))
        << to - QPointF(head * std::cos(a + 0.5), head * std::sin(a + 0.5));
    p.setBrush(color);
    p.drawPolygon(tip);
}

// The axes meet at (2.5, 17.5); the curves of MPhi and Material start at that point, so moving it
// means moving them too.
void axes(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 17.5));
    p.drawLine(QPointF(2.5, 17.5), QPointF(18.5, 17.5));
}

void magnifier(QPainter& p, bool in)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(225, 240, 255));
    p.drawEllipse(QPointF(8, 8), 5.8, 5.8);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(QPen(kBlue, 1.8));
    // The horizontal stroke serves both signs: alone it is the minus, and with the vertical one
    // below it becomes the plus.
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (in)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

void page(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void alignedBars(QPainter& p, QPointF a, QPointF b)
{
    p.setPen(QPen(kRed, 1, Qt::DashLine));
    p.drawLine(a, b);
    // Dividing by 2.0 gives the fractions 0, 0.5 and 1, so the bars sit on both ends and the
    // middle of the line. An integer division would put two bars on a.
    for (int i = 0; i < 3; ++i)
        bar(p, a + (b - a) * (i / 2.0), 2.8);
}

void paintIcon(QPainter& p, CommandIcon kind)
{
    // There is no default case: a kind without a case of its own leaves the pixmap transparent.
    switch (kind) {
    case CommandIcon::New:
    case CommandIcon::Open:
    case CommandIcon::Save:
        break;  // taken from the style
    case CommandIcon::BuildTypical:
        section(p, QRectF(2.5, 2.5, 15, 15));
        p.setPen(QPen(kRed, 0.8, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 6, 8, 8));
        // Four bars sit on the corners of the dotted rectangle and two on the middle of its top
        // and bottom sides. They come after the rectangle, so the dots do not run across them.
        for (QPointF c :
             {QPointF(6, 6), QPointF(14, 6), QPointF(14, 14), QPointF(6, 14), QPointF(10, 6), QPointF(10, 14)})
            bar(p, c, 1.7);
        break;
    case CommandIcon::BuildSteel:
        ibeam(p, QRectF(3, 2.5, 14, 15));
        break;
    case CommandIcon::BuildComposite:
        section(p, QRectF(1.5, 1.5, 17, 17));
        ibeam(p, QRectF(5.5, 5, 9, 10));
        for (QPointF c : {QPointF(4.3, 4.3), QPointF(15.7, 4.3), QPointF(15.7, 15.7), QPointF(4.3, 15.7)})
            bar(p, c, 1.5);
        break;
    case CommandIcon::Mesh:
        mesh(p, QRectF(2.5, 2.5, 15, 15));
        break;
    case CommandIcon::DeleteSection:
        section(p, QRectF(1.5, 1.5, 14, 14));
        // The fourth corner is left without a bar because the cross starts there, at (12, 12).
        for (QPointF c : {QPointF(5, 5), QPointF(12, 5), QPointF(5, 12)})
            bar(p, c, 1.7);
        cross(p);
        break;
    case CommandIcon::DeleteMesh:
        mesh(p, QRectF(1.5, 1.5, 14, 14));
        cross(p);
        break;
    case CommandIcon::DeleteSteel:
        ibeam(p, QRectF(1.5, 1.5, 13, 14));
        cross(p);
        break;
    case CommandIcon::RunPmm: {
        axes(p);
        QPainterPath curve;
        curve.moveTo(10.5, 2.5);
        // The second curve is the first one mirrored about x = 10.5 (control points at 19 and 2
        // are both 8.5 away) and ends at the starting point, so the shape is closed and can be
        // filled.
        curve.cubicTo(19, 5, 19, 13, 10.5, 16);
        curve.cubicTo(2, 13, 2, 5, 10.5, 2.5);
        p.setPen(QPen(kBlue, 1.6));
        p.setBrush(QColor(200, 215, 255));
        p.drawPath(curve);
        break;
    }
    case CommandIcon::MPhi: {
        axes(p);
        QPainterPath curve;
        curve.moveTo(2.5, 17.5);
        curve.lineTo(6, 8);
        curve.cubicTo(8, 5, 11, 4.5, 18, 4.5);
        p.setPen(QPen(kRed, 1.7));
        // A filled open path is closed by a straight line from its end to its start; with a brush
        // set, the area under the curve would be painted as well.
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        break;
    }
    case CommandIcon::PmmSurface:
        p.setPen(QPen(kBlue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 10), 8, 3);
        p.drawEllipse(QPointF(10, 5.5), 5.5, 2);
        p.drawEllipse(QPointF(10, 14.5), 5.5, 2);
        p.drawLine(QPointF(10, 1.5), QPointF(10, 18.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs from the top through the left side to the bottom, and the next one
        // completes the ellipse on the right.
        p.drawArc(QRectF(2, 1.5, 16, 17), 90 * 16, 180 * 16);
        p.drawArc(QRectF(2, 1.5, 16, 17), 270 * 16, 180 * 16);
        break;
    case CommandIcon::LoadCombinations:
        page(p, QRectF(2.5, 1.5, 13, 16));
        p.setPen(QPen(kInk, 1));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4.5, 4.5 + 3.3 * i), QPointF(13.5, 4.5 + 3.3 * i));
        p.setPen(QPen(kRed, 1.6));
        p.drawText(QRectF(10, 9, 10, 11), Qt::AlignCenter, "P");
        break;
    case CommandIcon::DataTable:
        page(p, QRectF(1.5, 2.5, 17, 15));
        // The heading band is inset by 0.5 on the left, top and right, half the width of the
        // page's outline, so it does not paint over the border. The grid lines come later and stay
        // visible on the band.
        p.fillRect(QRectF(2, 3, 16, 3.5), QColor(180, 200, 240));
        p.setPen(QPen(kInk, 0.8));
        for (double y : {6.5, 10.0, 13.5})
            p.drawLine(QPointF(1.5, y), QPointF(18.5, y));
        for (double x : {7.0, 12.5})
            p.drawLine(QPointF(x, 2.5), QPointF(x, 17.5));
        break;
    case CommandIcon::ExportXtract: {
        QFont f("Arial");
        // The pixel size is counted in the painter's scaled units, so the letter takes 14 of the
        // 20 units at each icon size.
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(150, 30, 30));
        p.drawText(QRectF(0, 0, 13, 16), Qt::AlignCenter, "X");
        arrow(p, QPointF(9, 15.5), QPointF(18.5, 15.5), kGreen);
        break;
    }
    case CommandIcon::ExportDxf:
    case CommandIcon::ImportDxf: {
        page(p, QRectF(1.5, 1.5, 12, 16));
        p.setPen(QPen(kBlue, 1));
        p.drawPolyline(QPolygonF() << QPointF(4, 13) << QPointF(4, 5) << QPointF(8, 4) << QPointF(11, 8)
                                   << QPointF(8, 13));
        // Both directions share the page and the outline; only the ends of the arrow are swapped,
        // so that it points out of the page or into it.
        if (kind == CommandIcon::ExportDxf)
            arrow(p, QPointF(10, 14.5), QPointF(19, 14.5), kGreen);
        else
            arrow(p, QPointF(19, 14.5), QPointF(10, 14.5), kGreen);
        break;
    }
    case CommandIcon::ImportCad:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(215, 230, 250));
        p.drawRect(QRectF(1.5, 2.5, 14, 10));
        p.drawLine(QPointF(8.5, 12.5), QPointF(8.5, 15.5));
        p.drawLine(QPointF(5, 15.5), QPointF(12, 15.5));
        arrow(p, QPointF(18.5, 6), QPointF(18.5, 17.5), kGreen);
        break;
    case CommandIcon::GeneralSetting:
        for (int i = 0; i < 3; ++i) {
            // The three sliders lie at y = 4.5, 10 and 15.5, with their knobs at x = 6, 13 and 9.
            const double y = 4.5 + 5.5 * i, knob = (i == 1) ? 13 : (i == 0 ? 6 : 9);
            p.setPen(QPen(kInk, 1.4));
            p.drawLine(QPointF(2, y), QPointF(18, y));
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(250, 200, 60));
            p.drawRect(QRectF(knob - 1.8, y - 2.5, 3.6, 5));
        }
        break;
    case CommandIcon::Material: {
        axes(p);
        QPainterPath curve;
        curve.moveTo(2.5, 17.5);
        curve.quadTo(6, 4, 11, 5);
        curve.lineTo(17.5, 5);
        p.setPen(QPen(kGreen, 1.7));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        break;
    }
    case CommandIcon::Printer:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 1.5, 9, 6));
        p.setBrush(QColor(160, 160, 170));
        p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
        // The lower sheet overlaps the printer's body between y = 12.5 and 14.5 and must be drawn
        // after it to show in front.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 12.5, 9, 6));
        p.drawLine(QPointF(7, 15), QPointF(13, 15));
        break;
    case CommandIcon::Display: {
        QPainterPath eye;
        eye.moveTo(1.5, 10);
        // A quadratic curve passes halfway between its control point and the middle of its chord.
        // With the control at y = 1 and both ends at y = 10 the upper lid peaks at 5.5, and the
        // lower one at 14.5, which leaves room for the iris of radius 3.4.
        eye.quadTo(10, 1, 18.5, 10);
        eye.quadTo(10, 19, 1.5, 10);
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(eye);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(10, 10), 3.4, 3.4);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(10, 10), 1.4, 1.4);
        break;
    }
    case CommandIcon::About: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
        QFont f("Liberation Serif");
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        // Text is drawn with the pen, which was switched off for the disc, so a pen has to be set
        // before the letter.
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, "i");
        break;
    }
    case CommandIcon::MoveView:
        arrow(p, QPointF(10, 10), QPointF(10, 1.5), kInk, 1.4);
        arrow(p, QPointF(10, 10), QPointF(10, 18.5), kInk, 1.4);
        arrow(p, QPointF(10, 10), QPointF(1.5, 10), kInk, 1.4);
        arrow(p, QPointF(10, 10), QPointF(18.5, 10), kInk, 1.4);
        break;
    case CommandIcon::Fit:
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        for (QPointF c : {QPointF(2, 2), QPointF(18, 2), QPointF(18, 18), QPointF(2, 18)}) {
            // The signs turn both arms of a bracket towards the middle. For the corner (18, 2), sx
            // is -1 and sy is 1, which gives the points (18, 7), (18, 2) and (13, 2).
            const double sx = c.x() < 10 ? 1 : -1, sy = c.y() < 10 ? 1 : -1;
            p.drawPolyline(QPolygonF() << c + QPointF(0, 5 * sy) << c << c + QPointF(5 * sx, 0));
        }
        section(p, QRectF(6, 6, 8, 8));
        break;
    case CommandIcon::ZoomIn:
    case CommandIcon::ZoomOut:
        magnifier(p, kind == CommandIcon::ZoomIn);
        break;
    case CommandIcon::Refresh: {
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Starts at 60 degrees and runs 280 degrees counter-clockwise, leaving a gap of 80 degrees
        // on the right. The start lies near (13.5, 3.9), and the triangle below is placed over it
        // as the arrow head.
        p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 280 * 16);
        QPolygonF tip;
        tip << QPointF(10.5, 0.5) << QPointF(15.5, 3.8) << QPointF(10.5, 7.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(tip);
        break;
    }
    case CommandIcon::SelectRebars:
        bar(p, QPointF(8, 9), 3.3);
        bar(p, QPointF(8, 9), 1.6, kBlue);
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        // The brush is still the blue of the inner disc here; without clearing it the rectangle
        // would cover the bar.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 3.5, 11, 11));
        arrow(p, QPointF(18.5, 18.5), QPointF(13.5, 14.5), kInk, 1.4);
        break;
    case CommandIcon::AddSingleRebar:
        bar(p, QPointF(8, 8), 5);
        plus(p);
        break;
    case CommandIcon::AddAlongLine:
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        bar(p, QPointF(3.5, 16.5), 2.6);
        bar(p, QPointF(16.5, 3.5), 2.6);
        // The small bars are placed at fractions of the way between the two end bars: 0.3 gives
        // (7.4, 12.6), 0.5 gives (10, 10).
        for (double t : {0.3, 0.5, 0.7})
            bar(p, QPointF(3.5 + 13 * t, 16.5 - 13 * t), 1.6, kGreen);
        break;
    case CommandIcon::AssignRebar:
        bar(p, QPointF(10, 10), 7);
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(5.5, 14.5), QPointF(14.5, 5.5));
        // Keeps the circle hollow; filled with the bar's colour it would hide the middle of the
        // slash drawn just before.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 10), 3.5, 3.5);
        break;
    case CommandIcon::DeleteRebars:
        bar(p, QPointF(8, 8), 5);
        bar(p, QPointF(8, 8), 2, kBlue);
        cross(p);
        break;
    case CommandIcon::MoveRebars:
        p.setPen(QPen(kBar, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(5, 14.5), 3.5, 3.5);
        arrow(p, QPointF(7.5, 12), QPointF(13, 6.5), kGreen);
        bar(p, QPointF(15, 5), 3.5);
        break;
    case CommandIcon::AlignX:
        alignedBars(p, QPointF(3.5, 10), QPointF(16.5, 10));
        break;
    case CommandIcon::AlignY:
        alignedBars(p, QPointF(10, 3.5), QPointF(10, 16.5));
        break;
    case CommandIcon::AlignDir:
        alignedBars(p, QPointF(3.5, 16.5), QPointF(16.5, 3.5));
        break;
    }
}

QPixmap render(CommandIcon kind, int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 20 unit grid onto the pixmap: the factor is 1 for 20 pixels and 2 for 40. Dividing
    // by 20.0 keeps the fraction for sizes that are not multiples of 20.
    p.scale(size / 20.0, size / 20.0);
    paintIcon(p, kind);
    return pixmap;
}

}  // namespace

// Needs a running QApplication, both for its style and for QPixmap. Nothing is cached, so each
// call for a painted icon draws it anew.
QIcon commandIcon(CommandIcon kind)
{
    QStyle* style = QApplication::style();
    switch (kind) {
    case CommandIcon::New:
        return style->standardIcon(QStyle::SP_FileIcon);
    case CommandIcon::Open:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case CommandIcon::Save:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    default:
        break;
    }
    QIcon icon;
    // Each size is painted separately rather than stretched from the other, which keeps edges
    // sharp where 40 pixels are wanted, as on a screen with a pixel ratio of 2.
    for (int size : {20, 40})
        icon.addPixmap(render(kind, size));
    return icon;
}

}  // namespace velt
