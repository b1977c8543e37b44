#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/edit_modes.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "model/rebar_edit.h"
#include "model/view_transform.h"
#include "ui/about_dialog.h"
#include "ui/add_along_line_dialog.h"
#include "ui/assign_diameter_dialog.h"
#include "ui/composite_section_dialog.h"
#include "ui/display_setting_dialog.h"
#include "ui/general_setting_dialog.h"
#include "ui/material_dialog.h"
#include "ui/steel_section_dialog.h"
#include "ui/typical_section_dialog.h"
#include "ui/move_rebars_dialog.h"
#include "ui/panel_status_bar.h"
#include "ui/printer_setting_dialog.h"
#include "ui/section_view.h"

namespace velt {

namespace {

const char* const kSecFilter = "SectionModel (*.sec)";
const char* const kNotYet = " (not available in this version)";

// Status bar panels that show counts.
enum CountPanel { PANEL_MODE = 1, PANEL_NFIB = 3, PANEL_NPOINT = 5, PANEL_NBAR = 7, PANEL_NSEL = 9, PANEL_NSTEEL = 11 };

QString number(int n) { return QString::fromStdString(Format("%D", {n})); }

// A disabled command says in its tool tip that it is not there yet; the note
// goes away by itself when the command is enabled.
void keepToolTip(QAction* action)
{
    const QString base = action->toolTip();
    QObject::connect(action, &QAction::changed, action, [action, base] {
        const QString wanted = action->isEnabled() ? base : base + kNotYet;
        if (action->toolTip() != wanted)
            action->setToolTip(wanted);
    });
    emit action->changed();
}

// Restores the normal cursor however a command ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

MainWindow::MainWindow(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), workspace_(workspace), prompter_(std::make_unique<DialogPrompter>()),
      printer_(QPrinter::HighResolution)
{
    setObjectName("TForm1");
    setWindowTitle("VELT Section v1.0 (2021-11-24)");

    view_ = new SectionView(workspace_.model, this);
    createActions();
    createMenu();
    createToolBar();

    statusBar1_ = new PanelStatusBar("StatusBar1", {{"Operation", 100},
                                                    {"", 150},
                                                    {"Num of Fibers", 100},
                                                    {"", 50},
                                                    {"Points of Poly", 100},
                                                    {"", 50},
                                                    {"Num of Rebars", 100},
                                                    {"", 50},
                                                    {"Select Bars", 100},
                                                    {"", 50},
                                                    {"SteelSec", 80},
                                                    {"", 50}});
    statusBar2_ = new PanelStatusBar("StatusBar2", {{"Mouse Point", 100}, {"", 200}, {"Timer", 50}, {"", 50}});

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(view_, 1);
    row->addWidget(createSidePanel());
    column->addLayout(row, 1);
    column->addWidget(statusBar2_);
    column->addWidget(statusBar1_);
    setCentralWidget(central);

    connect(view_, &SectionView::painted, this, &MainWindow::updateCounts);
    connect(view_, &SectionView::redrawRequested, this, &MainWindow::DRAW_STRU);
    connect(view_, &SectionView::modeChanged, this, &MainWindow::updateModeText);
    connect(view_, &SectionView::mouseReadout, this,
            [this](const QString& text) { statusBar2_->setPanelText(1, text); });
    connect(view_, &SectionView::selectionLimitReached, this, [this] {
        statusBar2_->setPanelText(3, QString("The selection is full: at most %1 rebars can be selected.").arg(MAX_SEL));
    });

    resize(1139, 777);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    tracker_.markSaved(workspace_.model);
    updateCounts();
    refreshAreaFields();
    createDialogs();
}

MainWindow::~MainWindow() = default;

int MainWindow::viewWidth() const { return view_->width(); }

int MainWindow::viewHeight() const { return view_->height(); }

// ---------------------------------------------------------------- actions

QAction* MainWindow::makeAction(const QString& menuText, const QString& panelCaption, CommandIcon icon,
                                void (MainWindow::*slot)())
{
    auto* action = new QAction(commandIcon(icon), menuText, this);
    action->setIconText(panelCaption.isEmpty() ? menuText : panelCaption);
    action->setToolTip(panelCaption.isEmpty() ? menuText : panelCaption);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    else
        action->setEnabled(false);
    keepToolTip(action);
    return action;
}

void MainWindow::createActions()
{
    Actions& a = actions;
    using I = CommandIcon;
    a.newSection = makeAction("New Section", "", I::New, &MainWindow::newSection);
    a.openSection = makeAction("Open Section", "", I::Open, &MainWindow::openSection);
    a.saveSection = new QAction(commandIcon(I::Save), "Save Section", this);
    a.saveSection->setToolTip("Save Section");
    connect(a.saveSection, &QAction::triggered, this, [this] { saveSection(); });
    a.close = new QAction("Close", this);
    connect(a.close, &QAction::triggered, this, &QWidget::close);

    a.materialSetting = makeAction("Material Setting", "", I::Material, nullptr);
    a.displaySetting = makeAction("Display Setting", "", I::Display, nullptr);
    a.generalSetting = makeAction("General Setting", "", I::GeneralSetting, nullptr);
    a.printerSetting = makeAction("Printer Setting", "", I::Printer, nullptr);

    a.buildTypicalSection = makeAction("Build Typical Section", "Build Typical Section", I::BuildTypical, nullptr);
    a.buildSteelSection = makeAction("Build Steel Section", "Build Steel Section", I::BuildSteel, nullptr);
    a.buildCompositeSection = makeAction("Build Composite Section", "", I::BuildComposite, nullptr);
    a.meshSection = makeAction("Mesh Section", "Fiber Section Mesh", I::Mesh, &MainWindow::meshSection);
    a.deleteAllSection =
        makeAction("Delete All Section", "Delete All Section", I::DeleteSection, &MainWindow::deleteAllSection);
    a.deleteAllMesh = makeAction("Delete All Mesh", "Delete All Mesh", I::DeleteMesh, &MainWindow::deleteAllMesh);
    a.deleteSteelSection =
        makeAction("Delete Steel Section", "Delete Steel Section", I::DeleteSteel, &MainWindow::deleteSteelSection);

    a.selectRebars = makeAction("Select Rebar Fibers", "Select the Rebars", I::SelectRebars, &MainWindow::selectRebars);
    a.selectRebars->setShortcut(QKeySequence("Ctrl+S"));
    a.assignRebarProperties = makeAction("Assign Rebar Properties", "Assign Rebar Properties", I::AssignRebar,
                                         &MainWindow::assignRebarProperties);
    a.assignRebarProperties->setShortcut(QKeySequence("Ctrl+B"));
    a.addSingleRebar =
        makeAction("Add Single Point Rebar", "Add Singln Point Rebar", I::AddSingleRebar, &MainWindow::addSingleRebar);
    a.addAlongLineRebars =
        makeAction("Add Along Line Rebar", "Add Along Line Rebars", I::AddAlongLine, &MainWindow::addAlongLineRebars);
    a.deleteSelectedRebars = makeAction("Delete Selected Rebar", "Delete Selected Rebars", I::DeleteRebars,
                                        &MainWindow::deleteSelectedRebars);
    // A text field keeps the Delete key for itself (it overrides the
    // shortcut); everywhere else the key deletes the selected bars.
    a.deleteSelectedRebars->setShortcut(QKeySequence::Delete);
    a.moveReplicateRebars = makeAction("Move/Replicate Rebars", "Move/Replicate Rebars", I::MoveRebars,
                                       &MainWindow::moveReplicateRebars);
    a.alignRebarsX = makeAction("Aligning Rebars along X", "Aligning Rebars along X", I::AlignX, &MainWindow::alignRebarsX);
    a.alignRebarsY = makeAction("Aligning Rebars along Y", "Aligning Rebars along Y", I::AlignY, &MainWindow::alignRebarsY);
    a.alignRebarsDir =
        makeAction("Aligning Rebars Along Dir", "Aligning Rebar along Dir", I::AlignDir, &MainWindow::alignRebarsDir);

    a.moveView = makeAction("Move View", "", I::MoveView, &MainWindow::moveView);
    a.fitView = makeAction("Fit Section to View", "", I::Fit, &MainWindow::fitView);
    a.zoomIn = makeAction("Zoom In", "", I::ZoomIn, &MainWindow::zoomIn);
    a.zoomOut = makeAction("Zoom Out", "", I::ZoomOut, &MainWindow::zoomOut);
    a.refreshView = makeAction("Refresh View", "", I::Refresh, &MainWindow::refreshView);

    a.importFromCad = makeAction("Import From AutoCAD", "Import Section From CAD (2016)", I::ImportCad, nullptr);
    a.importDxf = makeAction("Import DXF File", "Import From DXF File", I::ImportDxf, nullptr);
    a.exportDxf = makeAction("Export DXF File", "Export to DXF File", I::ExportDxf, nullptr);
    a.exportXtract = makeAction("Export XTRACT Input File", "", I::ExportXtract, nullptr);

    a.pmAnalysis = makeAction("P-M Curve Analysis", "Run PMM Analysis", I::RunPmm, nullptr);
    a.mphiAnalysis = makeAction("Section M-Phi Analysis", "", I::MPhi, nullptr);
    a.pmmSurface = makeAction("Gen PMM Surface", "", I::PmmSurface, nullptr);
    a.importLoading = makeAction("Import Loading", "", I::LoadCombinations, nullptr);
    a.showTable = makeAction("Show Table", "", I::DataTable, nullptr);

    a.about = makeAction("About VELT-Section", "", I::About, nullptr);
    a.help = new QAction("Help", this);
    a.help->setEnabled(false);
}

void MainWindow::createMenu()
{
    const Actions& a = actions;
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    QMenu* file = bar->addMenu("File");
    file->addActions({a.newSection, a.openSection, a.saveSection});
    file->addSeparator();
    file->addAction(a.close);
    bar->addMenu("Define")->addActions({a.materialSetting, a.displaySetting, a.generalSetting, a.printerSetting});
    bar->addMenu("Section")->addActions({a.buildTypicalSection, a.buildSteelSection, a.meshSection,
                                         a.deleteAllSection, a.deleteAllMesh, a.deleteSteelSection});
    bar->addMenu("Rebar")->addActions({a.selectRebars, a.assignRebarProperties, a.addSingleRebar,
                                       a.addAlongLineRebars, a.deleteSelectedRebars, a.moveReplicateRebars,
                                       a.alignRebarsX, a.alignRebarsY, a.alignRebarsDir});
    bar->addMenu("CAD")->addActions({a.importFromCad, a.importDxf, a.exportDxf});
    bar->addMenu("Analysis")->addActions({a.pmAnalysis, a.importLoading, a.showTable});
    bar->addMenu("Help")->addActions({a.about, a.help});
    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->setToolTipsVisible(true);
}

void MainWindow::createToolBar()
{
    toolBar_ = addToolBar("Tools");
    toolBar_->setObjectName("ToolBar1");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->toggleViewAction()->setEnabled(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const Actions& a = actions;
    const std::vector<std::vector<std::pair<int, QAction*>>> groups = {
        {{1, a.newSection}, {2, a.openSection}, {3, a.saveSection}},
        {{41, a.exportXtract}, {42, a.buildCompositeSection}},
        {{6, a.generalSetting}, {17, a.materialSetting}, {12, a.printerSetting}},
        {{16, a.moveView}, {7, a.fitView}, {9, a.zoomIn}, {10, a.zoomOut}, {11, a.refreshView}, {15, a.displaySetting}},
        {{13, a.buildTypicalSection},
         {24, a.buildSteelSection},
         {20, a.meshSection},
         {18, a.deleteAllSection},
         {21, a.deleteSteelSection},
         {23, a.deleteAllMesh},
         {14, a.alignRebarsDir}},
        {{37, a.exportDxf}, {38, a.importDxf}},
        {{25, a.pmAnalysis}, {39, a.mphiAnalysis}, {40, a.pmmSurface}, {8, a.importLoading}, {34, a.showTable}},
        {{33, a.selectRebars},
         {27, a.addSingleRebar},
         {36, a.addAlongLineRebars},
         {31, a.assignRebarProperties},
         {32, a.deleteSelectedRebars},
         {35, a.moveReplicateRebars},
         {29, a.alignRebarsX},
         {30, a.alignRebarsY},
         {28, a.alignRebarsDir}},
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            toolBar_->addSeparator();
        for (const auto& [number, action] : groups[g]) {
            auto* button = new QToolButton(toolBar_);
            button->setObjectName(QString("ToolButton%1").arg(number));
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAutoRaise(true);
            button->setFixedSize(27, 26);
            toolBar_->addWidget(button);
        }
    }
}

QWidget* MainWindow::createSidePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFixedWidth(276);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    pages_ = new QTabWidget(panel);
    pages_->setObjectName("PageControl1");
    layout->addWidget(pages_);

    auto speedButton = [](QWidget* page, int number, QAction* action) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString("SpeedButton%1").arg(number));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        return button;
    };
    auto page = [&](const QString& name, const QString& title) {
        auto* w = new QWidget(pages_);
        w->setObjectName(name);
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(4, 6, 4, 4);
        column->setSpacing(3);
        pages_->addTab(w, title);
        return std::pair{w, column};
    };

    const Actions& a = actions;
    auto [section, sectionColumn] = page("TabSheet1", "Section");
    for (const auto& [number, action] :
         std::vector<std::pair<int, QAction*>>{{1, a.buildTypicalSection},
                                               {4, a.buildSteelSection},
                                               {2, a.pmAnalysis},
                                               {3, a.meshSection},
                                               {5, a.deleteAllSection},
                                               {6, a.deleteAllMesh},
                                               {7, a.deleteSteelSection}})
        sectionColumn->addWidget(speedButton(section, number, action));

    auto* meshGroup = new QGroupBox("Material and Mesh Setting", section);
    meshGroup->setObjectName("GroupBox1");
    auto* meshForm = new QFormLayout(meshGroup);
    auto combo = [&](const char* name, const QStringList& items) {
        auto* box = new QComboBox(meshGroup);
        box->setObjectName(name);
        box->addItems(items);
        box->setCurrentIndex(0);
        return box;
    };
    QStringList concreteGrades, steelGrades;
    for (int fcu = 20; fcu <= 100; fcu += 5)
        concreteGrades << QString("C%1").arg(fcu);
    for (int i = 1; i <= 5; ++i)
        steelGrades << QString("STEEL%1").arg(i);
    concreteGradeBox_ = combo("ComboBox2", concreteGrades);
    rebarGradeBox_ = combo("ComboBox3", steelGrades);
    steelGradeBox_ = combo("ComboBox1", steelGrades);
    meshSizeEdit_ = new QLineEdit("100", meshGroup);
    meshSizeEdit_->setObjectName("Edit1");
    connect(meshSizeEdit_, &QLineEdit::returnPressed, this, &MainWindow::meshSection);
    meshForm->addRow("Concrete Grade", concreteGradeBox_);
    meshForm->addRow("Rebar Grade", rebarGradeBox_);
    meshForm->addRow("Steel Grade", steelGradeBox_);
    meshForm->addRow("Mesh Size", meshSizeEdit_);
    sectionColumn->addSpacing(6);
    sectionColumn->addWidget(meshGroup);

    auto* propertyGroup = new QGroupBox("Section Properties", section);
    propertyGroup->setObjectName("GroupBox2");
    auto* propertyForm = new QFormLayout(propertyGroup);
    auto readOnly = [&](const char* name, const char* label) {
        auto* edit = new QLineEdit(propertyGroup);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        propertyForm->addRow(label, edit);
        return edit;
    };
    sectionAreaEdit_ = readOnly("Edit2", "Section Area(mm2)");
    rebarAreaEdit_ = readOnly("Edit3", "Rebar Area(mm2)");
    steelAreaEdit_ = readOnly("Edit5", "Steel Area(mm2)");
    rebarRatioEdit_ = readOnly("Edit4", "Rebar Ratio(%)");
    steelRatioEdit_ = readOnly("Edit6", "Steel Ratio(%)");
    sectionColumn->addWidget(propertyGroup);
    sectionColumn->addStretch();

    auto [rebar, rebarColumn] = page("TabSheet2", "Rebar");
    for (const auto& [number, action] : std::vector<std::pair<int, QAction*>>{{8, a.selectRebars},
                                                                             {9, a.assignRebarProperties},
                                                                             {10, a.deleteSelectedRebars},
                                                                             {11, a.addSingleRebar},
                                                                             {16, a.addAlongLineRebars},
                                                                             {12, a.alignRebarsX},
                                                                             {13, a.alignRebarsY},
                                                                             {14, a.alignRebarsDir},
                                                                             {15, a.moveReplicateRebars}})
        rebarColumn->addWidget(speedButton(rebar, number, action));
    rebarColumn->addStretch();

    auto [cad, cadColumn] = page("TabSheet3", "CAD");
    for (const auto& [number, action] :
         std::vector<std::pair<int, QAction*>>{{17, a.importFromCad}, {18, a.importDxf}, {19, a.exportDxf}})
        cadColumn->addWidget(speedButton(cad, number, action));
    cadColumn->addStretch();

    // The tab with the mesh settings and the commands that work now.
    pages_->setCurrentIndex(0);
    return panel;
}

void MainWindow::createDialogs()
{
    // Each window is created once and then shown and hidden, in the order of
    // the window table. The analysis, load-combination and table windows join
    // here in their order.
    auto* typical = new TypicalSectionDialog(workspace_, this);      // TForm2
    materialDialog_ = new MaterialDialog(*this, this);
    displayDialog_ = new DisplaySettingDialog(*this, this);
    assignDialog_ = new AssignDiameterDialog(*this, this);
    moveDialog_ = new MoveRebarsDialog(*this, this);
    generalDialog_ = new GeneralSettingDialog(*this, this);
    printerDialog_ = new PrinterSettingDialog(*this, printer_, this);
    addAlongLineDialog_ = new AddAlongLineDialog(*this, this);
    aboutDialog_ = new AboutDialog(*this, this);
    auto* steel = new SteelSectionDialog(workspace_, this);          // TForm13
    auto* composite = new CompositeSectionDialog(workspace_, this);  // TForm18

    const std::pair<QAction*, BuilderDialog*> builders[] = {
        {actions.buildTypicalSection, typical},
        {actions.buildSteelSection, steel},
        {actions.buildCompositeSection, composite}};
    for (const auto& [action, dialog] : builders) {
        dialog->setViewSizeSource([this] { return QSize(viewWidth(), viewHeight()); });
        dialog->setErrorReporter([this, d = dialog](const QString& m) { prompter().error(d, m); });
        connect(dialog, &BuilderDialog::sectionGenerated, this, [this] { DRAW_STRU(); });
        connect(action, &QAction::triggered, dialog, &BuilderDialog::present);
        action->setEnabled(true);
    }

    auto wire = [this](QAction* action, ToolDialog* dialog) {
        connect(action, &QAction::triggered, dialog, &ToolDialog::present);
        action->setEnabled(true);
    };
    wire(actions.materialSetting, materialDialog_);
    wire(actions.displaySetting, displayDialog_);
    wire(actions.generalSetting, generalDialog_);
    wire(actions.printerSetting, printerDialog_);
    wire(actions.about, aboutDialog_);
}

// ---------------------------------------------------------------- state shown

void MainWindow::DRAW_STRU()
{
    updateCounts();
    view_->update();
}

void MainWindow::updateCounts()
{
    const SectionModel& m = workspace_.model;
    statusBar1_->setPanelText(PANEL_NFIB, number(m.NFIB()));
    statusBar1_->setPanelText(PANEL_NPOINT, number(m.CONC_POLY.NPOINT));
    statusBar1_->setPanelText(PANEL_NBAR, number(m.NBAR()));
    statusBar1_->setPanelText(PANEL_NSEL, number(m.NSEL()));
    statusBar1_->setPanelText(PANEL_NSTEEL, number(m.NSTEELPOLY()));
}

void MainWindow::updateModeText()
{
    statusBar1_->setPanelText(PANEL_MODE, QString::fromStdString(modeName(view_->editState())));
    statusBar2_->setPanelText(3, QString());
}

void MainWindow::refreshAreaFields()
{
    const SectionModel& m = workspace_.model;
    auto show = [](QLineEdit* edit, const char* pattern, double v) {
        edit->setText(QString::fromStdString(Format(pattern, {v})));
    };
    show(sectionAreaEdit_, "%0.0F", m.SECTION_AREA);
    show(rebarAreaEdit_, "%0.0F", m.REBAR_AREA);
    show(steelAreaEdit_, "%0.0F", m.STEEL_AREA);
    show(rebarRatioEdit_, "%0.2F", m.REBAR_RATIO);
    show(steelRatioEdit_, "%0.2F", m.STEEL_RATIO);
}

bool MainWindow::runCommand(const std::function<void()>& body, QWidget* parent)
{
    QString error;
    {
        const WaitCursor wait;
        try {
            body();
        } catch (const std::bad_alloc&) {
            error = "There is not enough memory for this command.";
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        } catch (...) {
            error = "The command failed for an unknown reason.";
        }
    }
    DRAW_STRU();
    if (error.isEmpty())
        return true;
    prompter_->error(parent ? parent : this, error);
    return false;
}

// ---------------------------------------------------------------- files

bool MainWindow::maybeSave()
{
    if (!isModified())
        return true;
    switch (prompter_->askSaveFirst(this, "The section has changed since it was last opened or saved.\n"
                                          "Save it first?")) {
    case Prompter::SaveChoice::Save:
        return saveSection();
    case Prompter::SaveChoice::Discard:
        return true;
    case Prompter::SaveChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::newSection()
{
    if (!prompter_->confirm(this, "Are You Sure to clear the Section??") || !maybeSave())
        return;
    if (runCommand([this] { CLEAR_MODEL(workspace_.model); })) {
        tracker_.markSaved(workspace_.model);
        currentPath_.clear();
    }
}

void MainWindow::openSection()
{
    if (!maybeSave())
        return;
    const QString path = prompter_->openFileName(this, "Open Section", kSecFilter);
    if (!path.isEmpty())
        openSectionPath(path);
}

bool MainWindow::openSectionPath(const QString& path)
{
    const bool ok = runCommand(
        [&] { openSectionFile(workspace_.model, path.toStdString(), viewWidth(), viewHeight()); });
    if (ok) {
        tracker_.markSaved(workspace_.model);
        currentPath_ = path;
        // The file brought its own material table.
        materialDialog_->refresh();
    }
    return ok;
}

bool MainWindow::saveSection()
{
    const QString path = prompter_->saveFileName(this, "Save Section", kSecFilter, currentPath_);
    return !path.isEmpty() && saveSectionPath(path);
}

bool MainWindow::saveSectionPath(const QString& path)
{
    const bool ok = runCommand([&] { saveSectionFile(workspace_.model, path.toStdString()); });
    if (ok) {
        tracker_.markSaved(workspace_.model);
        currentPath_ = path;
    }
    return ok;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

// ---------------------------------------------------------------- section

void MainWindow::meshSection()
{
    const std::string text = meshSizeEdit_->text().toStdString();
    const MeshGrades grades{concreteGradeBox_->currentIndex() + 1, steelGradeBox_->currentIndex() + 1,
                            rebarGradeBox_->currentIndex() + 1};
    MeshResult result;
    if (!runCommand([&] { result = velt::meshSection(workspace_.model, text, grades, viewWidth(), viewHeight()); }))
        return;
    refreshAreaFields();
    if (!result.warnings.empty()) {
        QStringList lines;
        for (const std::string& w : result.warnings)
            lines << QString::fromStdString(w);
        prompter_->information(this, lines.join('\n'));
    }
}

void MainWindow::deleteAllSection()
{
    if (prompter_->confirm(this, "Are You Sure to delete Section??"))
        runCommand([this] { CLEAR_MODEL(workspace_.model); });
}

void MainWindow::deleteAllMesh()
{
    runCommand([this] { velt::deleteAllMesh(workspace_.model, viewWidth(), viewHeight()); });
}

void MainWindow::deleteSteelSection()
{
    if (prompter_->confirm(this, "Are You Sure to delete Steel Section??"))
        runCommand([this] { velt::deleteSteelSection(workspace_.model); });
}

// ---------------------------------------------------------------- rebars

void MainWindow::selectRebars()
{
    startSelectRebars(view_->editState(), workspace_.model);
    updateModeText();
    DRAW_STRU();
}

void MainWindow::assignRebarProperties()
{
    dropStaleSelection(workspace_.model);
    if (workspace_.model.NSEL() != 0)
        assignDialog_->present();
}

void MainWindow::deleteSelectedRebars()
{
    if (workspace_.model.NSEL() != 0)
        runCommand([this] { DELETE_REBARS(workspace_.model); });
}

void MainWindow::addSingleRebar()
{
    startAddRebar(view_->editState());
    updateModeText();
}

void MainWindow::addAlongLineRebars()
{
    dropStaleSelection(workspace_.model);
    if (workspace_.model.NSEL() == 2)
        addAlongLineDialog_->present();
}

void MainWindow::alignRebarsX()
{
    runCommand([this] { velt::alignRebarsAlongX(workspace_.model); });
}

void MainWindow::alignRebarsY()
{
    runCommand([this] { velt::alignRebarsAlongY(workspace_.model); });
}

void MainWindow::alignRebarsDir()
{
    runCommand([this] { velt::alignRebarsAlongDir(workspace_.model); });
}

void MainWindow::moveReplicateRebars() { moveDialog_->present(); }

// ---------------------------------------------------------------- view

void MainWindow::moveView()
{
    startMoveView(view_->editState());
    updateModeText();
}

void MainWindow::fitView()
{
    runCommand([this] { velt::fitView(workspace_.model, viewWidth(), viewHeight()); });
}

void MainWindow::zoomIn()
{
    velt::zoomIn(workspace_.model);
    DRAW_STRU();
}

void MainWindow::zoomOut()
{
    velt::zoomOut(workspace_.model);
    DRAW_STRU();
}

void MainWindow::refreshView() { DRAW_STRU(); }

}  // namespace velt
