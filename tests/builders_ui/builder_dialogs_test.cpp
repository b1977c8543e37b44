// The builder dialogs driven headless: typing into their boxes, clicking
// their buttons, and the sketches and previews rendered to PNG.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "builders/composite_section.h"
#include "builders/steel_section.h"
#include "builders/typical_section.h"
#include "ui/composite_section_dialog.h"
#include "ui/section_sketch.h"
#include "ui/steel_section_dialog.h"
#include "ui/typical_section_dialog.h"

using namespace velt;

namespace {

// Finds a descendant by type and object name. A miss ends the whole run through qFatal, so callers
// can use the result without checking it for null. Renaming a widget in a dialog therefore has to
// be matched here.
template <class T>
T* child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(name);
    if (!w)
        qFatal("no child %s", name);
    return w;
}

QLineEdit* edit(QWidget& d, const char* name) { return child<QLineEdit>(d, name); }
QString caption(QWidget& d, const char* name) { return child<QLabel>(d, name)->text(); }
// isVisibleTo asks whether the widget would be seen if the dialog were open. isVisible would be
// false throughout in the tests that never show their dialog.
bool shown(QWidget& d, const char* name) { return child<QWidget>(d, name)->isVisibleTo(&d); }

void typeInto(QWidget& d, const char* name, const QString& text)
{
    QLineEdit* e = edit(d, name);
    // With the old text selected, the first key replaces it; otherwise the new characters would be
    // added to what is there. Key events go through the box as they do for a user, so the dialog's
    // reactions to typing are tested too.
    e->selectAll();
    QTest::keyClicks(e, text);
}

void click(QWidget& d, const char* name) { QTest::mouseClick(child<QPushButton>(d, name), Qt::LeftButton); }

// Errors go to a list instead of a message box, and the view is 1000 × 800.
template <class Dialog>
void prepare(Dialog& d, QStringList& errors)
{
    // The list is captured by reference, so it must outlive the dialog; the tests declare it
    // first. A modal message box would wait for a click that never comes in a headless run.
    d.setErrorReporter([&errors](const QString& m) { errors << m; });
    // A fixed size makes the view scale after generating a known number.
    d.setViewSizeSource([] { return QSize(1000, 800); });
}

// Visits every pixel, so the tests can ask whether a colour is present at all without knowing
// where it was drawn.
int countPixels(const QImage& image, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// This range includes whatever isSteelBlue accepts. It serves to find dimension lines on the
// sketches, while the narrower isSteelBlue looks for steel in the composite preview.
bool isDimensionBlue(QColor c) { return c.blue() > 110 && c.blue() > c.red() + 60 && c.red() < 110; }
bool isBarRed(QColor c) { return c.red() > 170 && c.green() < 90 && c.blue() < 90; }
bool isSteelBlue(QColor c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; }
bool isOutlineBlack(QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

// The pictures side by side on one sheet, to look at them together.
class ContactSheet {
public:
    void add(const QImage& image) { images_ << image; }
    // Needs at least one picture, because the first one sets the cell size for the whole sheet.
    // Pictures fill the rows from left to right.
    bool save(const QString& path, int columns) const
    {
        const QSize cell = images_.first().size();
        // Rounds up, so a last row that is partly filled still gets its space: with 5 columns, 10
        // pictures need 14/5 = 2 rows and 11 need 15/5 = 3.
        const int rows = (static_cast<int>(images_.size()) + columns - 1) / columns;
        QImage sheet(cell.width() * columns, cell.height() * rows, QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter p(&sheet);
        for (int i = 0; i < images_.size(); ++i)
            p.drawImage((i % columns) * cell.width(), (i / columns) * cell.height(), images_[i]);
        // The painter has to let go of the sheet before it is written to disk.
        p.end();
        return sheet.save(path);
    }

private:
    QList<QImage> images_;
};

// Creates the folder with its parents when needed. An existing folder is no error for mkpath, so
// this can be called for each file.
QString sketchPath(const QString& name)
{
    QDir().mkpath(VELT_SKETCH_DIR);
    return QString(VELT_SKETCH_DIR) + "/" + name;
}

}  // namespace

// Qt Test runs each private slot as a test, and initTestCase once before the others. Each test
// makes its own Workspace and dialogs, so none depends on what another left behind. Every one
// declares the workspace first, because the dialogs work on it by reference and must be destroyed
// before it.
class BuilderDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typicalShapeChangeSetsCaptionsAndDefaults();
    void typicalGenSectionBuildsIntoTheSharedModel();
    void typicalRefusedValueLeavesTheModelAlone();
    void typicalOpeningRestoresTheDimensions();
    void typicalSketchFollowsTheBoxes();
    void steelGenSectionKeepsTheConcrete();
    void compositeTypeChangeShowsItsFieldsAndReadsThem();
    void compositeGenSectionReadsTheFieldsFirst();
    void sketchesAndPreviewsRenderToPng();
    void compositePreviewDrawsEachPartWhereItIs();
    void dialogsKeepTheirSizeAndButtonsWhateverTheShape();
};

// Kept outside the function because the handler must be a plain function pointer, which a lambda
// with captures cannot become.
QtMessageHandler defaultHandler = nullptr;

void BuilderDialogsTest::initTestCase()
{
    // The offscreen platform says this on every dialog shown; nothing else
    // is held back.
    defaultHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& m) {
        if (!m.contains("does not support propagateSizeHints"))
            defaultHandler(type, context, m);
    });
}

void BuilderDialogsTest::typicalShapeChangeSetsCaptionsAndDefaults()
{
    Workspace ws;
    TypicalSectionDialog d(ws);
    d.setShape(9);
    QCOMPARE(caption(d, "KLabel1"), QString("Overall depth(D)"));
    QCOMPARE(caption(d, "KLabel6"), QString("Web thick(t)"));
    QCOMPARE(edit(d, "KEdit1")->text(), QString("2000"));
    QVERIFY(shown(d, "KEdit6"));
    // Shape 9 uses the first six dimension boxes, so the seventh stays hidden.
    QVERIFY(!shown(d, "KEdit7"));
    QVERIFY(!shown(d, "Edit4"));  // no reinforcement group for shapes 3 to 14
    QVERIFY(edit(d, "Edit14")->isEnabled());

    // A typed value must not carry over to another shape: after the change the box shows the new
    // shape's default of 1000, not 1500.
    typeInto(d, "KEdit1", "1500");
    d.setShape(3);
    QCOMPARE(edit(d, "KEdit1")->text(), QString("1000"));
    // A box the new shape does not use is hidden and also reset to 0 with an empty caption, so
    // nothing from shape 9 is left in it.
    QCOMPARE(edit(d, "KEdit5")->text(), QString("0"));
    QVERIFY(!shown(d, "KEdit5"));
    QCOMPARE(caption(d, "KLabel5"), QString());

    d.setShape(2);
    QCOMPARE(caption(d, "KLabel1"), QString("Section Dia D(mm)"));
    QCOMPARE(caption(d, "Label5"), QString("Main Rebar"));
    QCOMPARE(edit(d, "Edit5")->text(), QString("12"));
    // The circular column has a single group of bars, so the first group's boxes show and the
    // other two groups are hidden.
    QVERIFY(shown(d, "Edit4"));
    QVERIFY(!shown(d, "Edit7"));
    QVERIFY(!shown(d, "Edit10"));
    QVERIFY(edit(d, "Edit13")->isEnabled());
    // Edit13 and Edit14 are switched by shape: the circle can use just the first, shape 9 has the
    // second, and shape 1 further down does not have the first.
    QVERIFY(!edit(d, "Edit14")->isEnabled());

    d.setShape(1);
    QCOMPARE(caption(d, "Label5"), QString("Bot Rebar"));
    QCOMPARE(caption(d, "Label6"), QString("Top Rebar"));
    QCOMPARE(caption(d, "Label7"), QString("Side Rebar"));
    QCOMPARE(edit(d, "Edit5")->text(), QString("2"));
    QVERIFY(shown(d, "Edit10"));
    QVERIFY(!edit(d, "Edit13")->isEnabled());
}

void BuilderDialogsTest::typicalGenSectionBuildsIntoTheSharedModel()
{
    Workspace ws;
    // Puts a steel tube into the model first, to see that generating a typical section removes it.
    generateSteelSection(ws.model, readSteelInput(8, {}));
    QStringList errors;
    TypicalSectionDialog d(ws);
    prepare(d, errors);
    // A spy counts from its construction on, so it has to exist before the button is clicked.
    QSignalSpy generated(&d, &TypicalSectionDialog::sectionGenerated);
    d.show();
    d.setShape(0);
    typeInto(d, "KEdit1", "400");
    typeInto(d, "KEdit2", "600");
    click(d, "Button1");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    QCOMPARE(generated.count(), 1);
    // A successful build closes the dialog; the refused one in the next test leaves it open.
    QVERIFY(!d.isVisible());
    QCOMPARE(ws.model.CONC_POLY.NPOINT, 8);
    QCOMPARE(ws.model.ZONE_XMAX, 200.0);
    QCOMPARE(ws.model.NBAR(), 12);
    QCOMPARE(ws.model.NSTEELPOLY(), 0);
    // The 400 × 600 section in the 1000 × 800 view allows 600/400 = 1.5 across and 480/600 = 0.8
    // up, and the smaller one counts.
    QCOMPARE(ws.model.VIEW_SCALE, 0.8);
}

void BuilderDialogsTest::typicalRefusedValueLeavesTheModelAlone()
{
    Workspace ws;
    generateTypicalSection(ws.model, readTypicalInput(8, {}));
    QStringList errors;
    TypicalSectionDialog d(ws);
    prepare(d, errors);
    QSignalSpy generated(&d, &TypicalSectionDialog::sectionGenerated);
    d.show();
    d.setShape(3);
    typeInto(d, "KEdit2", "abc");
    click(d, "Button1");
    // The reporter gets the box's caption followed by the reason, so the user can tell which box
    // is meant.
    QCOMPARE(errors, QStringList{"Flange width(W): 'abc' is not a valid floating point value"});
    // focusWidget gives the child that last took the focus within the dialog, so this does not
    // depend on the window being the active one.
    QCOMPARE(d.focusWidget(), edit(d, "KEdit2"));

    // With W readable again, the second click gets past the parsing and reaches the geometry
    // check, where a web of 1200 does not fit the flange of 1000.
    typeInto(d, "KEdit2", "1000");
    typeInto(d, "KEdit4", "1200");
    click(d, "Button1");
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[1].contains("Web thickness(t) = 1200"), qPrintable(errors[1]));
    QCOMPARE(d.focusWidget(), edit(d, "KEdit4"));

    QCOMPARE(generated.count(), 0);
    QVERIFY(d.isVisible());
    QCOMPARE(ws.model.CONC_POLY.NPOINT, 24);  // still the ellipse
    QCOMPARE(ws.model.NBAR(), 12);
}

void BuilderDialogsTest::typicalOpeningRestoresTheDimensions()
{
    Workspace ws;
    TypicalSectionDialog d(ws);
    d.setShape(3);
    d.show();
    typeInto(d, "KEdit2", "700");
    typeInto(d, "Edit3", "50");
    d.hide();
    // present() is the dialog's own way of opening and, unlike a plain show(), puts the default
    // dimensions back.
    d.present();
    QCOMPARE(edit(d, "KEdit2")->text(), QString("1000"));
    QCOMPARE(edit(d, "Edit3")->text(), QString("50"));  // the other boxes keep their text
}

void BuilderDialogsTest::typicalSketchFollowsTheBoxes()
{
    Workspace ws;
    TypicalSectionDialog d(ws);
    d.setShape(3);
    typeInto(d, "KEdit4", "100");
    // The sketch is rebuilt while typing, without a click: a web of 100 puts corner 3 at 50.
    QCOMPARE(d.sketch()->section().outline.PT[3].X, 50.0);
    QVERIFY(d.sketch()->note().isEmpty());
    typeInto(d, "KEdit4", "x");
    // Text that cannot be read makes the sketch fall back to the default web of 200, so the corner
    // moves to 100, and the note tells the user that this is not his own input.
    QCOMPARE(d.sketch()->section().outline.PT[3].X, 100.0);
    QVERIFY(d.sketch()->note().contains("Default sizes"));
}

void BuilderDialogsTest::steelGenSectionKeepsTheConcrete()
{
    Workspace ws;
    // Gives the model concrete with 8 outline points and 12 bars, which must still be there after
    // the steel is generated.
    generateTypicalSection(ws.model, readTypicalInput(0, {}));
    QStringList errors;
    SteelSectionDialog d(ws);
    prepare(d, errors);
    QSignalSpy generated(&d, &SteelSectionDialog::sectionGenerated);
    d.show();
    d.setShape(3);
    QCOMPARE(caption(d, "KLabel3"), QString("Flange thickness(T)"));
    QCOMPARE(edit(d, "KEdit1")->text(), QString("700"));
    QVERIFY(!shown(d, "KEdit5"));
    QVERIFY(!shown(d, "KEdit7"));
    typeInto(d, "KEdit4", "20");
    click(d, "Button1");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    QCOMPARE(generated.count(), 1);
    QCOMPARE(ws.model.NSTEELPOLY(), 1);
    // The typed web of 20 reached the model: half of it is 10.
    QCOMPARE(ws.model.STEEL_POLY[1].PT[3].X, 10.0);
    QCOMPARE(ws.model.NBAR(), 12);
    QCOMPARE(ws.model.CONC_POLY.NPOINT, 8);

    d.present();
    d.setShape(9);
    // The web thickness is in box 6 here, as on shape 9 of the typical dialog, and the caption has
    // to move with it.
    QCOMPARE(caption(d, "KLabel6"), QString("Web thick(t)"));
    QVERIFY(shown(d, "KEdit6"));
    QVERIFY(!shown(d, "KEdit7"));
}

void BuilderDialogsTest::compositeTypeChangeShowsItsFieldsAndReadsThem()
{
    Workspace ws;
    QStringList errors;
    CompositeSectionDialog d(ws);
    prepare(d, errors);
    // Opened, it previews the first type.
    QCOMPARE(d.preview()->section().bars.size(), std::size_t(20));

    // Boxes a type does not use are either hidden, as those of the steel groups are, or stay in
    // place but disabled, as Edit3 is.
    d.setType(6);
    QVERIFY(!shown(d, "Edit9"));
    QVERIFY(!shown(d, "Edit10"));
    QVERIFY(shown(d, "Edit11"));
    QVERIFY(shown(d, "Edit12"));
    QVERIFY(!shown(d, "Edit13"));  // steel section 2
    QVERIFY(!edit(d, "Edit3")->isEnabled());
    // The working values follow the change of type at once, without "Input Data" being clicked.
    QCOMPARE(d.workingValues().type, 6);
    QCOMPARE(d.preview()->section().steel.NPOINT, 10);

    d.setType(8);
    QVERIFY(shown(d, "Edit9"));
    QVERIFY(shown(d, "Edit11"));
    QVERIFY(!shown(d, "Edit12"));
    d.setType(3);
    QVERIFY(shown(d, "Edit13"));
    QVERIFY(shown(d, "Edit10"));

    // The preview follows the boxes as they are typed into.
    auto previewWidth = [&] {
        const TPOLYSHAPE& outline = d.preview()->section().outline;
        // Starting from 0 is enough because these outlines lie on both sides of the origin, and an
        // empty outline gives a width of 0.
        double x0 = 0, x1 = 0;
        for (int i = 0; i < outline.NPOINT; ++i) {
            x0 = std::min(x0, outline.PT[static_cast<std::size_t>(i)].X);
            x1 = std::max(x1, outline.PT[static_cast<std::size_t>(i)].X);
        }
        return x1 - x0;
    };
    QCOMPARE(previewWidth(), 1000.0);
    typeInto(d, "Edit1", "1200");
    QCOMPARE(d.workingValues().B, 1200.0);
    QCOMPARE(previewWidth(), 1200.0);
    // The note gives the overall size, so it has to follow the typed width too.
    QVERIFY2(d.preview()->note().contains("1200 x 800"), qPrintable(d.preview()->note()));
    QVERIFY(errors.isEmpty());

    // A value that cannot be built is named in place of a picture; the
    // values taken before stay, and "Input Data" reports the box.
    typeInto(d, "Edit2", "abc");
    // Unlike the typical sketch, this preview shows no default section in place of the bad one:
    // the outline is empty and the note gives the reason.
    QCOMPARE(d.preview()->section().outline.NPOINT, 0);
    QCOMPARE(d.preview()->note(), QString("Not shown: Sec Height: 'abc' is not a valid floating point value"));
    // While Edit2 is unreadable, a good value in Edit1 is not taken over either, which is why B is
    // still 1200 below. Typing alone reports no error; that waits for the click.
    typeInto(d, "Edit1", "900");
    QVERIFY(errors.isEmpty());
    click(d, "Button3");
    QCOMPARE(errors, QStringList{"Sec Height: 'abc' is not a valid floating point value"});
    QCOMPARE(d.workingValues().B, 1200.0);
    QCOMPARE(d.focusWidget(), edit(d, "Edit2"));
}

void BuilderDialogsTest::compositeGenSectionReadsTheFieldsFirst()
{
    Workspace ws;
    QStringList errors;
    CompositeSectionDialog d(ws);
    prepare(d, errors);
    QSignalSpy generated(&d, &CompositeSectionDialog::sectionGenerated);
    d.show();
    d.setType(5);
    // "Input Data" is not clicked here, so the width of 1200 reaches the model just because
    // generating reads the boxes itself: the extent becomes 1200/2 = 600.
    typeInto(d, "Edit1", "1200");
    click(d, "Button2");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    QCOMPARE(generated.count(), 1);
    QVERIFY(!d.isVisible());
    QCOMPARE(ws.model.ZONE_XMAX, 600.0);
    QCOMPARE(ws.model.NBAR(), 8);
    QCOMPARE(ws.model.NSTEELPOLY(), 1);
    QCOMPARE(ws.model.STEEL_POLY[1].NPOINT, 12);

    // A steel section that does not fit is refused and nothing changes.
    d.present();
    typeInto(d, "Edit9", "1300");
    click(d, "Button2");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("does not fit"), qPrintable(errors[0]));
    // The count is still that of the first build, so the refused one sent no signal.
    QCOMPARE(generated.count(), 1);
    // Half of the 400 flange built before; a flange of 1300 would have put this corner at 650.
    QCOMPARE(ws.model.STEEL_POLY[1].PT[1].X, 200.0);
}

// Every sketch and preview goes to a PNG to be looked at; the checks here
// are what must hold in any case: letters and dimension lines in their
// colour, bars where the section has bars, steel where it has steel.
void BuilderDialogsTest::sketchesAndPreviewsRenderToPng()
{
    Workspace ws;
    TypicalSectionDialog typical(ws);
    typical.show();
    // Waits until the window is really up, so that its layout is settled before it is drawn into
    // an image.
    QVERIFY(QTest::qWaitForWindowExposed(&typical));
    ContactSheet typicalSheet;
    for (int k = 0; k < TYPICAL_SHAPE_COUNT; ++k) {
        typical.setShape(k);
        const QImage image = typical.sketch()->grab().toImage();
        typicalSheet.add(image);
        // The number is padded to two digits, as in typical_03.png, so the files sort in the order
        // of the shapes.
        QVERIFY(image.save(sketchPath(QString("typical_%1.png").arg(k, 2, 10, QChar('0')))));
        QVERIFY2(countPixels(image, isDimensionBlue) > 100, qPrintable(QString::number(k)));
        QVERIFY(countPixels(image, isBarRed) > 10);
        QVERIFY(countPixels(image, isOutlineBlack) > 100);
    }
    QVERIFY(typicalSheet.save(sketchPath("typical_all.png"), 5));
    typical.setShape(3);
    QVERIFY(typical.grab().save(sketchPath("dialog_typical.png")));
    typical.setShape(0);
    QVERIFY(typical.grab().save(sketchPath("dialog_typical_column.png")));
    typical.setShape(2);
    QVERIFY(typical.grab().save(sketchPath("dialog_typical_circle.png")));

    SteelSectionDialog steel(ws);
    steel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&steel));
    ContactSheet steelSheet;
    for (int k = 0; k < STEEL_SHAPE_COUNT; ++k) {
        steel.setShape(k);
        const QImage image = steel.sketch()->grab().toImage();
        steelSheet.add(image);
        QVERIFY(image.save(sketchPath(QString("steel_%1.png").arg(k, 2, 10, QChar('0')))));
        QVERIFY(countPixels(image, isDimensionBlue) > 100);
        // A steel shape has no bars, so even one red pixel would be wrong.
        QCOMPARE(countPixels(image, isBarRed), 0);
    }
    QVERIFY(steelSheet.save(sketchPath("steel_all.png"), 5));
    QVERIFY(steel.grab().save(sketchPath("dialog_steel.png")));

    CompositeSectionDialog composite(ws);
    composite.show();
    QVERIFY(QTest::qWaitForWindowExposed(&composite));
    ContactSheet compositeSheet;
    for (int k = 0; k < COMPOSITE_TYPE_COUNT; ++k) {
        composite.setType(k);
        const QImage image = composite.preview()->grab().toImage();
        // Halved for the sheet alone; the pixel counts below use the full picture.
        compositeSheet.add(image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY(image.save(sketchPath(QString("composite_%1.png").arg(k, 2, 10, QChar('0')))));
        const GeneratedSection& g = composite.preview()->section();
        // Checked both ways: red must appear when the section has bars and must be absent when it
        // has none. The next line does the same for steel.
        QCOMPARE(countPixels(image, isBarRed) > 0, !g.bars.empty());
        QCOMPARE(countPixels(image, isSteelBlue) > 0, g.steel.NPOINT > 0);
        QVERIFY(countPixels(image, isOutlineBlack) > 100);
    }
    QVERIFY(compositeSheet.save(sketchPath("composite_all.png"), 5));
    composite.setType(3);
    QVERIFY(composite.grab().save(sketchPath("dialog_composite.png")));
}

// The preview fits the section into 70 % of its box, centred: a 200 mm square
// in a 400 × 400 box is drawn at 1.4 px/mm about the box's centre, so its
// edges, its steel and its bars land on known pixels, and nothing is drawn
// outside the fitted square but the frame.
void BuilderDialogsTest::compositePreviewDrawsEachPartWhereItIs()
{
    // Filled in by hand instead of by a builder, so just the drawing is under test. The number of
    // points is set before the points are written.
    GeneratedSection g;
    g.outline.setNPoint(4);
    g.outline.PT[0] = {-100, -100};
    g.outline.PT[1] = {100, -100};
    g.outline.PT[2] = {100, 100};
    g.outline.PT[3] = {-100, 100};
    g.steel.setNPoint(4);
    g.steel.PT[0] = {-50, -20};
    g.steel.PT[1] = {50, -20};
    g.steel.PT[2] = {50, 20};
    g.steel.PT[3] = {-50, 20};
    // The bars stand on one diagonal only, so a picture mirrored in one axis would put red at (70,
    // -70), which is checked below.
    g.bars = {TBAR{70, 70, 25}, TBAR{-70, -70, 25}};
    QImage image(400, 400, QImage::Format_RGB32);
    // Starts grey, so white pixels at the end show that the preview painted its own background.
    image.fill(Qt::gray);
    {
        // The inner block ends the painter's life before any pixel is read.
        QPainter p(&image);
        drawCompositePreview(p, QRectF(0, 0, 400, 400), g);
    }
    // Model (x, y) → pixel (200 + 1.4·x, 200 − 1.4·y).
    auto pixel = [&](double x, double y) { return image.pixelColor(qRound(200 + 1.4 * x), qRound(200 - 1.4 * y)); };
    QVERIFY(isOutlineBlack(pixel(0, 100)));
    QVERIFY(isOutlineBlack(pixel(-100, 0)));
    QVERIFY(isSteelBlue(pixel(0, 20)));
    QVERIFY(isSteelBlue(pixel(50, 0)));
    // The scale is 0.7·400/200 = 1.4, so this bar is centred on pixel (298, 102).
    QVERIFY(isBarRed(pixel(70, 70)));
    QVERIFY(isBarRed(pixel(-70, -70)));
    QVERIFY(!isBarRed(pixel(70, -70)));
    // The fitted square reaches 140 px from the centre, and 144 leaves room for the width of its
    // line. The loop stays 2 px off the border to miss the frame, and looking at every third pixel
    // keeps it short.
    for (int y = 2; y < 398; y += 3)
        for (int x = 2; x < 398; x += 3)
            if (std::abs(x - 200) > 144 || std::abs(y - 200) > 144)
                QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
}

void BuilderDialogsTest::dialogsKeepTheirSizeAndButtonsWhateverTheShape()
{
    Workspace ws;
    TypicalSectionDialog typical(ws);
    SteelSectionDialog steel(ws);
    CompositeSectionDialog composite(ws);
    // The dialogs have no common call for choosing a shape, as one has setType and the others
    // setShape, so each case brings its own function along with the buttons to watch.
    struct Case {
        QDialog* dialog;
        int count;
        std::function<void(int)> choose;
        std::vector<const char*> buttons;
    } cases[] = {
        {&typical, TYPICAL_SHAPE_COUNT, [&](int k) { typical.setShape(k); }, {"Button1", "Button2"}},
        {&steel, STEEL_SHAPE_COUNT, [&](int k) { steel.setShape(k); }, {"Button1", "Button2"}},
        {&composite,
         static_cast<int>(compositeTypes().size()),
         [&](int k) { composite.setType(k); },
         {"Button1", "Button2", "Button3"}},
    };
    for (Case& c : cases) {
        c.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
        auto geometry = [&] {
            // Layout changes wait in the event queue. Without handling them first, the old
            // positions would be read and a button that moves would go unnoticed.
            QApplication::processEvents();
            // The dialog's size goes first, its position left out, followed by the place of each
            // button, so one comparison covers them all.
            QList<QRect> g{QRect(QPoint(), c.dialog->size())};
            for (const char* name : c.buttons)
                g << child<QPushButton>(*c.dialog, name)->geometry();
            return g;
        };
        const QList<QRect> first = geometry();
        // Every shape there and back, in an order that grows and shrinks
        // the shown part.
        for (int k : {c.count - 1, 1, 2, 0, c.count / 2, 0}) {
            // With a count of 10 the order is 9, 1, 2, 0, 5, 0. Each step is compared with the
            // geometry at opening rather than with the step before, so small shifts cannot add up
            // unseen.
            c.choose(k);
            QCOMPARE(geometry(), first);
            if (k == c.count - 1)
                QVERIFY(c.dialog->grab().save(sketchPath(c.dialog->objectName() + "_last_shape.png")));
        }
        QVERIFY(c.dialog->grab().save(sketchPath(c.dialog->objectName() + "_first_shape.png")));
        c.dialog->hide();
    }
}

QTEST_MAIN(BuilderDialogsTest)
#include "builder_dialogs_test.moc"
