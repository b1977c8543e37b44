// The section picture: layers, colours, switches, the rubber band, and
// pictures of the windows for a person to look at.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>

#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "model/view_transform.h"
#include "ui/pictures.h"
#include "ui/section_painter.h"
#include "ui/splash_window.h"
#include "ui/tool_dialog.h"
#include "ui_fixture.h"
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
    recomputeGeometry(m, 1000, 800);
    return m;
}

QImage paint(const SectionModel& m, int W = 1000, int H = 800)
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    DRAW_STRU(p, m, W, H);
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

// A composite column for the pictures: concrete, an I-section, a layout
// line and sixteen bars.
SectionModel compositeColumn(int W, int H)
{
    SectionModel m = FormCreate();
    m.CONC_POLY = polygon({{0, 0}, {700, 0}, {700, 700}, {0, 700}});
    m.STEEL_POLY.append(polygon({{200, 180}, {500, 180}, {500, 210}, {365, 210}, {365, 490}, {500, 490},
                                 {500, 520}, {200, 520}, {200, 490}, {335, 490}, {335, 210}, {200, 210}}));
    m.REBAR_POLY = polygon({{70, 70}, {630, 70}, {630, 630}, {70, 630}});
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (i == 0 || j == 0 || i == 4 || j == 4)
                ADD_SINGLE_REBAR(m, 70 + 140 * i, 70 + 140 * j, i == j || i + j == 4 ? 32 : 25);
    recomputeGeometry(m, W, H);
    return m;
}

}  // namespace

class SectionViewTest : public QObject {
    Q_OBJECT

private slots:
    void emptyModelShowsTitleAndCentreCross();
    void barsLabelsAndSelectionMarks();
    void outlineSwitch();
    void fibersUnderBarsAndCentres();
    void rubberBandInvertsWhatItCrosses();
    void wheelZoomsAboutTheCentre();
    void mouseReadout();
    void renderPictures();
};

void SectionViewTest::emptyModelShowsTitleAndCentreCross()
{
    SectionModel m = FormCreate();
    m.VIEW_SCALE = 1;
    const QImage image = paint(m);
    QCOMPARE(at(image, 505, 400), kRed);
    QCOMPARE(at(image, 500, 392), kRed);
    QCOMPARE(at(image, 512, 400), QColor(Qt::white));
    // The title's ink lies in the top-left corner, nothing else is drawn.
    for (int y = 0; y < 800; y += 3)
        for (int x = 0; x < 1000; x += 3) {
            const bool title = x < 300 && y >= 35 && y < 110;
            const bool cross = std::abs(x - 500) <= 10 && std::abs(y - 400) <= 10;
            if (!title && !cross)
                QCOMPARE(at(image, x, y), QColor(Qt::white));
        }
    QVERIFY(anyPixel(image, QRect(10, 35, 100, 25), QColor(Qt::black)));

    // "Section Center" switches the cross off.
    m.DISPLAY_FLAGS[6] = false;
    QVERIFY(!anyPixel(paint(m), QRect(490, 390, 21, 21), kRed));
}

void SectionViewTest::barsLabelsAndSelectionMarks()
{
    SectionModel m = rectangleAt08();
    QCOMPARE(m.VIEW_SCALE, 0.8);
    ADD_SINGLE_REBAR(m, 1100, 600, 25);  // (580, 320), radius 10
    ADD_SINGLE_REBAR(m, 900, 400, 2);    // (420, 480), radius 1
    m.SEL.append(2);
    QImage image = paint(m);
    QCOMPARE(at(image, 580, 320), kMagenta);
    QCOMPARE(at(image, 588, 320), kMagenta);
    QCOMPARE(at(image, 580, 313), kMagenta);
    QCOMPARE(at(image, 580, 335), QColor(Qt::white));
    // The diameter label sits on a yellow patch from (590, 330).
    QVERIFY(anyPixel(image, QRect(590, 330, 6, 6), kYellow));
    QVERIFY(!anyPixel(image, QRect(575, 325, 14, 4), kYellow));
    // A selected bar gets a radius-4 blue mark whatever its own size.
    QCOMPARE(at(image, 423, 480), kBlue);
    QCOMPARE(at(image, 420, 477), kBlue);
    QCOMPARE(at(image, 426, 480), QColor(Qt::white));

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
    meshSection(m, "100", {}, 1000, 800);
    QCOMPARE(m.VIEW_SCALE, 0.8);
    m.DISPLAY_FLAGS[4] = false;
    QImage image = paint(m);
    // Concrete fibers fill the outline; the rebar fiber is drawn red over
    // the bar.
    QCOMPARE(at(image, 400, 250), QColor(245, 245, 245));
    QCOMPARE(at(image, 580, 320), kRed);
    m.DISPLAY_FLAGS[4] = true;
    image = paint(m);
    const TFIB& f = m.FIBS[1];
    QCOMPARE(at(image, 500 + int(std::nearbyint(f.X * 0.8)), 400 - int(std::nearbyint(f.Y * 0.8))), kYellow);
    m.DISPLAY_FLAGS[3] = false;
    m.DISPLAY_FLAGS[4] = false;
    image = paint(m);
    QCOMPARE(at(image, 400, 250), QColor(Qt::white));
    QCOMPARE(at(image, 580, 320), kMagenta);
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

    // What must hold in the meshed picture: the outline black along its
    // edges, every meshed bar red at its centre unless it is selected (blue),
    // and nothing beyond the section's outline but the background.
    const SectionModel& m = f.model();
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    const QImage view = paint(m, W, H);
    auto pixel = [&](double x, double y) {
        const ScreenPoint s = worldToScreen(m, x - m.REF_X, y - m.REF_Y, W, H);
        return view.pixelColor(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    for (const TPOS& p : {TPOS{350, 0}, TPOS{700, 350}, TPOS{350, 700}, TPOS{0, 350}})
        QCOMPARE(pixel(p.X, p.Y), QColor(Qt::black));
    for (int b = 1; b <= m.NBAR(); ++b) {
        const bool selected = b <= 5;
        QCOMPARE(pixel(m.BARS[b].X, m.BARS[b].Y), selected ? kBlue : kRed);
    }
    const ScreenPoint corner = worldToScreen(m, 0 - m.REF_X, 700 - m.REF_Y, W, H);
    const ScreenPoint far = worldToScreen(m, 700 - m.REF_X, 0 - m.REF_Y, W, H);
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            const bool section = x >= corner.x - 3 && x <= far.x + 3 && y >= corner.y - 3 && y <= far.y + 3;
            const bool title = x < 300 && y < 110;
            if (!section && !title)
                QCOMPARE(view.pixelColor(x, y), QColor(Qt::white));
        }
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
    for (const char* name : {"TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TForm10", "TForm11", "TForm12"}) {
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
#include "section_view_test.moc"
