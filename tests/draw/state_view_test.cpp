// The picture of a section state: colour scales that keep their order in
// grey and their sign for colour-blind readers, fibers that tile the section
// without gaps and are found under the pointer as drawn, the neutral axis on
// its pixels, pictures of states without one, and the same picture on a PDF
// page. The pictures are written as PNG (also in grey) to be looked at.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "analysis/load_check.h"
#include "analysis/section_state.h"
#include "common/sections.h"
#include "common/text_recorder.h"
#include "draw/curve_plots.h"
#include "draw/section_state_view.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/number_text.h"

using namespace velt;

namespace {

using test::meshedFixture;

// The state of the rectangular column bent about X with the neutral axis at
// Y = 100 mm (the top third compressed, the bottom bars yielded in tension).
SectionState bentColumn(const SectionModel& m)
{
    const double kappa = 2e-5;
    return sectionState(m, AnalysisResults{}, {StateOrigin::Plane, 0, vec3(-100 * kappa, 0, kappa)});
}

void save(const QImage& image, const QString& name)
{
    const QString dir = QStringLiteral(VELT_PICTURE_DIR);
    QDir().mkpath(dir);
    image.save(dir + "/" + name + ".png");
    image.convertToFormat(QImage::Format_Grayscale8).save(dir + "/" + name + "_grey.png");
}

QImage render(const SectionModel& m, const SectionState& s, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    drawSectionState(p, PaintContext{QRect(QPoint(0, 0), size), 1}, m, s);
    return image;
}

}  // namespace

class StateViewTest : public QObject {
    Q_OBJECT
private slots:
    void scalesKeepTheirOrderInGreyAndTheirSignInHue();
    void fibersTileTheSectionAndAreFoundWhereDrawn();
    void pictureShowsTheAxisTheCompressedSideAndTheFigures();
    void eachMarkedPointCarriesItsOwnStrain();
    void aStateThatIsNoneIsShownAsNone();
    void thePictureGoesOnAPdfPage();
    void curvePointsAreFoundUnderThePointer();
    void batchCommandWritesThePictureAndThePage();
};

void StateViewTest::scalesKeepTheirOrderInGreyAndTheirSignInHue()
{
    // Lightness falls with the stress's size on each side, so the order
    // reads in grey; tension keeps more blue than red and compression more
    // red than blue, which red-green colour blindness leaves apart.
    int lastConcrete = 256, lastTension = 256, lastCompression = 256;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        const int c = qGray(concreteStressColour(t).rgb());
        QVERIFY2(c < lastConcrete || i == 0, qPrintable(QString("concrete at %1").arg(t)));
        lastConcrete = c;
        const QColor tension = steelStressColour(-t), compression = steelStressColour(t);
        const int gt = qGray(tension.rgb()), gc = qGray(compression.rgb());
        QVERIFY(gt < lastTension || i == 0);
        QVERIFY(gc < lastCompression || i == 0);
        lastTension = gt;
        lastCompression = gc;
        if (i > 0) {
            QVERIFY(tension.blue() > tension.red());
            QVERIFY(compression.red() > compression.blue());
        }
    }
    // The ends are dark enough to stand out from the unstressed fill in grey.
    QVERIFY(qGray(concreteStressColour(1).rgb()) < 90);
    QVERIFY(qGray(steelStressColour(-1).rgb()) < 90);
    QVERIFY(qGray(steelStressColour(1).rgb()) < 90);
    QVERIFY(qGray(steelStressColour(0).rgb()) > 230);
    // Values beyond the scale are held at its ends.
    QCOMPARE(concreteStressColour(3), concreteStressColour(1));
    QCOMPARE(steelStressColour(-7), steelStressColour(-1));
}

void StateViewTest::fibersTileTheSectionAndAreFoundWhereDrawn()
{
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "25");
    const SectionState s = bentColumn(m);
    QVERIFY(s.valid);
    for (const double ratio : {1.0, 2.0}) {
        const StateLayout l = stateLayout(PaintContext{QRect(0, 0, 700, 520), 1}, m);
        const FiberImage f = paintFibers(l, m, s, ratio);
        // The 400 × 600 rectangle covers its area in device pixels, no more
        // and no less: neighbouring triangles neither overlap nor leave seams.
        const double pixelsPerMm = l.scale * ratio;
        long covered = 0;
        for (const int id : f.fiber)
            covered += id != 0 ? 1 : 0;
        const double expected = 240000 * pixelsPerMm * pixelsPerMm;
        QVERIFY2(std::fabs(covered - expected) < 2 * (400 + 600) * pixelsPerMm,
                 qPrintable(QString("%1 pixels for %2").arg(covered).arg(expected)));
        // Every pixel well inside the rectangle belongs to a fiber whose
        // triangle holds it, and carries that fiber's fill or hatch.
        const QPointF lo = l.toPixel(-200, -300), hi = l.toPixel(200, 300);
        int checked = 0;
        for (double y = hi.y() + 2; y < lo.y() - 2; y += 3.7) {
            for (double x = lo.x() + 2; x < hi.x() - 2; x += 3.3) {
                const int id = f.fiberAt(QPointF(x, y));
                QVERIFY2(id != 0, qPrintable(QString("no fiber at %1, %2").arg(x).arg(y)));
                const TFIB& fib = m.FIBS[id];
                QVERIFY(fib.TY == FIB_CONCRETE);
                const QPointF at = l.toSection(QPointF(x, y));
                // Within a device pixel of the triangle.
                const double tol = 1.5 / pixelsPerMm;
                const double minX = std::min({fib.POS[0].X, fib.POS[1].X, fib.POS[2].X}) - tol;
                const double maxX = std::max({fib.POS[0].X, fib.POS[1].X, fib.POS[2].X}) + tol;
                const double minY = std::min({fib.POS[0].Y, fib.POS[1].Y, fib.POS[2].Y}) - tol;
                const double maxY = std::max({fib.POS[0].Y, fib.POS[1].Y, fib.POS[2].Y}) + tol;
                QVERIFY(at.x() >= minX && at.x() <= maxX && at.y() >= minY && at.y() <= maxY);
                const QRgb pixel = f.image.pixel(static_cast<int>((x - l.plot.left()) * ratio),
                                                 static_cast<int>((y - l.plot.top()) * ratio));
                const QColor fill = concreteStressColour(s.STRESS[static_cast<std::size_t>(id)] / fib.FC);
                // The fill to a unit of a channel (the scale is sampled), or
                // on the tension side its darker hatch.
                const bool isFill = std::abs(qRed(pixel) - fill.red()) <= 1 &&
                                    std::abs(qGreen(pixel) - fill.green()) <= 1 &&
                                    std::abs(qBlue(pixel) - fill.blue()) <= 1;
                if (s.EPS[static_cast<std::size_t>(id)] >= 0)
                    QVERIFY(isFill);
                else
                    QVERIFY(isFill || qGray(pixel) < qGray(fill.rgb()) - 30);
                ++checked;
            }
        }
        QVERIFY(checked > 1000);
        // A bar is found under the pointer before the concrete it lies on.
        const int bar = m.NFIB();
        QCOMPARE(fiberUnder(l, m, f, l.toPixel(m.FIBS[bar].X, m.FIBS[bar].Y)), bar);
        QCOMPARE(fiberUnder(l, m, f, l.toPixel(0, 500)), 0);
    }
}

void StateViewTest::pictureShowsTheAxisTheCompressedSideAndTheFigures()
{
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "25");
    const SectionState s = bentColumn(m);
    const QSize size(700, 520);
    const QImage image = render(m, s, size);
    save(image, "state_bent_column");
    // Nothing outside the rectangle, nothing left unpainted inside it.
    QVERIFY(!image.allGray() && image.pixelColor(3, 3) != QColor(Qt::magenta));
    const StateLayout l = stateLayout(PaintContext{QRect(QPoint(0, 0), size), 1}, m);
    // The neutral axis: dark dashes along Y = 100 across the section.
    const int row = static_cast<int>(std::lround(l.toPixel(0, 100).y()));
    const int left = static_cast<int>(l.toPixel(-200, 0).x()), right = static_cast<int>(l.toPixel(200, 0).x());
    int dark = 0;
    for (int x = left + 2; x < right - 2; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(image.pixel(x, row + dy)) < 60) {
                ++dark;
                break;
            }
    QVERIFY2(dark > (right - left) / 2, qPrintable(QString("%1 of %2").arg(dark).arg(right - left)));
    // The compressed top in orange-brown, the tension bottom unstressed grey
    // with its hatch; the bottom bars yielded in tension, filled dark blue.
    const QColor top = image.pixelColor(l.toPixel(-120, 280).toPoint());
    QVERIFY(top.red() > top.blue() + 60);
    const QColor bottom = image.pixelColor(l.toPixel(-120, -150).toPoint());
    QVERIFY(qGray(bottom.rgb()) > 120 && std::abs(bottom.red() - bottom.blue()) < 20);
    // (The most stretched one carries the marker of its strain.)
    int bottomBar = 0;
    for (int i = 1; i <= m.NFIB(); ++i)
        if (m.FIBS[i].TY == FIB_REBAR && m.FIBS[i].Y < 0 && i != s.rebarMin.fiber)
            bottomBar = i;
    QVERIFY(bottomBar != 0 && fiberYielded(m.FIBS[bottomBar], s.EPS[static_cast<std::size_t>(bottomBar)]));
    const QColor bar = image.pixelColor(l.toPixel(m.FIBS[bottomBar].X, m.FIBS[bottomBar].Y).toPoint());
    QVERIFY(bar.blue() > bar.red() + 40);

    // A composite section: steel colours in both senses.
    const SectionModel composite = meshedFixture("surface_encased_i_off_centre.sec", "30");
    const SectionState cs =
        sectionState(composite, AnalysisResults{}, {StateOrigin::Plane, 0, planeFromCurvatures(0.0005, 0.005, 0.008)});
    save(render(composite, cs, size), "state_composite");
    save(render(composite, cs, QSize(1400, 1040)), "state_composite_large");
}

void StateViewTest::eachMarkedPointCarriesItsOwnStrain()
{
    // The bent column: the most compressed corner, the most stretched corner
    // and, near it, the most stretched bar are marked; each label gives the
    // strain the text gives for that point, and no label covers another.
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "25");
    const SectionState s = bentColumn(m);
    QVERIFY(s.controlMin.eps < s.rebarMin.eps && s.rebarMin.eps < 0);
    test::TextRecorder device(QSize(700, 520), 96);
    QPainter p(&device);
    drawSectionState(p, PaintContext{QRect(0, 0, 700, 520), 1}, m, s);
    p.end();
    auto labelled = [&](const QString& text) {
        return std::count_if(device.texts.begin(), device.texts.end(),
                             [&](const test::TextRecorder::Text& t) { return t.text == text; });
    };
    const QString eps = QString::fromUtf8("\u03b5 ");
    auto number = [](double v) { return QString::fromStdString(Format("%0.6F", {v})); };
    QCOMPARE(labelled(eps + number(s.controlMax.eps)), 1);
    QCOMPARE(labelled(eps + number(s.controlMin.eps)), 1);
    QCOMPARE(labelled("bar " + eps + number(s.rebarMin.eps)), 1);
    // The text gives the same numbers for the same points.
    QString text;
    for (const std::string& line : stateSummary(m, s))
        text += QString::fromStdString(line) + "\n";
    QVERIFY(
        text.contains(QRegularExpression("largest strain +" + QRegularExpression::escape(number(s.controlMax.eps)))));
    QVERIFY(
        text.contains(QRegularExpression("smallest strain +" + QRegularExpression::escape(number(s.controlMin.eps)))));
    QVERIFY(text.contains(QRegularExpression("rebar, tension +" + QRegularExpression::escape(number(s.rebarMin.eps)))));
    // The strain labels cover neither each other nor any other text.
    for (std::size_t i = 0; i < device.texts.size(); ++i) {
        const QString& a = device.texts[i].text;
        if (!a.startsWith(eps) && !a.startsWith("bar " + eps))
            continue;
        for (std::size_t j = 0; j < device.texts.size(); ++j)
            QVERIFY2(j == i || !device.texts[i].box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(device.texts[j].box),
                     qPrintable(a + " / " + device.texts[j].text));
    }
}

void StateViewTest::aStateThatIsNoneIsShownAsNone()
{
    SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    AnalysisResults r;
    r.CRIT_SOURCE = m.MESH_SOURCE;
    CheckResult failed;
    failed.planes.assign(4, Vec3{});
    failed.failures = {{1, "no limit state"}, {2, "no limit state"}, {3, "no limit state"}};
    keepCheckStates(r, m, failed, CheckMinimums{});
    const SectionState s = sectionState(m, r, {StateOrigin::Combination, 2});
    QVERIFY(!s.valid);
    const QImage image = render(m, s, QSize(700, 520));
    save(image, "state_none");
    // The fibers in the greys of no state only, and the reason in red.
    const StateLayout l = stateLayout(PaintContext{QRect(0, 0, 700, 520), 1}, m);
    const FiberImage f = paintFibers(l, m, s, 1);
    for (int y = 0; y < f.image.height(); y += 5)
        for (int x = 0; x < f.image.width(); x += 5)
            if (f.fiber[static_cast<std::size_t>(y * f.image.width() + x)] != 0)
                QVERIFY(QColor(f.image.pixel(x, y)) == QColor(232, 232, 232));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(176, 0, 0) ? 1 : 0;
    QVERIFY(red > 100);
}

void StateViewTest::thePictureGoesOnAPdfPage()
{
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    const SectionState s = bentColumn(m);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(96);
        QPainter p(&writer);
        drawSectionState(p, PaintContext{QRect(0, 0, 700, 520), 1}, m, s);
    }
    QVERIFY(pdf.data().startsWith("%PDF"));
    QVERIFY(pdf.data().size() > 10000);
}

void StateViewTest::curvePointsAreFoundUnderThePointer()
{
    // A P-M plot of 544 × 520 with margins of 80 spans −1500 … 1500 kNm in
    // 384 pixels and −3000 … 6000 kN in 360: point 2 (1234 kNm, 1000 kN) at
    // (80 + 2734·0.128, 440 − 4000·0.04) = (430, 280), point 3 (0, 5678) at
    // (272, 93).
    AnalysisResults r;
    r.PM_M = {0, 0, 1234, 0, -800};
    r.PM_P = {0, -2345, 1000, 5678, 1000};
    const PaintContext c{QRect(0, 0, 544, 520), 1};
    QCOMPARE(curvePointAt(CurvePlot::Pm, c, r, QPoint(431, 282), 6), 2);
    QCOMPARE(curvePointAt(CurvePlot::Pm, c, r, QPoint(270, 95), 6), 3);
    QCOMPARE(curvePointAt(CurvePlot::Pm, c, r, QPoint(350, 200), 6), -1);
    // Drawn at an offset, the points move with the picture.
    QCOMPARE(curvePointAt(CurvePlot::Pm, PaintContext{QRect(100, 50, 544, 520), 1}, r, QPoint(531, 332), 6), 2);
    // A point that is not a result is not offered.
    r.PM_OK = {1, 1, 0, 1, 1};
    QCOMPARE(curvePointAt(CurvePlot::Pm, c, r, QPoint(430, 280), 6), -1);
}

void StateViewTest::batchCommandWritesThePictureAndThePage()
{
    QTemporaryDir dir;
    const QString file = QStringLiteral(VELT_TEST_DATA_DIR "/analysis_rect_column.sec");
    auto run = [&](const QString& out, QStringList extra) {
        QProcess p;
        p.start(VELT_CLI_PATH, QStringList{"state", file, "--comb", "critical", "-o", out} + extra);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QVERIFY(run(dir.filePath("state.png"), {"--width", "640", "--height", "480"}));
    const QImage png(dir.filePath("state.png"));
    QCOMPARE(png.size(), QSize(640, 480));
    QVERIFY(!png.allGray());
    QVERIFY(run(dir.filePath("state.pdf"), {}));
    QFile pdf(dir.filePath("state.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
}

QTEST_MAIN(StateViewTest)
#include "state_view_test.moc"
