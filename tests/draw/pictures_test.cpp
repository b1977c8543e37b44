// The pictures: each draws only inside its rectangle and for its size; curve,
// grid and load markers land on the pixels the plot's arithmetic gives;
// points that are not results are left out; degenerate inputs give a unit
// frame. The pictures are also written as PNG to be looked at.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "common/sections.h"
#include "common/text_recorder.h"
#include "draw/curve_plots.h"
#include "draw/plot_axes.h"
#include "draw/pmm_surface_view.h"
#include "draw/section_plan.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"

using namespace velt;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGrey(128, 128, 128), kBlack(0, 0, 0), kWhite(255, 255, 255),
    kCream(255, 251, 240), kCyan(0, 255, 255);
// Never drawn by a picture: what lies outside its rectangle keeps it.
const QColor kUntouched(255, 0, 255);

const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Points = std::vector<std::pair<double, double>>;

// The pairs' first values appended to `a`, their second to `b`.
void append(const Points& points, std::vector<double>& a, std::vector<double>& b)
{
    for (const auto& [u, v] : points) {
        a.push_back(u);
        b.push_back(v);
    }
}

// A P-M curve through (M, P) pairs, points 1 … n.
AnalysisResults pmCurve(const Points& points, std::vector<char> ok = {}, double angle = 0)
{
    AnalysisResults r;
    r.PM_M = r.PM_P = {0};
    append(points, r.PM_M, r.PM_P);
    r.PM_OK = std::move(ok);
    r.PM_ANG = angle;
    return r;
}

// A Myy-Mzz contour at 1000 kN through (MX, MY) pairs, points 0 … m.
AnalysisResults mmContour(const Points& points, std::vector<char> ok = {})
{
    AnalysisResults r;
    append(points, r.MM_MX, r.MM_MY);
    r.MM_OK = std::move(ok);
    r.MM_AXIAL = 1000;
    return r;
}

// An M-Phi curve through (phi, M) pairs, points 0 … n.
AnalysisResults mphiCurve(const Points& points, std::vector<char> ok = {})
{
    AnalysisResults r;
    append(points, r.MPHI_PHI, r.MPHI_M);
    r.MPHI_OK = std::move(ok);
    return r;
}

// The curve whose extremes are a largest absolute moment of 1234 kNm and
// axial forces from −2345 to 5678 kN: moment axis ±1500 in steps of 500,
// axial axis −3000 … 6000 in steps of 1000.
const Points kPmDiamond = {{0, -2345}, {1234, 1000}, {0, 5678}, {-1000, 1000}, {0, -2345}};

// A surface of n = 4 levels whose rings widen from the tension end to the
// compression end, so no two rings cover each other seen along the P axis.
PmmSurface coneSurface()
{
    const int n = 4, points = 2 * n + 2;
    PmmSurface s;
    s.PMM_P.assign(6, std::vector<double>(points + 1, 0));
    s.PMM_MX = s.PMM_MY = s.PMM_P;
    for (int c = 0; c < 6; ++c) {
        const double a = pmmCurveAngle(c) * M_PI / 180;
        for (int L = 0; L <= n; ++L) {
            const double r = 100 + 100.0 * L, P = -1000 + 1000.0 * L;
            for (int side = 0; side < 2; ++side) {
                const int j = side == 0 ? L + 1 : 2 * n + 2 - L;
                const double sign = side == 0 ? 1 : -1;
                s.PMM_P[c][j] = P;
                s.PMM_MX[c][j] = sign * r * std::sin(a);
                s.PMM_MY[c][j] = sign * 1.5 * r * std::cos(a);
            }
        }
    }
    return s;
}

enum class Picture { Pm, Mm, Mphi, Section, Surface };

// What a picture is drawn from.
struct Scene {
    AnalysisResults results;
    SectionModel model = FormCreate();
    LoadMarkers markers;
    PmmView view;
};

void paint(Picture what, QPainter& p, const PaintContext& c, Scene& s)
{
    switch (what) {
    case Picture::Pm:
        GEN_PM_CURVE_IMAGE(p, c, s.results, s.model, s.markers);
        break;
    case Picture::Mm:
        GEN_MM_CURVE_IMAGE(p, c, s.results, s.model, s.markers);
        break;
    case Picture::Mphi:
        GEN_M_fai_CURVE_IMAGE(p, c, s.results);
        break;
    case Picture::Section:
        drawSectionPlan(p, c, s.model);
        break;
    case Picture::Surface:
        drawPmmSurface(p, c, s.results.PMM, s.view);
        break;
    }
}

// The picture at `size` painted at `offset` on a canvas of `canvas` (default:
// the picture's size) that starts out in the untouched colour. The surface
// is first fitted to the size as the window's first Draw does, from the view
// the window starts with.
QImage render(Picture what, Scene& s, QSize size, int k = 1, QPoint offset = {}, QSize canvas = {}, qreal dpr = 1)
{
    if (canvas.isEmpty())
        canvas = size;
    QImage image(canvas * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(kUntouched);
    if (what == Picture::Surface) {
        s.view = pmmStartView();
        pmmDraw(s.results.PMM, s.view, 1, 1, 1, size.width(), size.height(),
                pmmMargins(PaintContext{QRect(QPoint(), size), k}, nullptr));
    }
    QPainter p(&image);
    paint(what, p, PaintContext{QRect(offset, size), k}, s);
    return image;
}

int count(const QImage& image, const QRect& area, const QColor& c)
{
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) == c ? 1 : 0;
    return n;
}

QRect bounds(const QImage& image, const QRect& area, const QColor& c)
{
    QRect b;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c)
                b |= QRect(x, y, 1, 1);
    return b;
}

bool untouchedOutside(const QImage& image, const QRect& rect)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!rect.contains(x, y) && image.pixelColor(x, y) != kUntouched)
                return false;
    return true;
}

// A circle of radius r about (x, y): its pixels span x − r … x + r − 1 and
// the same in y, its centre is not drawn.
// Where the view puts the computed nodes of a surface, and (`frame`) its
// guide frame, on a W × H picture: unrounded pixels.
QRectF surfaceExtent(const PmmSurface& s, const PmmView& v, int W, int H, bool frame = true)
{
    const PmmProjection projection(v, W, H);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](const TPMMNODE& n) {
        double x = 0, y = 0;
        projection.at(n.X, n.Y, n.Z, x, y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (int i = 1; i <= s.NPMMNODE(); ++i)
        if (pmmNodeOk(s, i))
            take(s.PMM_NODES[static_cast<std::size_t>(i)]);
    if (frame)
        for (std::size_t i = 1; i < s.BOX_NODES.size(); ++i)
            take(s.BOX_NODES[i]);
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Every text recorded lies inside the picture and overlaps no other.
void expectSeparateTexts(const test::TextRecorder& device, QSize size)
{
    const QRectF inside = QRectF(QPoint(), size).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (std::size_t i = 0; i < device.texts.size(); ++i) {
        const auto& a = device.texts[i];
        QVERIFY2(inside.contains(a.box), qPrintable(a.text));
        for (std::size_t j = i + 1; j < device.texts.size(); ++j) {
            const auto& b = device.texts[j];
            const QRectF shared = a.box.adjusted(0.25, 0.25, -0.25, -0.25) & b.box.adjusted(0.25, 0.25, -0.25, -0.25);
            QVERIFY2(shared.isEmpty(), qPrintable(QString("'%1' overlaps '%2'").arg(a.text, b.text)));
        }
    }
}

bool ringAt(const QImage& image, int x, int y, int r, const QColor& c)
{
    const QRect area(x - r - 3, y - r - 3, 2 * r + 7, 2 * r + 7);
    return bounds(image, area, c) == QRect(x - r, y - r, 2 * r, 2 * r) && image.pixelColor(x, y) != c;
}

bool nothingNear(const QImage& image, int x, int y, int r, const QColor& c)
{
    return count(image, QRect(x - r, y - r, 2 * r + 1, 2 * r + 1), c) == 0;
}

// Columns (rows) of the plot area [from, to] crossed by a dotted grey grid
// line: more than a quarter of their pixels grey.
std::set<int> greyLines(const QImage& image, bool columns, int from, int to, int across0, int across1)
{
    std::set<int> lines;
    for (int i = from; i <= to; ++i) {
        const QRect line = columns ? QRect(i, across0, 1, across1 - across0) : QRect(across0, i, across1 - across0, 1);
        if (count(image, line, kGrey) * 4 > across1 - across0)
            lines.insert(i);
    }
    return lines;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void axisArithmetic();
    void pointsThatAreNotResultsAreNotDrawn();
    void drawsOnlyInsideItsRectangle_data();
    void drawsOnlyInsideItsRectangle();
    void pmCurveGridAndAxesAtTheirPixels();
    void textsDoNotOverlap_data();
    void textsDoNotOverlap();
    void markersAtTheirPlaces_data();
    void markersAtTheirPlaces();
    void aCombinationSolvedWithTheMinimumsIsDrawnWhereTheyPutIt();
    void curveHasAGapAtPointsNotComputed();
    void degenerateCurvesGetAUnitFrame_data();
    void degenerateCurvesGetAUnitFrame();
    void sectionPlanFit();
    void sectionPlanGeometry();
    void surfaceFitsTheRectangleItIsDrawnIn();
    void surfaceScaleMakesPAndMComparable();
    void surfaceTextsDoNotOverlap_data();
    void surfaceTextsDoNotOverlap();
    void surfaceMarksTheLoadCombinations();
    void surfaceLeavesOutNodesNotComputed();
    void surfaceOfManyLevelsIsDrawnAsEveryLine();
    void renderForLooking();

private:
    // Results of the 400 × 600 column of the fixtures, meshed at 50 mm, with
    // its three load combinations checked.
    Scene real_;
};

void PicturesTest::initTestCase()
{
    SectionModel& m = real_.model;
    openSectionFile(m, VELT_TEST_DATA_DIR "/analysis_rect_column.sec");
    meshSection(m, "50", {});
    SolverState st;
    runPmmSurface(m, real_.results, st);
    runPmAnalysis(m, real_.results, st, -30);
    runMmAnalysis(m, real_.results, st, "1000");
    runMphiAnalysis(m, real_.results, st, MphiInput{});
    checkMember(m, st, CheckMinimums{});
    QVERIFY(m.CRIT_COMB != 0);
    real_.markers = {true, true};
}

void PicturesTest::axisArithmetic()
{
    // Ranges → ticks: the plot's own examples, the ranges of the issue's
    // column, curves without extent, curvatures.
    struct Case {
        AxisRange got;
        double min, max, step;
        bool unit;
    };
    const Case cases[] = {
        {symmetricAxis(-1234, 800, 500), -1500, 1500, 500, false},
        {roundedAxis(-2345, 5678, 1000), -3000, 6000, 1000, false},
        {roundedAxis(-2345, -1200, 1000), -2500, 0, 500, false},  // takes in the axis through zero
        {roundedAxis(-2210, 8000, 1000), -4000, 8000, 2000, false},
        {symmetricAxis(-1190, 1480, 500), -1500, 1500, 500, false},
        {symmetricAxis(-3, 2.2, 1), -3, 3, 1, false},
        {symmetricAxis(0, 0, 500), -600, 600, 200, true},
        {roundedAxis(0, 0, 1000), -1000, 1000, 250, true},
        {positiveAxis(0.0123, 0.001), 0, 0.014, 0.002, false},
        {positiveAxis(0.0321, 0.001), 0, 0.035, 0.005, false},
        {positiveAxis(1234, 200), 0, 1400, 200, false},
        {positiveAxis(0, 200), 0, 200, 25, true},
        {positiveAxis(kNaN, 1), 0, 1, 0.2, true},
    };
    for (const Case& c : cases) {
        QCOMPARE(c.got.min, c.min);
        QCOMPARE(c.got.max, c.max);
        QCOMPARE(c.got.step, c.step);
        QCOMPARE(c.got.unit, c.unit);
    }
    // Over ranges of every size and position: a round step, five to ten
    // ticks, whole steps at both ends, the values inside.
    for (int i = 0; i < 400; ++i) {
        const double span = std::pow(10.0, -6 + i * 0.031), lo = span * ((i * 37 % 23) / 10.0 - 1.6);
        const double hi = lo + span;
        for (const AxisRange a : {roundAxis(lo, hi), roundedAxis(lo, hi, 1), symmetricAxis(lo, hi, 1)}) {
            const double mantissa = a.step / std::pow(10.0, std::floor(std::log10(a.step) + 1e-12));
            QVERIFY2(std::set<double>({1, 2, 2.5, 5}).count(std::round(mantissa * 1e6) / 1e6) == 1,
                     qPrintable(QString::number(a.step)));
            QVERIFY2(tickCount(a) >= 5 && tickCount(a) <= 10, qPrintable(QString("%1 %2").arg(lo).arg(hi)));
            QVERIFY(std::fabs(a.min / a.step - std::round(a.min / a.step)) < 1e-6);
            QVERIFY(std::fabs(tickValue(a, tickCount(a) - 1) - a.max) < 1e-9 * a.step * 1e3);
            QVERIFY(a.min <= lo && a.max >= hi);
        }
    }
    // Labels: the decimals the step needs, no "-0", engineering exponents.
    QCOMPARE(tickLabel(-1500, 500), std::string("-1500"));
    QCOMPARE(tickLabel(2.5, 2.5), std::string("2.5"));
    QCOMPARE(tickLabel(0.75, 0.25), std::string("0.75"));
    QCOMPARE(tickLabel(-1e-20, 0.25), std::string("0.00"));
    QCOMPARE(tickLabel(0.014, 0.002, -3), std::string("14"));
    QCOMPARE(tickLabel(0.0025, 0.0025, -3), std::string("2.5"));
    QCOMPARE(tickValue(roundAxis(-0.3, 0.7), 2), 0.0);
    QCOMPARE(labelExponent(0.014, true), -3);
    QCOMPARE(labelExponent(0.2, true), -3);
    QCOMPARE(labelExponent(12, true), 0);
    QCOMPARE(labelExponent(1500, false), 0);
    QCOMPARE(labelExponent(250000, false), 3);
    QCOMPARE(scaledUnit("1/m", -3), std::string("\u00d710\u207b\u00b3 1/m"));
    QCOMPARE(scaledUnit("kNm", 0), std::string("kNm"));
    // Neighbours that would touch: every second label from the one at zero.
    QCOMPARE(labelsThatFit({0, 10, 20, 30, 40}, {8, 8, 8, 8, 8}, 2, 2), std::vector<bool>(5, true));
    QCOMPARE(labelsThatFit({0, 10, 20, 30, 40}, {12, 12, 12, 12, 12}, 2, 1),
             (std::vector<bool>{false, true, false, true, false}));
    // Grid steps are the ticks' steps.
    const PlotFrame f = plotFrame(0, 0, 534, 439, 80, symmetricAxis(-1234, 0, 500), roundedAxis(-2345, 5678, 1000));
    QCOMPARE(f.dx, 500.0);
    QCOMPARE(f.dy, 1000.0);
    // Pixels are rounded to the nearest, halves to even; any value converts.
    QCOMPARE(toPixel(2.5), 2);
    QCOMPARE(toPixel(3.5), 4);
    QCOMPARE(toPixel(-2.5), -2);
    QCOMPARE(toPixel(1e300), 1000000000);
    QCOMPARE(toPixel(kNaN), -1000000000);
}

void PicturesTest::pointsThatAreNotResultsAreNotDrawn()
{
    // Flags missing: every point is drawn; a 0 flag, a value that is not
    // finite or an index past the arrays' end is not.
    const std::vector<double> u = {1, 2, kNaN, 4, 5}, v = {10, 20, 30, 40, 50};
    const std::vector<PlotPoint> all = curvePoints(u, v, {}, 0, 5);
    QCOMPARE(all.size(), std::size_t(6));
    const bool drawnAll[] = {true, true, false, true, true, false};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(all[static_cast<std::size_t>(i)].ok, drawnAll[i]);
    const std::vector<PlotPoint> flagged = curvePoints(u, v, {1, 0, 1, 1, 0}, 0, 4);
    const CurveExtremes e = curveExtremes(flagged);
    QCOMPARE(e.drawn, 2);
    QCOMPARE(e.failed, 3);
    QCOMPARE(e.umin, 1.0);
    QCOMPARE(e.umax, 4.0);
    QCOMPARE(e.vmax, 40.0);
    QCOMPARE(curveNotes(e, false, "none").front(), std::string("3 points not computed"));
}

void PicturesTest::drawsOnlyInsideItsRectangle_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("k");
    const char* names[] = {"P-M", "Myy-Mzz", "M-Phi", "section", "surface"};
    for (int p = 0; p < 5; ++p) {
        const QSize design = p == 4 ? QSize(614, 517) : QSize(534, 439);
        QTest::addRow("%s design", names[p]) << p << design << 1;
        QTest::addRow("%s enlarged", names[p]) << p << QSize(design.width() * 17 / 10, design.height() * 3 / 2) << 1;
        // Smaller than the margins: texts and marks still stay inside.
        QTest::addRow("%s tiny", names[p]) << p << QSize(150, 100) << 1;
    }
    // A printed plot: margins of 560, at a size a page could hold.
    QTest::addRow("P-M page unit") << 0 << QSize(1500, 1300) << 7;
    QTest::addRow("Myy-Mzz page unit") << 1 << QSize(1500, 1300) << 7;
}

void PicturesTest::drawsOnlyInsideItsRectangle()
{
    QFETCH(int, picture);
    QFETCH(QSize, size);
    QFETCH(int, k);
    const Picture what = static_cast<Picture>(picture);
    const QImage alone = render(what, real_, size, k);
    const QPoint offset(37, 23);
    const QImage placed = render(what, real_, size, k, offset, size + QSize(80, 60));

    // The same picture, moved by the offset; nothing outside it changed.
    QVERIFY(placed.copy(QRect(offset, size)) == alone);
    QVERIFY(untouchedOutside(placed, QRect(offset, size)));
    // It covers its whole rectangle, framed in black, and shows its curve
    // where there is room for one.
    QCOMPARE(count(alone, alone.rect(), kUntouched), 0);
    QCOMPARE(alone.pixelColor(0, 0), kBlack);
    QCOMPARE(alone.pixelColor(size.width() - 1, size.height() - 1), kBlack);
    if (size.width() > 300)
        QVERIFY(count(alone, alone.rect(), what == Picture::Surface ? kBlue : kRed) > 0);
}

void PicturesTest::pmCurveGridAndAxesAtTheirPixels()
{
    // 544 × 520 with margins of 80: 384 pixels for 3000 kNm (0.128 px/kNm)
    // and 360 pixels for 9000 kN (0.04 px/kN).
    Scene s;
    s.results = pmCurve(kPmDiamond);
    const QImage image = render(Picture::Pm, s, QSize(544, 520));
    // The vertex (1234, 1000): x = 80 + 2734·0.128 = 429.95, y = 440 − 4000·0.04.
    QCOMPARE(image.pixelColor(430, 280), kRed);
    // Grid every 500 kNm = 64 px and 1000 kN = 40 px; the lines at 0 are the
    // black axes, the horizontal one at 0 kN lies at y = 320.
    QCOMPARE(greyLines(image, true, 70, 474, 81, 439), (std::set<int>{80, 144, 208, 336, 400, 464}));
    QCOMPARE(greyLines(image, false, 70, 450, 81, 463), (std::set<int>{80, 120, 160, 200, 240, 280, 360, 400, 440}));
    QVERIFY(count(image, QRect(272, 81, 1, 359), kBlack) > 350);
    QVERIFY(count(image, QRect(81, 320, 383, 1), kBlack) > 370);
}

void PicturesTest::textsDoNotOverlap_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("scene");  // 0: the real column, 1: large numbers, 2: a small steel section
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("dpi");
    const char* names[] = {"P-M", "Mx-My", "M-Phi"};
    const char* scenes[] = {"column", "large", "small"};
    for (int p = 0; p < 3; ++p)
        for (int sc = 0; sc < 3; ++sc) {
            QTest::addRow("%s %s design", names[p], scenes[sc]) << p << sc << QSize(534, 439) << 1 << 96;
            QTest::addRow("%s %s 2x", names[p], scenes[sc]) << p << sc << QSize(1068, 878) << 1 << 96;
            QTest::addRow("%s %s page", names[p], scenes[sc]) << p << sc << QSize(5150, 3720) << 7 << 1200;
        }
}

void PicturesTest::textsDoNotOverlap()
{
    // Every text of the plot (title, note, axis titles, tick labels) measured
    // as drawn: none overlaps another, each lies inside the picture.
    QFETCH(int, picture);
    QFETCH(int, scene);
    QFETCH(QSize, size);
    QFETCH(int, k);
    QFETCH(int, dpi);
    Scene s = real_;
    if (scene == 1) {
        s.results = pmCurve({{0, -23456}, {48765, 1000}, {0, 98765}, {-41000, 1000}, {0, -23456}});
        s.results.MM_MX = {0, 48765, 0, -41000, 0};
        s.results.MM_MY = {48765, 0, -41000, 0, 48765};
        s.results.MPHI_PHI = {0, 0.00031, 0.0008, 0.0019};
        s.results.MPHI_M = {0, 30000, 52000, 61234};
    } else if (scene == 2) {
        s.results = pmCurve({{0, -123.4}, {12.34, 10}, {0, 456.7}, {-10, 10}, {0, -123.4}});
        s.results.MM_MX = {0, 1.234, 0, -1.1, 0};
        s.results.MM_MY = {1.234, 0, -1.1, 0, 1.234};
        s.results.MPHI_PHI = {0, 0.05, 0.12, 0.31};
        s.results.MPHI_M = {0, 3.1, 4.2, 4.35};
    }
    test::TextRecorder device(size, dpi);
    QPainter p(&device);
    paint(static_cast<Picture>(picture), p, PaintContext{QRect(QPoint(), size), k}, s);
    p.end();
    QVERIFY(device.texts.size() > 12);
    expectSeparateTexts(device, size);
}

void PicturesTest::markersAtTheirPlaces_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("critComb");
    QTest::addColumn<QList<QPoint>>("blue");
    QTest::addColumn<QList<QPoint>>("grey");
    QTest::addColumn<QList<QPoint>>("bare");
    // Combination 1: P −1500 (compression), MX 300, MY 400; 2: P 500, MX −200,
    // MY −600, placed clear of the grid lines. On the P-M plot (as in
    // pmCurveGridAndAxesAtTheirPixels) at −90° the moment shown is −MX:
    // (−300, 1500) → (234, 260), (200, −500) → (298, 340); at 0° it is MY:
    // (400, 1500) → (323, 260), (−600, −500) → (195, 340). On the Myy-Mzz
    // plot (±1500 both ways, 0.128 and 0.12 px per kNm) (300, 400) →
    // (310, 212) and (−200, −600) → (246, 332).
    using L = QList<QPoint>;
    const int pm = 0, mm = 1;
    QTest::newRow("all, no check") << pm << -90.0 << false << true << 0 << L{} << L{{234, 260}, {298, 340}} << L{};
    QTest::newRow("critical only") << pm << -90.0 << true << false << 2 << L{{298, 340}} << L{} << L{{234, 260}};
    QTest::newRow("critical at 0 degrees") << pm << 0.0 << true << false << 1 << L{{323, 260}} << L{} << L{{195, 340}};
    QTest::newRow("critical without a check")
        << pm << -90.0 << true << true << 0 << L{} << L{{234, 260}, {298, 340}} << L{};
    QTest::newRow("Myy-Mzz, both") << mm << 0.0 << true << true << 1 << L{{310, 212}} << L{{246, 332}} << L{};
}

void PicturesTest::markersAtTheirPlaces()
{
    QFETCH(int, picture);
    QFETCH(double, angle);
    QFETCH(bool, critical);
    QFETCH(bool, all);
    QFETCH(int, critComb);
    QFETCH(QList<QPoint>, blue);
    QFETCH(QList<QPoint>, grey);
    QFETCH(QList<QPoint>, bare);
    Scene s;
    s.results = picture == 0 ? pmCurve(kPmDiamond, {}, angle)
                             : mmContour({{0, 1234}, {1234, 0}, {0, -1234}, {-1234, 0}, {0, 1234}});
    s.model.FORCES.append(TFORCE{-1500, 300, 400, "C1", 0});
    s.model.FORCES.append(TFORCE{500, -200, -600, "C2", 0});
    s.model.CRIT_COMB = critComb;
    s.markers = {critical, all};
    const QImage image = render(static_cast<Picture>(picture), s, QSize(544, 520));
    for (const QPoint& p : blue)
        QVERIFY2(ringAt(image, p.x(), p.y(), 4, kBlue), qPrintable(QString("blue at %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : grey) {
        QVERIFY2(ringAt(image, p.x(), p.y(), 4, kGrey), qPrintable(QString("grey at %1,%2").arg(p.x()).arg(p.y())));
        if (!blue.contains(p))
            QVERIFY(nothingNear(image, p.x(), p.y(), 5, kBlue));
    }
    for (const QPoint& p : bare) {
        QVERIFY(nothingNear(image, p.x(), p.y(), 5, kBlue));
        QVERIFY(nothingNear(image, p.x(), p.y(), 5, kGrey));
    }
}

void PicturesTest::aCombinationSolvedWithTheMinimumsIsDrawnWhereTheyPutIt()
{
    // On the Mx-My plot of markersAtTheirPlaces: combination 1 (300, 400) at
    // (310, 212), solved with a minimum My of 1100 kNm, at (310, 128).
    Scene s;
    s.results = mmContour({{0, 1234}, {1234, 0}, {0, -1234}, {-1234, 0}, {0, 1234}});
    TFORCE raised{-1000, 300, 400, "C1", 0};
    raised.SOLVED_WITH_MINIMUMS = true;
    raised.SOLVED_P = -1000;
    raised.SOLVED_MX = 300;
    raised.SOLVED_MY = 1100;
    s.model.FORCES.append(raised);
    s.markers = {false, true};
    const QImage image = render(Picture::Mm, s, QSize(544, 520));
    QDir().mkpath(VELT_PICTURE_DIR);
    QVERIFY(image.save(QString(VELT_PICTURE_DIR) + "/mm_solved_with_minimums.png"));
    // The circle where the combination is, a square where it was solved, and
    // a dotted line between them.
    QCOMPARE(image.pixelColor(310 - 4, 212), kGrey);
    QCOMPARE(bounds(image, QRect(301, 119, 19, 14), kGrey), QRect(306, 124, 8, 8));
    QCOMPARE(image.pixelColor(306, 124), kGrey);  // a corner: not a circle
    QVERIFY(count(image, QRect(309, 175, 3, 28), kGrey) > 8);

    // Not solved with minimums: the circle alone.
    s.model.FORCES[1].SOLVED_WITH_MINIMUMS = false;
    const QImage plain = render(Picture::Mm, s, QSize(544, 520));
    QCOMPARE(plain.pixelColor(310 - 4, 212), kGrey);
    QVERIFY(nothingNear(plain, 310, 128, 5, kGrey));
    QVERIFY(nothingNear(plain, 310, 188, 5, kGrey));
}

void PicturesTest::curveHasAGapAtPointsNotComputed()
{
    // A point between the first two that the solver could not compute, with
    // numbers far outside the curve: the axes ignore it and neither it nor a
    // segment across it is drawn.
    Points withFailed = kPmDiamond;
    withFailed.insert(withFailed.begin() + 1, {1e6, 1e7});
    Scene complete, gap;
    complete.results = pmCurve(kPmDiamond);
    gap.results = pmCurve(withFailed, {1, 1, 0, 1, 1, 1, 1});
    const QImage a = render(Picture::Pm, complete, QSize(544, 520));
    const QImage b = render(Picture::Pm, gap, QSize(544, 520));
    QCOMPARE(greyLines(b, true, 70, 474, 81, 439), greyLines(a, true, 70, 474, 81, 439));
    QCOMPARE(greyLines(b, false, 70, 450, 81, 463), greyLines(a, false, 70, 450, 81, 463));
    // Midway between (0, −2345) at (272, 414) and (1234, 1000) at (430, 280)
    // the complete curve is drawn, the one with the gap is not; further on
    // both are, towards (0, 5678) at (272, 93).
    QVERIFY(!nothingNear(a, 351, 347, 1, kRed));
    QVERIFY(nothingNear(b, 351, 347, 2, kRed));
    QVERIFY(!nothingNear(b, 351, 186, 1, kRed));

    // A contour none of whose points exists: the frame without a curve.
    Scene none;
    none.results = mmContour({{5, 5}, {6, 6}, {7, 7}}, {0, 0, 0});
    const QImage c = render(Picture::Mm, none, QSize(534, 439));
    QCOMPARE(count(c, c.rect(), kRed), 0);
    QVERIFY(count(c, QRect(267, 81, 1, 278), kBlack) > 270);
}

void PicturesTest::degenerateCurvesGetAUnitFrame_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("variant");
    const char* pictures[] = {"P-M", "Myy-Mzz", "M-Phi"};
    const char* variants[] = {"never run", "all zero", "one point", "not finite, no flags", "none computed"};
    for (int p = 0; p < 3; ++p)
        for (int v = 0; v < 5; ++v)
            QTest::addRow("%s %s", pictures[p], variants[v]) << p << v;
}

void PicturesTest::degenerateCurvesGetAUnitFrame()
{
    QFETCH(int, picture);
    QFETCH(int, variant);
    const Points points[] = {{}, {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}}, {{kNaN, 1}, {2, kNaN}}, {{1, 2}, {3, 4}}};
    const Points& pts = points[variant];
    const std::vector<char> ok = variant == 4 ? std::vector<char>{0, 0, 0} : std::vector<char>{};
    Scene s;
    s.results = picture == 0 ? pmCurve(pts, ok) : picture == 1 ? mmContour(pts, ok) : mphiCurve(pts, ok);
    const QSize size(534, 439);
    const QImage image = render(static_cast<Picture>(picture), s, size, 1, QPoint(11, 7), size + QSize(30, 20));
    QVERIFY(untouchedOutside(image, QRect(QPoint(11, 7), size)));
    QCOMPARE(image.pixelColor(11, 7), kBlack);
    // The vertical axis: in the middle of a symmetric moment range, at the
    // left margin of the M-Phi plot; grid lines around it.
    const int axis = 11 + (picture == 2 ? 80 : 267);
    QVERIFY(count(image, QRect(axis, 7 + 81, 1, 278), kBlack) > 270);
    QVERIFY(greyLines(image, true, 11 + 81, 11 + 453, 7 + 81, 7 + 358).size() >= 4);
    QVERIFY(greyLines(image, false, 7 + 81, 7 + 358, 11 + 81, 11 + 453).size() >= 4);
}

void PicturesTest::sectionPlanFit()
{
    // The outline decides, else every steel shape, else the bars with their
    // diameters; a direction without extent does not limit the scale.
    SectionModel outline = test::withOutline(test::rectangle(0, 0, 400, 600));
    outline.STEEL_POLY.append(test::rectangle(-5000, -5000, 5000, 5000));
    SectionModel steel = FormCreate();
    steel.STEEL_POLY.append(test::rectangle(0, 0, 100, 100));
    steel.STEEL_POLY.append(test::rectangle(300, 200, 500, 300));
    SectionModel bars = FormCreate();
    bars.BARS.append(TBAR{0, 0, 20});
    bars.BARS.append(TBAR{0, 180, 20});
    SectionModel flat = FormCreate();
    flat.CONC_POLY = test::polygon({{0, 0}, {200, 0}, {100, 0}});
    struct Case {
        const SectionModel* model;
        double SCR, MIDX, MIDY;
    };
    const Case cases[] = {
        {&outline, 329.0 / 600, 200, 300},
        {&steel, 400.0 / 500, 250, 150},
        {&bars, 329.0 / 200, 0, 90},
        {&flat, 400.0 / 200, 100, 0},
    };
    for (const Case& c : cases) {
        const auto fit = CALC_POLY_ZONE_IMAGE(*c.model, 400, 329);
        QVERIFY(fit);
        QCOMPARE(fit->SCR, c.SCR);
        QCOMPARE(fit->MIDX, c.MIDX);
        QCOMPARE(fit->MIDY, c.MIDY);
    }
    QVERIFY(!CALC_POLY_ZONE_IMAGE(FormCreate(), 400, 329));

    // An empty section: the frame alone.
    Scene empty;
    const QImage image = render(Picture::Section, empty, QSize(534, 439));
    QCOMPARE(count(image, image.rect(), kCream) + count(image, image.rect(), kRed), 0);
    QCOMPARE(image.pixelColor(533, 438), kBlack);
}

void PicturesTest::sectionPlanGeometry()
{
    // 400 × 600 outline and a 40 mm bar in its middle at the design size:
    // fitted into round(0.75·534) × round(0.75·439) = 400 × 329, 329/600
    // px/mm about (200, 300). Corners: x = round(±109.67 + 267) = 157, 377;
    // y = round(219.5 ∓ 164.5) = 55, 384. The bar: centre (267, 220), radius
    // round(20·329/600) = 11.
    Scene s;
    s.model = test::withOutline(test::rectangle(0, 0, 400, 600));
    s.model.BARS.append(TBAR{200, 300, 40});
    const QImage image = render(Picture::Section, s, QSize(534, 439));
    QCOMPARE(bounds(image, QRect(100, 20, 330, 400), kBlack), QRect(QPoint(157, 55), QPoint(377, 384)));
    QCOMPARE(image.pixelColor(200, 100), kCream);
    QCOMPARE(image.pixelColor(267, 220), kRed);
    const QRect bar(240, 195, 50, 50);
    QCOMPARE(bounds(image, bar, kRed) | bounds(image, bar, kBlack), QRect(QPoint(256, 209), QPoint(277, 230)));
}

void PicturesTest::surfaceFitsTheRectangleItIsDrawnIn()
{
    // Fitted at the window's first Draw, the surface and its frame fill the
    // picture less its margins in their limiting direction, centred there;
    // no turn then takes any of it out, a view zoomed in and moved away comes
    // back with Fit or with the wheel, whatever the size.
    for (const QSize size : {QSize(614, 517), QSize(1228, 700)}) {
        const int W = size.width(), H = size.height();
        Scene s;
        s.results.PMM = coneSurface();
        render(Picture::Surface, s, size);
        const PmmSurface& surface = s.results.PMM;
        const PmmMargins m = pmmMargins(PaintContext{QRect(QPoint(), size), 1}, nullptr);
        const QRectF area(m.left, m.top, W - m.left - m.right, H - m.top - m.bottom);
        const QRectF fitted = surfaceExtent(surface, s.view, W, H);
        QVERIFY(std::fabs(std::max(fitted.width() / area.width(), fitted.height() / area.height()) - 1) < 1e-9);
        QVERIFY(std::hypot(fitted.center().x() - area.center().x(), fitted.center().y() - area.center().y()) < 1e-6);

        // Drags as the window takes them: each move turns, then keeps all in.
        const QPoint drags[] = {{W / 2, 0}, {0, H / 2}, {W / 3, H / 5}, {-W / 4, H / 3}, {W, H}, {-W / 7, -H / 2}};
        for (const QPoint& d : drags) {
            const double zoom = s.view.PMM_ZOOM;
            pmmMouseDown(s.view, PmmButton::Left, 100, 100);
            pmmMouseMove(s.view, 100 + d.x() / 2, 100 + d.y() / 2, W, H);
            pmmKeepInView(surface, s.view, W, H, m);
            pmmMouseUp(s.view, 100 + d.x(), 100 + d.y(), W, H);
            pmmKeepInView(surface, s.view, W, H, m);
            const QRectF e = surfaceExtent(surface, s.view, W, H);
            QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(e),
                     qPrintable(QString("turned to %1, %2").arg(s.view.PMM_ALPHA).arg(s.view.PMM_BETA)));
            QVERIFY(s.view.PMM_ZOOM >= zoom);  // a turn never zooms in
        }

        // Zoomed far in and moved off the picture: Fit fills the area again.
        PmmView lost = s.view;
        for (int i = 0; i < 20; ++i)
            pmmWheel(lost, true);
        pmmMouseDown(lost, PmmButton::Middle, 0, 0);
        pmmMouseUp(lost, 5 * W, -4 * H, W, H);
        QVERIFY(!QRectF(0, 0, W, H).intersects(surfaceExtent(surface, lost, W, H)));
        PmmView refitted = lost;
        ZOOM_ALL(surface, refitted, W, H, m);
        const QRectF back = surfaceExtent(surface, refitted, W, H);
        QVERIFY(std::fabs(std::max(back.width() / area.width(), back.height() / area.height()) - 1) < 1e-9);
        QVERIFY(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(back));
        // The wheel alone brings it back too.
        int steps = 0;
        while (!QRectF(0, 0, W, H).contains(surfaceExtent(surface, lost, W, H)) && steps < 200) {
            pmmWheel(lost, false);
            ++steps;
        }
        QVERIFY(steps < 200);

        // Looking along P, dragging across half the width turns the view by
        // 90° about the surface's middle: its width is the height it had.
        PmmView along = s.view;
        along.PMM_ALPHA = along.PMM_BETA = 0;
        ZOOM_ALL(surface, along, W, H, m);
        const QRectF b = surfaceExtent(surface, along, W, H, false);
        pmmMouseDown(along, PmmButton::Left, 0, 0);
        pmmMouseUp(along, W / 2, 0, W, H);
        const QRectF t = surfaceExtent(surface, along, W, H, false);
        QVERIFY(std::fabs(t.width() - b.height()) < 1e-6 && std::fabs(t.height() - b.width()) < 1e-6);
        QVERIFY(std::hypot(t.center().x() - b.center().x(), t.center().y() - b.center().y()) < 1e-6);

        // The window enlarged to twice its width and height: the turned
        // surface doubles about the centre.
        PmmView larger = along;
        scalePmmView(larger, W, H, 2 * W, 2 * H);
        const QRectF d = surfaceExtent(surface, larger, 2 * W, 2 * H, false);
        QVERIFY(std::fabs(d.width() - 2 * t.width()) < 1e-6);
        QVERIFY(std::fabs(d.center().x() - 2 * t.center().x()) < 1e-6);
    }
}

void PicturesTest::surfaceScaleMakesPAndMComparable()
{
    // The column's axial reach is many times its moment reach, in kN against
    // kNm. Seen from the side (P up, Mx across) P is drawn as long as the
    // larger moment reach at Z-scale 1, twice as long at 2.
    PmmSurface surface = real_.results.PMM;
    GEN_PMM_NODE(surface);
    const double mx = surface.XMAX - surface.XMIN, my = surface.YMAX - surface.YMIN, p = surface.ZMAX - surface.ZMIN;
    QVERIFY(p > 5 * std::max(mx, my));
    for (const double sz : {1.0, 2.0}) {
        PmmView side;
        side.PMM_BETA = -90;
        pmmDraw(surface, side, 1, 1, sz, 614, 517);
        const QRectF e = surfaceExtent(surface, side, 614, 517, false);
        const double kNmPerPixel = mx / e.width();
        QVERIFY2(std::fabs(e.height() * kNmPerPixel / (sz * std::max(mx, my)) - 1) < 1e-9,
                 qPrintable(QString::number(e.height() * kNmPerPixel)));
        // Compression up.
        double top = 0, y = 0, x = 0;
        PmmProjection(side, 614, 517).at(0, 0, surface.ZMAX, x, top);
        PmmProjection(side, 614, 517).at(0, 0, surface.ZMIN, x, y);
        QVERIFY(top < y);
    }
}

void PicturesTest::surfaceTextsDoNotOverlap_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("beta");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("allAxes");  // no axis is seen end on
    QTest::addColumn<bool>("minimums");  // a combination solved with the minimums
    const PmmView start = pmmStartView();
    QTest::newRow("first view") << start.PMM_ALPHA << start.PMM_BETA << QSize(614, 517) << 96 << false << true << false;
    QTest::newRow("first view, loads") << start.PMM_ALPHA << start.PMM_BETA << QSize(614, 517) << 96 << true << true
                                       << false;
    QTest::newRow("first view, minimums")
        << start.PMM_ALPHA << start.PMM_BETA << QSize(614, 517) << 96 << true << true << true;
    QTest::newRow("first view, enlarged, hidpi")
        << start.PMM_ALPHA << start.PMM_BETA << QSize(1228, 1034) << 192 << true << true << false;
    QTest::newRow("first view, the test screen's width")
        << start.PMM_ALPHA << start.PMM_BETA << QSize(508, 517) << 96 << true << true << false;
    QTest::newRow("along P") << 0.0 << 0.0 << QSize(614, 517) << 96 << true << false << false;
    QTest::newRow("from the side") << 0.0 << -90.0 << QSize(614, 517) << 96 << false << false << false;
    QTest::newRow("compression down") << 40.0 << 60.0 << QSize(614, 517) << 96 << true << true << false;
    QTest::newRow("turned") << 135.0 << -20.0 << QSize(614, 517) << 96 << false << true << false;
    QTest::newRow("turned, small") << -100.0 << -120.0 << QSize(400, 300) << 96 << true << true << false;
}

void PicturesTest::surfaceTextsDoNotOverlap()
{
    // Every text of the surface (titles, legend, axis titles, tick labels)
    // measured as drawn: none overlaps another, each lies inside the picture;
    // where every axis shows, each has its title and tick values; seen from
    // the side, each value stands at its place on its axis.
    QFETCH(double, alpha);
    QFETCH(double, beta);
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(bool, loads);
    QFETCH(bool, allAxes);
    QFETCH(bool, minimums);
    Scene s = real_;
    TFORCE& raised = s.model.FORCES[1];
    raised.SOLVED_WITH_MINIMUMS = minimums;
    raised.SOLVED_P = raised.P;
    raised.SOLVED_MX = raised.MX + 50;
    raised.SOLVED_MY = raised.MY;
    s.view.PMM_ALPHA = alpha;
    s.view.PMM_BETA = beta;
    const PaintContext c{QRect(QPoint(), size), 1};
    pmmDraw(s.results.PMM, s.view, 1, 1, 1, size.width(), size.height(), pmmMargins(c, loads ? &s.model : nullptr));
    test::TextRecorder device(size, dpi);
    QPainter p(&device);
    drawPmmSurface(p, c, s.results.PMM, s.view, loads ? &s.model : nullptr);
    p.end();
    expectSeparateTexts(device, size);
    QStringList texts;
    int values = 0;
    for (const auto& t : device.texts) {
        texts << t.text;
        bool number = false;
        t.text.toDouble(&number);
        values += number ? 1 : 0;
    }
    QVERIFY(texts.contains("Axes; planes Mx=0, My=0, P=0"));
    QCOMPARE(texts.contains("As solved with the minimums"), minimums);
    QCOMPARE(texts.contains(QString("Critical: ") +
                            QString::fromStdString(s.model.FORCES[s.model.CRIT_COMB].COMB_NAME)),
             loads);
    if (alpha == 0 && beta == -90) {
        // From the side P runs up and Mx across: each value stands level with
        // its P or above or below its Mx on the picture.
        const PmmProjection projection(s.view, size.width(), size.height());
        int placed = 0;
        for (const auto& t : device.texts) {
            bool number = false;
            const double v = t.text.toDouble(&number);
            if (!number)
                continue;
            double x = 0, y = 0, unused = 0;
            projection.at(v, 0, 0, x, unused);
            projection.at(0, 0, v, unused, y);
            const bool level = std::fabs(t.box.center().y() - y) <= 1, under = std::fabs(t.box.center().x() - x) <= 1;
            QVERIFY2(level || under, qPrintable(t.text));
            ++placed;
        }
        QVERIFY(placed >= 6);
    }
    if (allAxes) {
        for (const char* title : {"Mx [kNm]", "My [kNm]", "P, compression + [kN]"})
            QVERIFY2(texts.contains(title), title);
        QVERIFY2(values >= 9, qPrintable(texts.join(" | ")));
    }
}

void PicturesTest::surfaceMarksTheLoadCombinations()
{
    // With a check, each combination is a circle where the view projects it
    // (P compression negative in the table, positive on the surface), on a
    // white disc: grey, the critical one blue; nothing else changes but the
    // legend's rows. A
    // combination placed on a node of the surface is drawn on that node.
    Scene s = real_;
    PmmSurface& surface = s.results.PMM;
    const QSize size(614, 517);
    const PaintContext c{QRect(QPoint(), size), 1};
    s.view = pmmStartView();
    pmmDraw(surface, s.view, 1, 1, 1, size.width(), size.height(), pmmMargins(c, &s.model));
    const int node = 5 * 12 + 4;
    const TPMMNODE& n = surface.PMM_NODES[node];
    s.model.FORCES.append(TFORCE{-n.Z, n.X, n.Y, "ON", 0});
    const PmmPixel onNode = projectPmmNodes(surface.PMM_NODES, s.view, size.width(), size.height())[node];
    QCOMPARE(pmmLoadPoint(c, s.view, s.model.FORCES[s.model.NFORCE()]), QPoint(onNode.DX, onNode.DY));

    auto draw = [&](const SectionModel* checked) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        drawPmmSurface(p, c, surface, s.view, checked);
        return image;
    };
    // Against a check without combinations: the same legend's room, so the
    // same labels.
    SectionModel none = s.model;
    none.FORCES.setCount(0);
    none.CRIT_COMB = 0;
    const QImage bare = draw(&none), marked = draw(&s.model);
    QDir().mkpath(VELT_PICTURE_DIR);
    QVERIFY(marked.save(QString(VELT_PICTURE_DIR) + "/surface_loads.png"));
    std::vector<QPoint> at;
    for (int i = 1; i <= s.model.NFORCE(); ++i) {
        at.push_back(pmmLoadPoint(c, s.view, s.model.FORCES[i]));
        QVERIFY(c.rect.contains(at.back()));
    }
    const QRect legend(size.width() / 2, 0, size.width() / 2,
                       pmmMargins(c, &s.model).top - QFontMetrics(canvas::fixedFont(8)).height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (bare.pixel(x, y) == marked.pixel(x, y) || legend.contains(x, y))
                continue;
            bool near = false;
            for (const QPoint& q : at)
                near = near || (std::abs(x - q.x()) <= 5 && std::abs(y - q.y()) <= 5);
            QVERIFY2(near, qPrintable(QString("changed at %1,%2").arg(x).arg(y)));
        }
    for (int i = 1; i <= s.model.NFORCE(); ++i) {
        const QPoint q = at[static_cast<std::size_t>(i - 1)];
        const QColor want = i == s.model.CRIT_COMB ? kBlue : kGrey;
        // The circle's left and top pixels in its colour, its middle cleared.
        QVERIFY2(marked.pixelColor(q.x() - 4, q.y()) == want && marked.pixelColor(q.x(), q.y() - 4) == want,
                 qPrintable(QString::number(i)));
        QCOMPARE(marked.pixelColor(q), kWhite);
    }
}

void PicturesTest::surfaceLeavesOutNodesNotComputed()
{
    // Node 14 is level 1 of the 30° curve on its angle side (point 2): off
    // the guide frame's lines, where only its own ring and meridian lines
    // meet.
    for (const bool computed : {true, false}) {
        Scene s;
        s.results.PMM = coneSurface();
        s.results.PMM.PMM_OK.assign(6, std::vector<char>(11, 1));
        s.results.PMM.PMM_OK[1][2] = computed ? 1 : 0;
        const QImage image = render(Picture::Surface, s, QSize(614, 517));
        const PmmPixel node = projectPmmNodes(s.results.PMM.PMM_NODES, s.view, 614, 517)[14];
        QCOMPARE(pmmNodeOk(s.results.PMM, 14), computed);
        QCOMPARE(image.pixelColor(node.DX, node.DY) == kWhite, !computed);
    }
    // Before any run: the blank picture.
    Scene none;
    const QImage blank = render(Picture::Surface, none, QSize(614, 517));
    QCOMPARE(count(blank, blank.rect(), kBlue) + count(blank, blank.rect(), kRed), 0);
}

void PicturesTest::surfaceOfManyLevelsIsDrawnAsEveryLine()
{
    // A surface of 2000 levels, rings a fraction of a pixel apart, one node
    // not computed: drawn as the window draws it, and line by line (a frame
    // whose lines are not the rings and meridians of the levels, so each is
    // drawn as given). The window's picture draws nothing the other does not
    // (within a pixel) and leaves out rings only where others stand within
    // three pixels.
    const int n = 2000, points = 2 * n + 2;
    PmmSurface s;
    s.PMM_P.assign(6, std::vector<double>(points + 1, 0));
    s.PMM_MX = s.PMM_MY = s.PMM_P;
    s.PMM_OK.assign(6, std::vector<char>(points + 1, 1));
    for (int c = 0; c < 6; ++c)
        for (int L = 0; L <= n; ++L) {
            const double t = static_cast<double>(L) / n, r = 1000 * std::sin(M_PI * t) + 50 * std::sin(40 * t);
            for (int side = 0; side < 2; ++side) {
                const int j = side == 0 ? L + 1 : 2 * n + 2 - L;
                s.PMM_P[c][j] = -2000 + 8000 * t;
                s.PMM_MX[c][j] = (side == 0 ? 1 : -1) * r * std::sin(pmmCurveAngle(c) * M_PI / 180);
                s.PMM_MY[c][j] = (side == 0 ? 1 : -1) * r * std::cos(pmmCurveAngle(c) * M_PI / 180);
            }
        }
    s.PMM_OK[2][n / 2] = 0;
    const QSize size(614, 517);
    const PaintContext c{QRect(QPoint(), size), 1};
    PmmView view = pmmStartView();
    pmmDraw(s, view, 1, 1, 1, size.width(), size.height(), pmmMargins(c, nullptr));
    PmmSurface every = s;
    every.PMM_LINES.push_back(TFRAME{1, 1, FRAME_RING});
    auto draw = [&](const PmmSurface& surface) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        drawPmmSurface(p, c, surface, view);
        return image;
    };
    const QImage fast = draw(s), slow = draw(every);
    // Ink within r pixels of (x, y).
    auto inkNear = [](const QImage& image, int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (fast.pixel(x, y) == slow.pixel(x, y))
                continue;
            if (fast.pixel(x, y) != qRgb(255, 255, 255))
                QVERIFY2(inkNear(slow, x, y, 1), qPrintable(QString("%1,%2").arg(x).arg(y)));
            if (slow.pixel(x, y) != qRgb(255, 255, 255))
                QVERIFY2(inkNear(fast, x, y, 3), qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    // Rings were left out: the surface is not drawn solid.
    const int drawn = count(fast, fast.rect(), kBlue), all = count(slow, slow.rect(), kBlue);
    QVERIFY2(drawn < all * 3 / 4, qPrintable(QString("%1 of %2").arg(drawn).arg(all)));
}

void PicturesTest::renderForLooking()
{
    // Written for a person to look at: each picture at the design size and
    // enlarged, on a high-DPI image too, with markers, points left out, the
    // surface before and after turning it.
    QDir().mkpath(VELT_PICTURE_DIR);
    auto save = [](const QImage& image, const QString& name) {
        QVERIFY(image.save(QString(VELT_PICTURE_DIR) + "/" + name + ".png"));
    };
    const char* names[] = {"pm", "mm", "mphi", "section", "surface"};
    for (int p = 0; p < 5; ++p) {
        const QSize design = p == 4 ? QSize(614, 517) : QSize(534, 439);
        Scene s = real_;
        save(render(static_cast<Picture>(p), s, design), QString(names[p]) + "_design");
        save(render(static_cast<Picture>(p), s, design * 2), QString(names[p]) + "_enlarged");
        save(render(static_cast<Picture>(p), s, design, 1, {}, {}, 2), QString(names[p]) + "_hidpi");
    }
    // The surface as the window shows it after a check, first view and turned
    // by dragging (each move kept in view, as the window does), then enlarged.
    Scene turned = real_;
    const QSize size(614, 517);
    const PmmMargins margins = pmmMargins(PaintContext{QRect(QPoint(), size), 1}, &turned.model);
    turned.view = pmmStartView();
    pmmDraw(turned.results.PMM, turned.view, 1, 1, 1, size.width(), size.height(), margins);
    const QPoint drags[] = {{0, 0}, {614 / 6, 517 / 4}, {-614 / 3, 0}, {0, -517 / 2}, {614 / 2, 517 / 3}};
    for (std::size_t i = 0; i < std::size(drags); ++i) {
        pmmMouseDown(turned.view, PmmButton::Left, 300, 300);
        pmmMouseUp(turned.view, 300 + drags[i].x(), 300 + drags[i].y(), size.width(), size.height());
        pmmKeepInView(turned.results.PMM, turned.view, size.width(), size.height(), margins);
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        drawPmmSurface(p, PaintContext{image.rect(), 1}, turned.results.PMM, turned.view, &turned.model);
        p.end();
        save(image, QString("surface_turn%1").arg(i));
    }
    QImage enlarged(size * 2, QImage::Format_RGB32);
    QPainter q(&enlarged);
    PmmView view = turned.view;
    scalePmmView(view, size.width(), size.height(), enlarged.width(), enlarged.height());
    drawPmmSurface(q, PaintContext{enlarged.rect(), 1}, turned.results.PMM, view, &turned.model);
    q.end();
    save(enlarged, "surface_turned_enlarged");
    // A printed figure's P-M and Myy-Mzz plots: 5150 × 3720 device pixels of a
    // 1200-dpi page with k = 7, shown at a quarter of the size.
    for (const Picture what : {Picture::Pm, Picture::Mm}) {
        QImage page(5150, 3720, QImage::Format_RGB32);
        page.setDotsPerMeterX(47244);
        page.setDotsPerMeterY(47244);
        QPainter p(&page);
        paint(what, p, PaintContext{page.rect(), 7}, real_);
        p.end();
        save(page.scaled(page.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
             what == Picture::Pm ? "pm_page" : "mm_page");
    }
    Scene gap;
    Points withFailed = kPmDiamond;
    withFailed.insert(withFailed.begin() + 1, {1e6, 1e7});
    gap.results = pmCurve(withFailed, {1, 1, 0, 1, 1, 1, 1});
    save(render(Picture::Pm, gap, QSize(534, 439)), "pm_points_not_computed");
    Scene flat;
    flat.results = mmContour({{0, 0}}, {0});
    save(render(Picture::Mm, flat, QSize(534, 439)), "mm_no_contour");
    save(render(Picture::Pm, flat, QSize(534, 439)), "pm_never_run");
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
