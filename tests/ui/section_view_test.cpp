// The section picture: layers, colours, switches, the rubber band, and
// pictures of the windows for a person to look at.

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/section_stiffness.h"
#include "mesh/fiber_mesh.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "view/view_fit.h"
#include "view/view_transform.h"
#include "ui/pictures.h"
#include "draw/section_picture.h"
#include "draw/triangle_raster.h"
#include "ui/splash_window.h"
#include "ui/tool_dialog.h"
#include "ui_fixture.h"
#include "../common/cli_process.h"
#include "../common/sections.h"

using namespace velt;
using namespace velt::test;

namespace {

// A 400 × 600 outline about its centroid at (1000, 500), drawn at 0.8 px/mm
// in a 1000 × 800 image: the outline spans x 340 … 660, y 160 … 640.
SectionModel rectangleAt08()
{
    SectionModel m = FormCreate();
    m.CONC_POLY = polygon({{800, 200}, {1200, 200}, {1200, 800}, {800, 800}});
    recomputeGeometry(m);
    fitView(m, 1000, 800);
    return m;
}

QImage paint(const SectionModel& m, int W = 1000, int H = 800)
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    DRAW_STRU(p, sectionViewContext(m, QRect(0, 0, W, H)), m);
    return image;
}

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

bool anyPixel(const QImage& image, QRect r, QColor c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

const QColor kMagenta(255, 0, 255), kBlue(0, 0, 255), kRed(255, 0, 0), kYellow(255, 255, 0);
const QColor kConcrete(245, 245, 245), kMeshLine(150, 150, 150), kAxis(100, 110, 170);

// Whether (x, y) may show something besides the section: the title, the
// legend, the scale bar, and the axes with their letters and the centre
// cross about the reference point.
bool furniture(const ViewFurniture& f, int x, int y, int W)
{
    const QPoint o = f.centre;
    const bool axes = std::abs(y - o.y()) <= 1 || std::abs(x - o.x()) <= 1;
    const bool letters = (x >= W - 30 && std::abs(y - o.y()) <= 20) || (y <= 30 && std::abs(x - o.x()) <= 20);
    const bool cross = std::abs(x - o.x()) <= 11 && std::abs(y - o.y()) <= 11;
    return f.title.contains(x, y) || f.legend.contains(x, y) || f.scaleBar.contains(x, y) || axes || letters || cross;
}

// The screen point of a model point.
QPoint pixelOf(const SectionModel& m, double x, double y, int W, int H)
{
    const ScreenPoint s = worldToScreen(m, x - m.REF_X, y - m.REF_Y, W, H);
    return {int(s.x), int(s.y)};
}

// A composite column for the pictures: concrete, an I-section, a layout
// line and sixteen bars.
SectionModel compositeColumn(int W, int H)
{
    SectionModel m = FormCreate();
    m.CONC_POLY = polygon({{0, 0}, {700, 0}, {700, 700}, {0, 700}});
    m.STEEL_POLY.append(polygon({{200, 180},
                                 {500, 180},
                                 {500, 210},
                                 {365, 210},
                                 {365, 490},
                                 {500, 490},
                                 {500, 520},
                                 {200, 520},
                                 {200, 490},
                                 {335, 490},
                                 {335, 210},
                                 {200, 210}}));
    m.REBAR_POLY = polygon({{70, 70}, {630, 70}, {630, 630}, {70, 630}});
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (i == 0 || j == 0 || i == 4 || j == 4)
                ADD_SINGLE_REBAR(m, 70 + 140 * i, 70 + 140 * j, i == j || i + j == 4 ? 32 : 25);
    recomputeGeometry(m);
    fitView(m, W, H);
    return m;
}

// What must hold in any picture of the composite column: the outline black
// along its edges, every meshed bar red at its centre unless it is selected
// (blue), and nothing beyond the outline but the background and the
// furniture. Points outside the view are not looked at.
void checkColumnPicture(const QImage& view, const SectionModel& m, int W, int H)
{
    const ViewFurniture around = viewFurniture(sectionViewContext(m, QRect(0, 0, W, H)), m);
    QVERIFY(!around.legend.isEmpty() && !around.scaleBar.isEmpty());
    auto check = [&](double x, double y, const QColor& wanted, const char* what) {
        const QPoint p = pixelOf(m, x, y, W, H);
        if (p.x() < 0 || p.y() < 0 || p.x() >= W || p.y() >= H || furniture(around, p.x(), p.y(), W))
            return;
        QVERIFY2(view.pixelColor(p) == wanted,
                 qPrintable(
                     QString("%1 at (%2, %3): %4").arg(what).arg(p.x()).arg(p.y()).arg(view.pixelColor(p).name())));
    };
    for (const TPOS& p : {TPOS{350, 0}, TPOS{700, 350}, TPOS{350, 700}, TPOS{0, 350}})
        check(p.X, p.Y, QColor(Qt::black), "outline");
    std::vector<bool> selected(static_cast<std::size_t>(m.NBAR()) + 1);
    for (int i : m.SEL)
        selected[static_cast<std::size_t>(i)] = true;
    for (int b = 1; b <= m.NBAR(); ++b)
        check(m.BARS[b].X, m.BARS[b].Y, selected[static_cast<std::size_t>(b)] ? kBlue : kRed, "bar");
    const QPoint corner = pixelOf(m, 0, 700, W, H), far = pixelOf(m, 700, 0, W, H);
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            const bool section = x >= corner.x() - 3 && x <= far.x() + 3 && y >= corner.y() - 3 && y <= far.y() + 3;
            if (!section && !furniture(around, x, y, W))
                QVERIFY2(view.pixelColor(x, y) == QColor(Qt::white), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
}

}  // namespace

class SectionViewTest : public QObject {
    Q_OBJECT

private slots:
    void emptyModelShowsTitleAndCentreCross();
    void barsLabelsAndSelectionMarks();
    void outlineSwitch();
    void fibersUnderBarsAndCentres();
    void dotsOnlyWhereTheyStayApart();
    void trianglesCoverThePixelsOnAndInsideTheirEdges();
    void viewAtCoarseAndFineMeshZoomedInAndOut();
    void labelsAndTheCrossStayReadable();
    void legendScaleBarAndTitle();
    void rubberBandInvertsWhatItCrosses();
    void wheelZoomsAboutTheCentre();
    void mouseReadout();
    void renderPictures();
    void commandLineDrawsTheWindowsView();
};

void SectionViewTest::emptyModelShowsTitleAndCentreCross()
{
    SectionModel m = FormCreate();
    m.VIEW_SCALE = 1;
    const QImage image = paint(m);
    QCOMPARE(at(image, 505, 400), kRed);
    QCOMPARE(at(image, 500, 392), kRed);
    QCOMPARE(at(image, 512, 400), QColor(Qt::white));
    // The axes run through the reference point across the view.
    QVERIFY(anyPixel(image, QRect(0, 400, 480, 1), kAxis));
    QVERIFY(anyPixel(image, QRect(500, 420, 1, 380), kAxis));
    // Nothing else is drawn but the title: no section, so neither legend
    // nor scale bar.
    const ViewFurniture f = viewFurniture(sectionViewContext(m, QRect(0, 0, 1000, 800)), m);
    QVERIFY(f.legend.isEmpty() && f.scaleBar.isEmpty());
    QCOMPARE(f.centre, QPoint(500, 400));
    for (int y = 0; y < 800; y += 3)
        for (int x = 0; x < 1000; x += 3)
            if (!furniture(f, x, y, 1000))
                QCOMPARE(at(image, x, y), QColor(Qt::white));
    QVERIFY(anyPixel(image, QRect(10, 35, 100, 25), QColor(Qt::black)));

    // "Section Center" switches the cross and the axes off.
    m.DISPLAY_FLAGS[6] = false;
    const QImage off = paint(m);
    QVERIFY(!anyPixel(off, QRect(490, 390, 21, 21), kRed));
    QVERIFY(!anyPixel(off, QRect(0, 400, 1000, 1), kAxis));
}

void SectionViewTest::barsLabelsAndSelectionMarks()
{
    SectionModel m = rectangleAt08();
    QCOMPARE(m.VIEW_SCALE, 0.8);
    ADD_SINGLE_REBAR(m, 1100, 600, 25);  // (580, 320), radius 10
    ADD_SINGLE_REBAR(m, 900, 400, 2);  // (420, 480), radius 1
    m.SEL.append(2);
    QImage image = paint(m);
    QCOMPARE(at(image, 580, 320), kMagenta);
    QCOMPARE(at(image, 588, 320), kMagenta);
    QCOMPARE(at(image, 580, 313), kMagenta);
    QCOMPARE(at(image, 580, 335), QColor(Qt::white));
    // The diameter label sits on a yellow patch from (590, 330).
    QVERIFY(anyPixel(image, QRect(590, 330, 6, 6), kYellow));
    QVERIFY(!anyPixel(image, QRect(575, 325, 14, 4), kYellow));
    // A selected bar gets a radius-4 blue mark whatever its own size, and a
    // blue ring 4 pixels outside the mark (or the bar) on a white halo.
    QCOMPARE(at(image, 423, 480), kBlue);
    QCOMPARE(at(image, 420, 477), kBlue);
    QCOMPARE(at(image, 426, 480), QColor(Qt::white));
    QCOMPARE(at(image, 428, 480), kBlue);
    QCOMPARE(at(image, 420, 472), kBlue);
    QCOMPARE(at(image, 412, 480), kBlue);
    QCOMPARE(at(image, 420, 490), QColor(Qt::white));

    m.DISPLAY_FLAGS[5] = false;
    image = paint(m);
    QVERIFY(!anyPixel(image, QRect(590, 330, 20, 14), kYellow));
    m.DISPLAY_FLAGS[2] = false;
    image = paint(m);
    QCOMPARE(at(image, 580, 320), QColor(Qt::white));
    QCOMPARE(at(image, 420, 480), kBlue);
}

void SectionViewTest::outlineSwitch()
{
    SectionModel m = rectangleAt08();
    QVERIFY(anyPixel(paint(m), QRect(338, 300, 5, 1), QColor(Qt::black)));
    m.DISPLAY_FLAGS[1] = false;
    QVERIFY(!anyPixel(paint(m), QRect(338, 300, 5, 1), QColor(Qt::black)));
}

void SectionViewTest::fibersUnderBarsAndCentres()
{
    SectionModel m = rectangleAt08();
    ADD_SINGLE_REBAR(m, 1100, 600, 25);
    meshSection(m, "100", {});
    fitView(m, 1000, 800);
    QCOMPARE(m.VIEW_SCALE, 0.8);
    // A concrete triangle: its centre and the middle of an edge on screen.
    const TFIB& f = *std::find_if(m.FIBS.begin(), m.FIBS.end(),
                                  [](const TFIB& t) { return t.SHAPE == SHAPE_TRIANGLE && t.TY == FIB_CONCRETE; });
    auto screen = [&](double x, double y) {
        const ScreenPoint p = worldToScreen(m, x, y, 1000, 800);
        return QPoint(int(p.x), int(p.y));
    };
    const QPoint centre = screen(f.X, f.Y);
    const QPoint a = screen(f.POS[0].X, f.POS[0].Y), b = screen(f.POS[1].X, f.POS[1].Y);
    const QPoint edge = (a + b) / 2;
    m.DISPLAY_FLAGS[4] = false;
    QImage image = paint(m);
    // Concrete fibers fill the outline, their mesh lines clear on the fill
    // (triangles of 80 pixels); the rebar fiber is drawn red over the bar.
    QCOMPARE(at(image, centre.x(), centre.y()), kConcrete);
    QVERIFY(anyPixel(image, QRect(edge - QPoint(1, 1), QSize(3, 3)), kMeshLine));
    QCOMPARE(at(image, 580, 320), kRed);
    // A fiber changed under the same view and mesh is drawn as it is now.
    SectionModel changed = m;
    for (TFIB& g : changed.FIBS)
        if (g.SHAPE == SHAPE_TRIANGLE && g.X == f.X && g.Y == f.Y)
            g.TY = FIB_STEEL;
    QCOMPARE(at(paint(changed), centre.x(), centre.y()), QColor(0, 255, 255));
    QCOMPARE(at(paint(m), centre.x(), centre.y()), kConcrete);
    m.DISPLAY_FLAGS[4] = true;
    image = paint(m);
    QCOMPARE(at(image, centre.x(), centre.y()), kYellow);
    m.DISPLAY_FLAGS[3] = false;
    m.DISPLAY_FLAGS[4] = false;
    image = paint(m);
    QCOMPARE(at(image, centre.x(), centre.y()), QColor(Qt::white));
    QCOMPARE(at(image, 580, 320), kMagenta);

    // Zoomed in so deep that the triangles' corners lie billions of pixels
    // away: the one under the view's centre still fills it.
    m.DISPLAY_FLAGS[3] = true;
    m.VIEW_SCALE = 1e8;
    m.VIEW_CX = f.X;
    m.VIEW_CY = f.Y;
    image = paint(m);
    QCOMPARE(at(image, 500, 400), kConcrete);
    QCOMPARE(at(image, 0, 0), kConcrete);
}

void SectionViewTest::dotsOnlyWhereTheyStayApart()
{
    // A 10 mm mesh of right triangles, whose centres lie 2.36 mm from the
    // long side: 1.9 pixels at 0.8 px/mm, too close for dots; 5.9 pixels
    // after twelve zoom steps.
    SectionModel m = rectangleAt08();
    meshSection(m, "10", {});
    fitView(m, 1000, 800);
    QCOMPARE(m.VIEW_SCALE, 0.8);
    QVERIFY(m.DISPLAY_FLAGS[4]);
    const QImage coarse = paint(m);
    QVERIFY(!anyPixel(coarse, QRect(0, 0, 1000, 800), kYellow));

    for (int i = 0; i < 12; ++i)
        zoomIn(m);
    const QImage fine = paint(m);
    std::vector<QPoint> dots;
    int inView = 0;
    for (const TFIB& f : m.FIBS) {
        if (f.SHAPE != SHAPE_TRIANGLE)
            continue;
        const ScreenPoint p = worldToScreen(m, f.X, f.Y, 1000, 800);
        if (p.x < 0 || p.y < 0 || p.x >= 1000 || p.y >= 800)
            continue;
        ++inView;
        if (at(fine, int(p.x), int(p.y)) == kYellow)
            dots.push_back(QPoint(int(p.x), int(p.y)));
    }
    // Most centres show, and no two dots come closer than twice the dot's
    // reach from its centre to its triangle's edges.
    QVERIFY2(dots.size() * 2 > std::size_t(inView), qPrintable(QString("%1 of %2").arg(dots.size()).arg(inView)));
    for (std::size_t i = 0; i < dots.size(); ++i)
        for (std::size_t j = i + 1; j < dots.size(); ++j) {
            const QPoint d = dots[i] - dots[j];
            QVERIFY2(d.x() * d.x() + d.y() * d.y() >= 4 * FIBER_DOT_ROOM * FIBER_DOT_ROOM,
                     qPrintable(QString("dots at (%1, %2) and (%3, %4)")
                                    .arg(dots[i].x())
                                    .arg(dots[i].y())
                                    .arg(dots[j].x())
                                    .arg(dots[j].y())));
        }
    // The mesh lines show at this size ...
    QVERIFY(anyPixel(fine, QRect(300, 200, 400, 400), kMeshLine));

    // ... and fade into the fill where the triangles are a few pixels
    // across: the section reads as one surface, its outline black.
    for (int i = 0; i < 24; ++i)
        zoomOut(m);
    const QImage small = paint(m);
    const QPoint lo = pixelOf(m, 800, 800, 1000, 800), hi = pixelOf(m, 1200, 200, 1000, 800);
    const ViewFurniture around = viewFurniture(sectionViewContext(m, QRect(0, 0, 1000, 800)), m);
    for (int y = lo.y() + 3; y <= hi.y() - 3; ++y)
        for (int x = lo.x() + 3; x <= hi.x() - 3; ++x)
            if (!furniture(around, x, y, 1000))
                QCOMPARE(at(small, x, y), kConcrete);
    QCOMPARE(at(small, lo.x(), (lo.y() + hi.y()) / 2), QColor(Qt::black));
}

void SectionViewTest::trianglesCoverThePixelsOnAndInsideTheirEdges()
{
    // Corners on a coarse grid, so that flat tops and bottoms, slivers and
    // lines occur, within the image and across its edges: every pixel whose
    // centre lies in the closed triangle, and no other, is filled.
    constexpr int W = 40, H = 30;
    std::mt19937 random(26);
    std::uniform_int_distribution<int> xs(-4, W + 3), ys(-4, H + 3);
    QImage image(W, H, QImage::Format_RGB32);
    for (int n = 0; n < 3000; ++n) {
        QPoint p[3];
        for (QPoint& q : p)
            q = n % 3 ? QPoint(xs(random), ys(random)) : QPoint(xs(random) / 4 * 4, ys(random) / 4 * 4);
        image.fill(Qt::white);
        TriangleRaster(image).fillTriangle(p[0], p[1], p[2], qRgb(0, 0, 0));
        auto side = [](QPoint a, QPoint b, int x, int y) {
            return (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int s0 = side(p[0], p[1], x, y), s1 = side(p[1], p[2], x, y), s2 = side(p[2], p[0], x, y);
                bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
                if (side(p[0], p[1], p[2].x(), p[2].y()) == 0)  // on a line: between its ends
                    inside = s0 == 0 && s1 == 0 && s2 == 0 && x >= std::min({p[0].x(), p[1].x(), p[2].x()}) &&
                             x <= std::max({p[0].x(), p[1].x(), p[2].x()}) &&
                             y >= std::min({p[0].y(), p[1].y(), p[2].y()}) &&
                             y <= std::max({p[0].y(), p[1].y(), p[2].y()});
                if ((image.pixel(x, y) == qRgb(0, 0, 0)) != inside)
                    QFAIL(qPrintable(QString("(%1, %2) in (%3, %4) (%5, %6) (%7, %8)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(p[0].x())
                                         .arg(p[0].y())
                                         .arg(p[1].x())
                                         .arg(p[1].y())
                                         .arg(p[2].x())
                                         .arg(p[2].y())));
            }
    }
}

void SectionViewTest::viewAtCoarseAndFineMeshZoomedInAndOut()
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    const int W = 900, H = 700;
    for (const char* size : {"100", "10"}) {
        SectionModel m = compositeColumn(W, H);
        meshSection(m, size, {});
        fitView(m, W, H);
        m.SEL.append(1);
        m.SEL.append(7);
        const double fitted = m.VIEW_SCALE;
        for (int steps : {0, 12, -6}) {
            m.VIEW_SCALE = fitted * std::pow(ZOOM_STEP, steps);
            const QImage image = paint(m, W, H);
            checkColumnPicture(image, m, W, H);
            if (!dir.isEmpty())
                QVERIFY(image.save(QDir(dir).filePath(QString("view_mesh%1_zoom%2.png").arg(size).arg(steps))));
        }
    }
}

void SectionViewTest::labelsAndTheCrossStayReadable()
{
    SectionModel m = rectangleAt08();
    // Bar 1's label would go below and right of it, where bar 2 is; bar 3's
    // label crosses the outline's left edge at x = 340.
    ADD_SINGLE_REBAR(m, 1100, 600, 25);  // (580, 320), radius 10
    ADD_SINGLE_REBAR(m, 1125, 575, 25);  // (600, 340)
    ADD_SINGLE_REBAR(m, 787.5, 400, 12);  // (330, 480), radius 5
    ADD_SINGLE_REBAR(m, 1000, 500, 32);  // on the reference point
    QImage image = paint(m);
    QCOMPARE(at(image, 600, 340), kMagenta);
    QCOMPARE(at(image, 596, 336), kMagenta);
    QVERIFY(!anyPixel(image, QRect(590, 330, 5, 5), kYellow));
    QVERIFY(anyPixel(image, QRect(590, 290, 20, 20), kYellow));  // above and right instead
    // The patch lies over the outline, so nothing cuts the label.
    QVERIFY(anyPixel(image, QRect(340, 486, 1, 12), kYellow));
    QCOMPARE(at(image, 340, 470), QColor(Qt::black));
    // The cross over the bar at the reference point, on a white halo.
    QCOMPARE(at(image, 505, 400), kRed);
    QCOMPARE(at(image, 500, 394), kRed);
    QCOMPARE(at(image, 505, 401), QColor(Qt::white));
}

void SectionViewTest::legendScaleBarAndTitle()
{
    // The scale bar's length is round and between 60 and 150 pixels at any
    // zoom.
    for (double scale : {1e-4, 0.0137, 0.42, 0.8, 1.0, 2.5, 6.0, 33.3, 500.0}) {
        const ScaleBar bar = scaleBarFor(scale);
        QVERIFY2(bar.px >= 60 - 1e-9 && bar.px <= 150, qPrintable(QString::number(scale)));
        QCOMPARE(bar.px, bar.mm * scale);
        const double digit = bar.mm / std::pow(10.0, std::floor(std::log10(bar.mm) + 1e-9));
        QVERIFY2(std::abs(digit - 1) < 1e-9 || std::abs(digit - 2) < 1e-9 || std::abs(digit - 5) < 1e-9,
                 qPrintable(QString::number(bar.mm)));
    }

    SectionModel m = rectangleAt08();
    ADD_SINGLE_REBAR(m, 1100, 600, 25);
    meshSection(m, "100", {});
    fitView(m, 1000, 800);
    const QImage image = paint(m);
    const ViewFurniture f = viewFurniture(sectionViewContext(m, QRect(0, 0, 1000, 800)), m);
    // The legend in the top right corner shows the colours of the picture.
    QVERIFY(f.legend.right() < 1000 && f.legend.top() < 20 && f.legend.left() > 660);
    for (const QColor& c : {kConcrete, QColor(0, 255, 255), kMagenta, kRed, kBlue})
        QVERIFY2(anyPixel(image, f.legend, c), qPrintable(c.name()));
    // The scale bar in the bottom left corner: 100 mm at 0.8 px/mm, 80 px.
    QCOMPARE(scaleBarFor(0.8).mm, 100.0);
    QVERIFY(f.scaleBar.left() < 20 && f.scaleBar.bottom() > 780);
    QVERIFY(anyPixel(image, f.scaleBar, QColor(Qt::black)));
    // A stale mesh adds a line to the legend.
    modifyConcreteGrade(m, 1, {20000, 9, 0.002, 0.0035});
    QVERIFY(viewFurniture(sectionViewContext(m, QRect(0, 0, 1000, 800)), m).legend.height() > f.legend.height());

    // Every text of the view in one sans-serif face that exists here.
    const QFontInfo title(viewFont(12, true)), label(viewFont(8));
    QCOMPARE(title.family(), label.family());
    QVERIFY(title.bold());
    QVERIFY(QFontDatabase::families().contains(title.family()));
    QVERIFY(!title.family().contains("Comic", Qt::CaseInsensitive));
}

void SectionViewTest::rubberBandInvertsWhatItCrosses()
{
    Fixture f;
    f.model().VIEW_SCALE = 1;
    f.window->selectRebars();
    QTest::mousePress(f.view(), Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseMove(f.view(), QPoint(300, 250));
    QTest::mouseMove(f.view(), QPoint(320, 260));
    const QImage during = f.view()->grab().toImage();
    QVERIFY(anyPixel(during, QRect(100, 150, 220, 1), QColor(Qt::black)));
    QVERIFY(!anyPixel(during, QRect(100, 150, 220, 1).translated(0, 1), QColor(Qt::black)));
    QTest::mouseRelease(f.view(), Qt::LeftButton, {}, QPoint(320, 260));
    const QImage after = f.view()->grab().toImage();
    QVERIFY(!anyPixel(after, QRect(100, 150, 220, 1), QColor(Qt::black)));
}

void SectionViewTest::wheelZoomsAboutTheCentre()
{
    Fixture f;
    f.model().VIEW_SCALE = 1;
    f.model().VIEW_CX = 7;
    const QPoint pos(50, 60);
    auto wheel = [&](int delta) {
        QWheelEvent e(pos, f.view()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view(), &e);
    };
    wheel(120);
    QCOMPARE(f.model().VIEW_SCALE, 1.1);
    wheel(60);  // half a notch waits for the other half
    QCOMPARE(f.model().VIEW_SCALE, 1.1);
    wheel(60);
    wheel(-120);
    wheel(-120);
    QCOMPARE(f.model().VIEW_SCALE, 1.0);
    QCOMPARE(f.model().VIEW_CX, 7.0);
    f.window->actions.zoomIn->trigger();
    QCOMPARE(f.model().VIEW_SCALE, 1.1);
    f.window->actions.zoomOut->trigger();
    QCOMPARE(f.model().VIEW_SCALE, 1.0);
}

void SectionViewTest::mouseReadout()
{
    Fixture f;
    QTest::mouseMove(f.view(), QPoint(20, 20));
    QCOMPARE(f.status2(1), QString());
    f.model().VIEW_SCALE = 2;
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    QTest::mouseMove(f.view(), QPoint(W / 2 + 41, H / 2 - 20));
    const QString text = f.status2(1);
    QVERIFY2(text.startsWith("X=2") && text.contains(",Y=10.00[mm]"), qPrintable(text));
}

// Pictures of the main window and the dialogs. Written to VELT_PICTURE_DIR
// when it is set, so that a person can look at them.
void SectionViewTest::renderPictures()
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    auto save = [&](const QImage& image, const char* name) {
        QVERIFY(!image.isNull());
        if (!dir.isEmpty())
            QVERIFY(image.save(QDir(dir).filePath(QString(name) + ".png")));
    };

    Fixture f;
    save(f.window->grab().toImage(), "start");
    f.model() = compositeColumn(f.window->viewWidth(), f.window->viewHeight());
    f.find<QLineEdit>("Panel1", "Edit1")->setText("40");
    f.window->meshSection();
    QVERIFY(f.prompter->errors.isEmpty());
    for (int b : {1, 2, 3, 4, 5})
        f.model().SEL.append(b);
    f.window->DRAW_STRU();
    QTest::mouseMove(f.view(), QPoint(200, 200));
    QApplication::processEvents();
    save(f.window->grab().toImage(), "main_window");
    save(f.window->findChild<QWidget*>("GroupBox2")->grab().toImage(), "section_properties");
    // The column is symmetric about both axes: the principal second moments
    // from the fibers are the transformed Ixx and Iyy from the polygons.
    auto text = [&](const char* name) { return f.window->findChild<QLineEdit*>(name)->text(); };
    QCOMPARE(text("TransformedI1"), text("TransformedIXX"));
    QCOMPARE(text("TransformedI2"), text("TransformedIYY"));
    QVERIFY(text("I1CrackedPositive").toDouble() < text("TransformedI1").toDouble());
    // Under a typed axial force and moment: the core's figures, and where the
    // section is compressed throughout no figure but the reason.
    auto* atLoad = f.window->findChild<QLineEdit*>("I1CrackedPositiveAtLoad");
    QCOMPARE(atLoad->text(), QString("-"));
    for (const auto& [P, M] : {std::pair{800.0, 250.0}, {9000.0, 1.0}}) {
        f.window->findChild<QLineEdit*>("StiffnessPEdit")->setText(QString::number(P));
        f.window->findChild<QLineEdit*>("StiffnessMEdit")->setText(QString::number(M));
        QMetaObject::invokeMethod(f.window->findChild<QLineEdit*>("StiffnessMEdit"), "editingFinished");
        const CrackedAtLoad c = crackedStiffnessAtLoad(f.model(), P, M).axis1Positive;
        QCOMPARE(atLoad->text(), c.valid ? QString::fromStdString(Format("%0.2F", {c.I / 1e6})) : QString("-"));
        QVERIFY2(atLoad->toolTip().contains(c.valid ? "compressed depth" : "compressed throughout"),
                 qPrintable(atLoad->toolTip()));
        QCOMPARE(P == 800.0, c.valid);
    }
    save(f.window->findChild<QWidget*>("GroupBox2")->grab().toImage(), "section_properties_at_load");

    checkColumnPicture(paint(f.model(), f.window->viewWidth(), f.window->viewHeight()), f.model(),
                       f.window->viewWidth(), f.window->viewHeight());
    const QImage tools = f.window->findChild<QWidget*>("ToolBar1")->grab().toImage();
    const int half = tools.width() / 2;
    save(tools.copy(0, 0, half, tools.height()).scaled(half * 3, tools.height() * 3), "toolbar_left_x3");
    save(tools.copy(half, 0, half, tools.height()).scaled(half * 3, tools.height() * 3), "toolbar_right_x3");
    QCOMPARE(f.status1(3).toInt(), f.model().NFIB());

    f.window->selectRebars();
    QTest::mousePress(f.view(), Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseMove(f.view(), QPoint(420, 330));
    save(f.window->grab().toImage(), "rubber_band");
    QTest::mouseRelease(f.view(), Qt::LeftButton, {}, QPoint(420, 330));

    f.find<QTabWidget>("Panel1", "PageControl1")->setCurrentIndex(1);
    save(f.window->grab().toImage(), "rebar_tab");

    f.model().SEL.append(1);
    f.model().SEL.append(2);
    for (const char* name :
         {"TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TForm10", "TForm11", "TForm12", "PlaceRebarsDialog"}) {
        auto* d = f.window->findChild<ToolDialog*>(name);
        d->present();
        QApplication::processEvents();
        save(d->grab().toImage(), name);
        d->close();
    }
    auto* material = f.window->findChild<ToolDialog*>("TForm4");
    material->present();
    material->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
    save(material->grab().toImage(), "TForm4_steel");

    SplashWindow splash;
    save(splash.grab().toImage(), "TForm15");
}

QTEST_MAIN(SectionViewTest)
// `velt-section-cli image view` draws what the main window shows for the same
// file at the same size, opened and then meshed: one picture, one context.
void SectionViewTest::commandLineDrawsTheWindowsView()
{
    Fixture f;
    const QString path = QString(VELT_TEST_DATA_DIR) + "/analysis_rect_column.sec";
    f.prompter->fileToOpen = path;
    f.window->openSection();
    QVERIFY(f.prompter->errors.isEmpty());
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    QTemporaryDir dir;
    for (const bool meshed : {false, true}) {
        if (meshed) {
            f.window->meshSection();
            QVERIFY(f.model().NFIB() > 0);
        }
        QImage window(W, H, QImage::Format_RGB32);
        f.view()->render(&window);
        const QString out = dir.filePath(meshed ? "meshed.png" : "opened.png");
        QStringList args{"image",           "view", path, "-o", out, "--width", QString::number(W), "--height",
                         QString::number(H)};
        if (meshed)
            args << "--mesh";
        const CliProcessRun run = runCliProcess(args);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QImage cli = QImage(out).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(cli.size(), window.size());
        QVERIFY2(cli == window, meshed ? "meshed" : "opened");
    }
}

#include "section_view_test.moc"
