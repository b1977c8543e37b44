/*
 * Builds the main window of the section editor and carries out its commands on the one model held
 * by the workspace. A command that changes the section normally goes through runCommand, which
 * records an undo step, turns exceptions into a message and then calls DRAW_STRU; that refreshes
 * the settings, counts, title and view and emits sectionChanged for the analysis windows. Saving,
 * the path and the recent files meet in rememberFile, and maybeSave guards the commands that would
 * replace unsaved work. While an analysis runs, setSectionLocked disables what could change the
 * section. The constructor's order matters: actions before the menus and bars showing them,
 * dialogs before settings are restored.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "io/cad_import.h"
#include "io/dxf_reader.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "io/xtract_file.h"
#include "mesh/fiber_mesh.h"
#include "view/edit_modes.h"
#include "model/mesh_source.h"
#include "model/model_commands.h"
#include "view/view_fit.h"
#include "model/number_text.h"
#include "model/plastic_modulus.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "model/section_check.h"
#include "model/section_properties.h"
#include "view/view_transform.h"
#include "ui/about_dialog.h"
#include "ui/add_along_line_dialog.h"
#include "ui/analysis_runner.h"
#include "ui/assign_diameter_dialog.h"
#include "ui/composite_section_dialog.h"
#include "ui/data_table_window.h"
#include "ui/display_setting_dialog.h"
#include "ui/general_setting_dialog.h"
#include "ui/report_title_dialog.h"
#include "ui/load_window.h"
#include "ui/material_dialog.h"
#include "ui/mphi_window.h"
#include "ui/pm_window.h"
#include "ui/pmm_window.h"
#include "ui/steel_section_dialog.h"
#include "ui/typical_section_dialog.h"
#include "ui/move_rebars_dialog.h"
#include "ui/panel_status_bar.h"
#include "ui/place_rebars_dialog.h"
#include "ui/printer_setting_dialog.h"
#include "ui/recent_files_menu.h"
#include "ui/report_output.h"
#include "ui/section_state_window.h"
#include "ui/section_command.h"
#include "ui/section_view.h"
#include "ui/settings_store.h"
#include "ui/window_fit.h"

namespace velt {

namespace {

// Qt reads a filter as a label with its patterns in brackets, and two semicolons separate
// alternatives, as in the XTRACT filter below.
const char* const kSecFilter = "SectionModel (*.sec)";
const char* const kDxfFilter = "AutoCAD_DXF (*.dxf)";
// Not the section files' filter: an XTRACT file written over a section file
// would destroy it.
const char* const kXtractFilter = "XTRACT input (*.xpj);;All files (*)";
const char* const kCaption = "VELT Section v1.0 (2021-11-24)";
// Stands in wherever the section has no path: updateTitle shows it, saveSectionAs proposes it, and
// exportSuggestion takes its base name, so that a DXF export proposes "Untitled.dxf".
const char* const kUntitled = "Untitled.sec";
// Appended to an existing tool tip, hence the leading space.
const char* const kWhileLocked = " (not while an analysis runs)";
// setSectionLocked writes this property and keepToolTip reads it, to tell a command blocked by a
// run from one that is not available.
const char* const kLocked = "sectionLocked";  // property of a command disabled by the lock

// Status bar panels that show counts.
enum CountPanel { PANEL_MODE = 1, PANEL_NFIB = 3, PANEL_NPOINT = 5, PANEL_NBAR = 7, PANEL_NSEL = 9, PANEL_NSTEEL = 11 };
// Panels of the second status bar: notes, and whether the mesh is current.
enum NotePanel { PANEL_READOUT = 1, PANEL_NOTE = 3, PANEL_MESH = 4 };

// The widest count a panel shows: meshes stay below ten million fibers.
const char* const kWidestCount = "0000000";

QString number(int n) { return QString::fromStdString(Format("%D", {n})); }

// A disabled command says in its tool tip why: it is not there yet, or an
// analysis runs. The note goes away by itself when the command is enabled.
void keepToolTip(QAction* action)
{
    // The text is captured here once, so an action's tool tip must be set before this call. A tip
    // set later is put back to this base, with or without a note, as soon as the action reports a
    // change.
    const QString base = action->toolTip();
    QObject::connect(action, &QAction::changed, action, [action, base] {
        // Enabled wins over the lock, and the lock over the general note. "Delete All Mesh" thus
        // reads "Delete All Mesh (not while an analysis runs)" during a run and plain "Delete All
        // Mesh" after it.
        const QString wanted = action->isEnabled()                  ? base
                               : action->property(kLocked).toBool() ? base + kWhileLocked
                                                                    : base + NOT_AVAILABLE_NOTE;
        // setToolTip emits changed itself and so enters this handler again; the comparison ends
        // that recursion on the second pass.
        if (action->toolTip() != wanted)
            action->setToolTip(wanted);
    });
    // Runs the handler once now, so that an action already disabled gets its note without waiting
    // for its next change.
    emit action->changed();
}

// A menu text without its access-key marks.
QString plain(QString text) { return text.remove('&'); }

// The one section file or DXF drawing a drag brings; empty for anything
// else (several files, a folder's contents, text, a remote address).
QString droppedFile(const QMimeData* data)
{
    // Short-circuit order matters: a null data pointer and an empty list of addresses are ruled
    // out before front() is called.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    // suffix() is the part after the last dot and the comparison ignores case: "pier.SEC" is
    // taken, while "pier.sec.bak" has the suffix "bak" and gives an empty string. The file is not
    // opened here, so its contents are judged when it is read.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare("sec", Qt::CaseInsensitive) == 0 || suffix.compare("dxf", Qt::CaseInsensitive) == 0
               ? path
               : QString();
}

// Restores the normal cursor however a command ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each push here needs the pop in the destructor.
    // Tying the two to a scope keeps them balanced when a command throws, and lets one command run
    // inside another.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Delegates with a settings store of its own; the other constructor lets the caller hand one in,
// which the window then owns.
MainWindow::MainWindow(Workspace& workspace, QWidget* parent)
    : MainWindow(workspace, std::make_unique<SettingsStore>(), parent)
{
}

// Members are initialised in the order the class declares them, not the order written here.
// settings_ has to be declared before prompter_, which is given the store's pointer; the parameter
// itself is already empty once it has been moved from.
MainWindow::MainWindow(Workspace& workspace, std::unique_ptr<SettingsStore> settings, QWidget* parent)
    : QMainWindow(parent), workspace_(workspace), settings_(std::move(settings)),
      prompter_(std::make_unique<DialogPrompter>(settings_.get())), printer_(QPrinter::HighResolution)
{
    setObjectName("TForm1");

    // The view is given the workspace's own model, so it shows what the commands change. It must
    // exist before the side panel and the connections below, and before viewWidth and viewHeight
    // are used to fit a section.
    view_ = new SectionView(workspace_.model, this);
    // A bar added by clicking is a step of the undo history like any command.
    view_->setCommandRunner([this](const QString& name, const std::function<void()>& body) { runCommand(name, body); });
    undoStack_ = new QUndoStack(this);
    // Qt accepts a limit only while the stack is empty, so it is set at once. After 100 steps the
    // oldest one is dropped for each new one.
    undoStack_->setUndoLimit(100);
    // The menu, the tool bar and the side panel place the actions made here, so this call comes
    // first. Changing the order would hand them unset pointers.
    createActions();
    createMenu();
    createToolBar();

    // Captions stand at the even positions and their values at the odd ones; CountPanel names the
    // odd ones. Inserting a panel shifts everything after it, so the enum has to be changed along
    // with this list.
    statusBar1_ = new PanelStatusBar("StatusBar1", {{"Operation", 100},
                                                    {"", 150, "Select Rebars"},
                                                    {"Num of Fibers", 100},
                                                    {"", 50, kWidestCount},
                                                    {"Points of Poly", 100},
                                                    {"", 50, kWidestCount},
                                                    {"Num of Rebars", 100},
                                                    {"", 50, kWidestCount},
                                                    {"Select Bars", 100},
                                                    {"", 50, kWidestCount},
                                                    {"SteelSec", 80},
                                                    {"", 50, kWidestCount}});
    // The positions are those of NotePanel: the mouse readout at 1, notes at 3 and the mesh
    // warning at 4.
    statusBar2_ = new PanelStatusBar("StatusBar2", {{"Mouse Point", 100},
                                                    {"", 200, "X=-00000.00,Y=-00000.00[mm]"},
                                                    {"Timer", 50},
                                                    {"", 0},
                                                    {"", 120, "Mesh out of date"}});
    // The panel's own palette is copied and only its text colour replaced, so the warning is red
    // while the background keeps the style's colour.
    QPalette warning = statusBar2_->panel(PANEL_MESH)->palette();
    warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
    statusBar2_->panel(PANEL_MESH)->setPalette(warning);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the view the width left over; the side panel next to it has a fixed
    // width.
    row->addWidget(view_, 1);
    // Creates the grade boxes, the mesh size field and the property fields as well, which
    // showSettings and refreshProperties write to. It therefore has to run before the first
    // refresh at the end of this constructor.
    row->addWidget(createSidePanel());
    column->addLayout(row, 1);
    column->addWidget(statusBar2_);
    column->addWidget(statusBar1_);
    setCentralWidget(central);

    // A repaint leads to updateCounts and not to DRAW_STRU: DRAW_STRU asks the view to repaint, so
    // connecting it here would keep the window painting without end.
    connect(view_, &SectionView::painted, this, &MainWindow::updateCounts);
    // The view asks for a full refresh through this signal, when more than its own drawing has to
    // follow a change.
    connect(view_, &SectionView::redrawRequested, this, &MainWindow::DRAW_STRU);
    connect(view_, &SectionView::modeChanged, this, &MainWindow::updateModeText);
    connect(view_, &SectionView::mouseReadout, this,
            [this](const QString& text) { statusBar2_->setPanelText(1, text); });
    connect(view_, &SectionView::selectionLimitReached, this, [this] {
        statusBar2_->setPanelText(3, QString("The selection is full: at most %1 rebars can be selected.").arg(MAX_SEL));
    });

    // The designed size comes first and restoreSettings later, so that a stored window placement
    // replaces it.
    placeAtDesignedSize();
    setAcceptDrops(true);

    // The starting section counts as saved; otherwise closing an untouched window could ask
    // whether to save it.
    tracker_.markSaved(workspace_.model);
    createDialogs();
    // Has to follow createDialogs, because it passes the stored paper size to reportOutput_, which
    // is created there.
    restoreSettings();
    // Two loops, because a braced list needs elements of one type: these signals carry a bool, the
    // ones in the next loop a text. Both are needed, since the step's name can change while undo
    // stays possible.
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(undoStack_, signal, this, &MainWindow::updateUndoActions);
    for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(undoStack_, signal, this, &MainWindow::updateUndoActions);
    updateUndoActions();
    showSettings();
    DRAW_STRU();
}

// The designed size where the screen has room for it; the layout can shrink
// to a small laptop screen (the side panel scrolls).
void MainWindow::placeAtDesignedSize()
{
    const QSize designed(1139, 777);
    // Falls back from the window's own screen to the primary one. With no screen at all there is
    // nothing to fit into, so only the size is set and the position is left to the system.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        setGeometry(fittedWindowGeometry(designed, screen->availableGeometry(), kAssumedWindowFrame));
    else
        resize(designed);
}

MainWindow::~MainWindow()
{
    // A run still going works on its own copy; it is stopped before the
    // windows it would report to go.
    if (runner_)
        runner_->shutdown();
}

// Together with viewHeight this gives the extent that the fitView calls and the builder dialogs
// fit a section into, in the view's current size rather than the window's.
int MainWindow::viewWidth() const { return view_->width(); }

int MainWindow::viewHeight() const { return view_->height(); }

// ---------------------------------------------------------------- actions

QAction* MainWindow::makeAction(const QString& menuText, const QString& panelCaption, CommandIcon icon,
                                void (MainWindow::*slot)(), const QString& toolTip)
{
    // Common maker of actions. The menu text may carry an access-key mark, the panel caption may
    // be empty, and a null slot means that the command is connected and enabled elsewhere, in
    // createDialogs for most such actions.
    auto* action = new QAction(commandIcon(icon), menuText, this);
    // Menus show text() while a QToolButton shows iconText(), so the same action can read "Build
    // &Typical Section" in the menu and "Build Typical Section" on the side panel. Without a
    // caption the menu text is used with its marks removed.
    action->setIconText(panelCaption.isEmpty() ? plain(menuText) : panelCaption);
    // The explicit tip wins, then the caption, then the plain menu text: "&New Section" with an
    // empty caption and no tip gives "New Section".
    action->setToolTip(!toolTip.isEmpty() ? toolTip : panelCaption.isEmpty() ? plain(menuText) : panelCaption);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    else
        action->setEnabled(false);
    // Called after the tip and the enabled state are set, since it captures the first and shows a
    // note according to the second.
    keepToolTip(action);
    // Shortcuts work wherever the command is shown, or not shown.
    addAction(action);
    return action;
}

void MainWindow::createActions()
{
    Actions& a = actions;
    using I = CommandIcon;
    using K = QKeySequence;
    a.newSection = makeAction("&New Section", "", I::New, &MainWindow::newSection);
    a.newSection->setShortcut(K::New);
    a.openSection = makeAction("&Open Section", "", I::Open, &MainWindow::openSection);
    a.openSection->setShortcut(K::Open);
    // saveSection returns a bool and so does not fit makeAction's slot type. It is passed as null
    // and connected by a lambda, and because a null slot leaves the action disabled it is enabled
    // by hand below.
    a.saveSection = makeAction("&Save Section", "", I::Save, nullptr);
    connect(a.saveSection, &QAction::triggered, this, [this] { saveSection(); });
    a.saveSection->setEnabled(true);
    a.saveSection->setShortcut(K::Save);
    a.saveSectionAs = new QAction("Save Section &As...", this);
    connect(a.saveSectionAs, &QAction::triggered, this, [this] { saveSectionAs(); });
    a.saveSectionAs->setShortcut(K::SaveAs);
    addAction(a.saveSectionAs);
    a.close = new QAction("&Close", this);
    connect(a.close, &QAction::triggered, this, &QWidget::close);
    a.close->setShortcut(K::Quit);
    addAction(a.close);

    // A text field being edited keeps these keys for its own undo.
    a.undo = new QAction("&Undo", this);
    a.undo->setShortcut(K::Undo);
    connect(a.undo, &QAction::triggered, this, &MainWindow::undo);
    a.redo = new QAction("&Redo", this);
    // The platform's own keys differ: where Ctrl+Y is already among them it is not added again,
    // elsewhere it joins the native key. Two entries of the same key would serve nothing.
    QList<K> redoKeys = K::keyBindings(K::Redo);
    if (!redoKeys.contains(K("Ctrl+Y")))
        redoKeys << K("Ctrl+Y");
    a.redo->setShortcuts(redoKeys);
    connect(a.redo, &QAction::triggered, this, &MainWindow::redo);
    // Adding the actions to the window lets their shortcuts work without the menu being open.
    // makeAction does this for its own actions; those built directly need it by hand.
    addActions({a.undo, a.redo});

    // These four have no slot yet: createDialogs connects them to their dialogs and enables them.
    // Until then they are disabled and their tips carry the note of an unavailable command.
    a.materialSetting = makeAction("&Material Setting", "", I::Material, nullptr);
    a.displaySetting = makeAction("&Display Setting", "", I::Display, nullptr);
    a.generalSetting = makeAction("&General Setting", "", I::GeneralSetting, nullptr);
    a.printerSetting = makeAction("&Printer Setting", "", I::Printer, nullptr);
    a.reportTitle = new QAction("Report &Title Block...", this);
    // Set before keepToolTip, which captures it. The same order is needed for the next action.
    a.reportTitle->setToolTip("The project, the names and the date the printed reports carry");
    keepToolTip(a.reportTitle);
    addAction(a.reportTitle);
    a.restoreDefaults = new QAction("&Restore Default Settings", this);
    a.restoreDefaults->setToolTip("Display switches, step counts, printer setting and window size as at first start");
    connect(a.restoreDefaults, &QAction::triggered, this, &MainWindow::restoreDefaultSettings);
    keepToolTip(a.restoreDefaults);

    a.buildTypicalSection = makeAction("Build &Typical Section", "Build Typical Section", I::BuildTypical, nullptr);
    a.buildSteelSection = makeAction("Build &Steel Section", "Build Steel Section", I::BuildSteel, nullptr);
    a.buildCompositeSection = makeAction("Build C&omposite Section", "", I::BuildComposite, nullptr);
    a.meshSection = makeAction("&Mesh Section", "Fiber Section Mesh", I::Mesh, &MainWindow::meshSection);
    a.checkSection = new QAction("&Check Section", this);
    connect(a.checkSection, &QAction::triggered, this, &MainWindow::checkSection);
    a.deleteAllSection =
        makeAction("Delete &All Section", "Delete All Section", I::DeleteSection, &MainWindow::deleteAllSection);
    a.deleteAllMesh = makeAction("Delete All M&esh", "Delete All Mesh", I::DeleteMesh, &MainWindow::deleteAllMesh);
    a.deleteSteelSection =
        makeAction("&Delete Steel Section", "Delete Steel Section", I::DeleteSteel, &MainWindow::deleteSteelSection);

    // Ctrl+S is Save everywhere; selecting rebars takes Ctrl+R.
    a.selectRebars =
        makeAction("&Select Rebar Fibers", "Select the Rebars", I::SelectRebars, &MainWindow::selectRebars);
    a.selectRebars->setShortcut(K("Ctrl+R"));
    a.assignRebarProperties = makeAction("Assign Rebar &Properties", "Assign Rebar Properties", I::AssignRebar,
                                         &MainWindow::assignRebarProperties);
    a.assignRebarProperties->setShortcut(K("Ctrl+B"));
    a.addSingleRebar =
        makeAction("Add Single Point &Rebar", "Add Single Point Rebar", I::AddSingleRebar, &MainWindow::addSingleRebar);
    a.addAlongLineRebars =
        makeAction("Add Along &Line Rebar", "Add Along Line Rebars", I::AddAlongLine, &MainWindow::addAlongLineRebars);
    a.deleteSelectedRebars = makeAction("&Delete Selected Rebar", "Delete Selected Rebars", I::DeleteRebars,
                                        &MainWindow::deleteSelectedRebars);
    // A text field keeps the Delete key for itself (it overrides the
    // shortcut); everywhere else the key deletes the selected bars.
    a.deleteSelectedRebars->setShortcut(K::Delete);
    a.moveReplicateRebars =
        makeAction("&Move/Replicate Rebars", "Move/Replicate Rebars", I::MoveRebars, &MainWindow::moveReplicateRebars);
    a.placeRebars =
        makeAction("Move / Pla&ce Rebars...", "Move / Place Rebars", I::MoveRebars, &MainWindow::placeRebars);
    a.alignRebarsX =
        makeAction("Aligning Rebars along &X", "Aligning Rebars along X", I::AlignX, &MainWindow::alignRebarsX);
    a.alignRebarsY =
        makeAction("Aligning Rebars along &Y", "Aligning Rebars along Y", I::AlignY, &MainWindow::alignRebarsY);
    a.alignRebarsDir =
        makeAction("Aligning Rebars Along D&ir", "Aligning Rebar along Dir", I::AlignDir, &MainWindow::alignRebarsDir);

    a.moveView = makeAction("&Move View", "", I::MoveView, &MainWindow::moveView);
    a.fitView = makeAction("&Fit Section to View", "", I::Fit, &MainWindow::fitView);
    a.zoomIn = makeAction("Zoom &In", "", I::ZoomIn, &MainWindow::zoomIn);
    a.zoomIn->setShortcut(K::ZoomIn);
    a.zoomOut = makeAction("Zoom &Out", "", I::ZoomOut, &MainWindow::zoomOut);
    a.zoomOut->setShortcut(K::ZoomOut);
    a.refreshView = makeAction("&Refresh View", "", I::Refresh, &MainWindow::refreshView);
    // Built without makeAction, as it appears in no menu or bar; addAction below is what makes the
    // Escape key reach it.
    a.endMode = new QAction("End Mode", this);
    a.endMode->setShortcut(K(Qt::Key_Escape));
    connect(a.endMode, &QAction::triggered, this, &MainWindow::endMode);
    addAction(a.endMode);

    // Reaching AutoCAD needs its automation interface on Windows: said
    // before the command is chosen.
    a.importFromCad =
        makeAction("Import From &AutoCAD", "Import Section From CAD (2016)", I::ImportCad, &MainWindow::importFromCad,
                   "Import Section From CAD (2016): needs AutoCAD running on Windows; elsewhere use "
                   "Import DXF File");
    a.importDxf = makeAction("&Import DXF File", "Import From DXF File", I::ImportDxf, &MainWindow::importDxf);
    a.exportDxf = makeAction("&Export DXF File", "Export to DXF File", I::ExportDxf, &MainWindow::exportDxf);
    a.exportXtract = makeAction("Export &XTRACT Input File", "", I::ExportXtract, &MainWindow::exportXtract);

    a.pmAnalysis = makeAction("&P-M Curve Analysis", "Run PMM Analysis", I::RunPmm, nullptr);
    a.mphiAnalysis = makeAction("Section &M-Phi Analysis", "", I::MPhi, nullptr);
    a.pmmSurface = makeAction("P-M-M S&urface", "Gen PMM Surface", I::PmmSurface, nullptr);
    a.importLoading = makeAction("&Import Loading", "", I::LoadCombinations, nullptr);
    a.showTable = makeAction("Show &Table", "", I::DataTable, nullptr);
    a.sectionState = new QAction("Section &State", this);
    a.sectionState->setToolTip("The strain plane, neutral axis and fiber stresses at a load combination, a curve "
                               "point or a typed plane");
    // Disabled until createDialogs has made the state window and wires the action to it.
    a.sectionState->setEnabled(false);

    a.about = makeAction("&About VELT-Section", "", I::About, nullptr);
    a.help = new QAction("&Help", this);
    a.help->setEnabled(false);
}

void MainWindow::createMenu()
{
    const Actions& a = actions;
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    QMenu* file = bar->addMenu("&File");
    file->addActions({a.newSection, a.openSection, a.saveSection, a.saveSectionAs});
    file->addSeparator();
    // The list is drawn from the settings store. addRecentFile and openRecentFile must call
    // refresh on this menu after changing the store, as they do.
    recentMenu_ = new RecentFilesMenu(*settings_, this);
    // Queued: the file opens after the menu has closed.
    connect(recentMenu_, &RecentFilesMenu::fileChosen, this, &MainWindow::openRecentFile, Qt::QueuedConnection);
    file->addMenu(recentMenu_);
    file->addSeparator();
    // The printed reports as PDF files, with the boxes of their windows.
    QMenu* pdf = file->addMenu("Export &PDF");
    pdf->setObjectName("ExportPdfMenu");
    // The windows are reached through this and not captured themselves: this menu is built before
    // createDialogs creates pmWindow_ and loadWindow_, and the pointers are read when an entry is
    // chosen. Every entry first presents its window, then prints with true, which selects PDF.
    const struct {
        const char* text;
        std::function<void()> command;
    } reports[] = {
        {"PMM Report (&Fig)\u2026",
         [this] {
             pmWindow_->present();
             pmWindow_->printFigureReport(true);
         }},
        {"PMM Report (&Txt)\u2026",
         [this] {
             pmWindow_->present();
             pmWindow_->printTextReport(true);
         }},
        {"&Section Data\u2026",
         [this] {
             pmWindow_->present();
             pmWindow_->printSectionData(true);
         }},
        {"&Load Combination Report\u2026",
         [this] {
             loadWindow_->present();
             loadWindow_->printReport(true);
         }},
    };
    // connect stores its own copy of each function, so the local array may go when this method
    // returns.
    for (const auto& r : reports)
        connect(pdf->addAction(r.text), &QAction::triggered, this, r.command);
    file->addSeparator();
    file->addAction(a.close);
    bar->addMenu("&Edit")->addActions({a.undo, a.redo});
    QMenu* define = bar->addMenu("&Define");
    define->addActions({a.materialSetting, a.displaySetting, a.generalSetting, a.printerSetting, a.reportTitle});
    define->addSeparator();
    define->addAction(a.restoreDefaults);
    bar->addMenu("&Section")
        ->addActions({a.buildTypicalSection, a.buildSteelSection, a.buildCompositeSection, a.meshSection,
                      a.checkSection, a.deleteAllSection, a.deleteAllMesh, a.deleteSteelSection});
    bar->addMenu("&Rebar")->addActions({a.selectRebars, a.assignRebarProperties, a.addSingleRebar, a.addAlongLineRebars,
                                        a.deleteSelectedRebars, a.moveReplicateRebars, a.placeRebars, a.alignRebarsX,
                                        a.alignRebarsY, a.alignRebarsDir});
    bar->addMenu("&View")->addActions({a.moveView, a.fitView, a.zoomIn, a.zoomOut, a.refreshView});
    bar->addMenu("&CAD")->addActions({a.importFromCad, a.importDxf, a.exportDxf, a.exportXtract});
    bar->addMenu("&Analysis")
        ->addActions({a.pmAnalysis, a.mphiAnalysis, a.pmmSurface, a.importLoading, a.showTable, a.sectionState});
    bar->addMenu("&Help")->addActions({a.about, a.help});
    // The search goes through nested children too, so submenus are covered, but only those that
    // exist by now: a menu added to the bar later needs the switch itself. Without it Qt menus do
    // not show tool tips, and a disabled command could not say why.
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
    // Together with the context menu policy below this takes away the usual ways to hide the bar.
    // PreventContextMenu matters here: unlike NoContextMenu it does not pass the click on to the
    // main window, whose own popup offers to hide tool bars.
    toolBar_->toggleViewAction()->setEnabled(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const Actions& a = actions;
    // The numbers only become object names and do not follow the order on screen: 25 gives
    // "ToolButton25" for the P-M analysis. One inner list is one group between separators.
    // alignRebarsDir stands in two groups under 14 and 28; both buttons follow the same action, so
    // they are enabled and disabled together.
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
        // The separator goes before each group but the first, so none stands at either end of the
        // bar.
        if (g > 0)
            toolBar_->addSeparator();
        for (const auto& [number, action] : groups[g]) {
            auto* button = new QToolButton(toolBar_);
            button->setObjectName(QString("ToolButton%1").arg(number));
            // The default action supplies icon, tip and enabled state and keeps them up to date,
            // so the lock needs to touch the actions and not the buttons.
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
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    pages_ = new QTabWidget(panel);
    pages_->setObjectName("PageControl1");
    layout->addWidget(pages_);

    // Makes a side panel button that mirrors an action, with the caption from its icon text. The
    // number is used for the object name alone.
    auto speedButton = [](QWidget* page, int number, QAction* action) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString("SpeedButton%1").arg(number));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        return button;
    };
    // Each page scrolls, so that the window can be shorter than the page.
    auto page = [&](const QString& name, const QString& title) {
        // Builds one scrolling tab and returns its inner widget with the column to fill. The
        // horizontal bar is switched off, so contents wider than the tab would be cut; the width
        // calculation at the end of this method prevents that.
        auto* scroll = new QScrollArea(pages_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* w = new QWidget(scroll);
        w->setObjectName(name);
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(4, 6, 4, 4);
        column->setSpacing(3);
        scroll->setWidget(w);
        pages_->addTab(scroll, title);
        return std::pair{w, column};
    };

    const Actions& a = actions;
    auto [section, sectionColumn] = page("TabSheet1", "Section");
    // The number is the button's object name suffix and the list order is the order on the page:
    // 1, 4, 2, 3 and so on is intended to be read from top to bottom.
    for (const auto& [number, action] : std::vector<std::pair<int, QAction*>>{{1, a.buildTypicalSection},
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
    // Fills the box before anything is connected to it, so that choosing the first item here does
    // not write a grade into the model.
    auto combo = [&](const char* name, const QStringList& items) {
        auto* box = new QComboBox(meshGroup);
        box->setObjectName(name);
        box->addItems(items);
        box->setCurrentIndex(0);
        return box;
    };
    // C20 to C100 in steps of 5 gives 17 items. The model stores the position counted from 1, so
    // C20 is grade 1, C30 is 3 and C100 is 17. Inserting a grade in the middle would change the
    // meaning of the numbers after it.
    QStringList concreteGrades, steelGrades;
    for (int fcu = 20; fcu <= 100; fcu += 5)
        concreteGrades << QString("C%1").arg(fcu);
    for (int i = 1; i <= 5; ++i)
        steelGrades << QString("STEEL%1").arg(i);
    concreteGradeBox_ = combo("ComboBox2", concreteGrades);
    rebarGradeBox_ = combo("ComboBox3", steelGrades);
    steelGradeBox_ = combo("ComboBox1", steelGrades);
    // A placeholder until showSettings at the end of the constructor puts in the model's size. The
    // change handler is connected further down, so this text does not reach the model.
    meshSizeEdit_ = new QLineEdit("100", meshGroup);
    meshSizeEdit_->setObjectName("Edit1");
    // A file dropped on the field opens, as anywhere on the window.
    meshSizeEdit_->setAcceptDrops(false);
    connect(meshSizeEdit_, &QLineEdit::returnPressed, this, &MainWindow::meshSection);
    // The grades and the mesh size are what the next mesh is made with: the
    // mesh on screen is out of date as soon as they differ from its own.
    const std::pair<QComboBox*, int MeshGrades::*> grades[] = {{concreteGradeBox_, &MeshGrades::concrete},
                                                               {rebarGradeBox_, &MeshGrades::rebar},
                                                               {steelGradeBox_, &MeshGrades::steel}};
    // Each handler keeps a pointer to the member of MeshGrades it writes, and adds 1 because box
    // positions start at 0. The grade goes straight into the model without runCommand, so no undo
    // step is recorded for it here.
    for (const auto& [box, field] : grades)
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int item) {
            workspace_.model.MESH_GRADES.*field = item + 1;
            DRAW_STRU();
        });
    // Runs at every keystroke: typing "50" sets the size to 5 and then to 50. Text that is no
    // number, or not above zero, leaves the last good size in the model. The refresh does not
    // disturb the typing, because showSettings leaves the field alone when its number equals the
    // model's.
    connect(meshSizeEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        double h = 0;
        if (TryStrToFloat(text.toStdString(), h) && h > 0) {
            workspace_.model.MESH_SIZE = h;
            DRAW_STRU();
        }
    });
    meshForm->addRow("Concrete Grade", concreteGradeBox_);
    meshForm->addRow("Rebar Grade", rebarGradeBox_);
    meshForm->addRow("Steel Grade", steelGradeBox_);
    meshForm->addRow("Mesh Size", meshSizeEdit_);
    sectionColumn->addSpacing(6);
    sectionColumn->addWidget(meshGroup);

    // Added to the same scrolling page, so its width takes part in the calculation of the panel
    // width below.
    sectionColumn->addWidget(createPropertyGroup(section));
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
    // The number 0 is only a passing value: the object name it gives is replaced on the next line.
    QToolButton* place = speedButton(rebar, 0, a.placeRebars);
    place->setObjectName("PlaceRebarsButton");
    rebarColumn->addWidget(place);
    rebarColumn->addStretch();

    auto [cad, cadColumn] = page("TabSheet3", "CAD");
    for (const auto& [number, action] :
         std::vector<std::pair<int, QAction*>>{{17, a.importFromCad}, {18, a.importDxf}, {19, a.exportDxf}})
        cadColumn->addWidget(speedButton(cad, number, action));
    cadColumn->addStretch();

    // The tab with the mesh settings and the commands that work now.
    pages_->setCurrentIndex(0);

    // The designed width, or more where the fonts need it: a page scrolls
    // up and down, never sideways.
    const int scrollBar = panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each page asks for its contents' smallest width plus room for the vertical bar and both
    // frame edges. The bar's room is kept even while it is hidden, so its appearance does not
    // cover the fields.
    for (QScrollArea* scroll : pages_->findChildren<QScrollArea*>())
        scroll->setMinimumWidth(scroll->widget()->minimumSizeHint().width() + scrollBar + 2 * scroll->frameWidth());
    // At least 276 pixels, more if larger fonts need it: contents asking for 310 give a panel of
    // 310. It has to come after the pages are filled, since the size hint counts what is there.
    panel->setFixedWidth(std::max(276, panel->minimumSizeHint().width()));
    return panel;
}

QWidget* MainWindow::createPropertyGroup(QWidget* parent)
{
    auto* group = new QGroupBox("Section Properties", parent);
    group->setObjectName("GroupBox2");
    auto* column = new QVBoxLayout(group);
    auto* form = new QFormLayout;
    // Makes the fields that only display results. The width is measured from a sample number in
    // the current font plus 12 pixels of margin, so it grows with the font.
    auto readOnly = [group](const QString& name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("0000000.00") + 12);
        return edit;
    };
    // Adds one labelled line to the form and returns the field, which refreshProperties fills.
    auto row = [&](const char* name, const char* label) {
        QLineEdit* edit = readOnly(name);
        form->addRow(label, edit);
        return edit;
    };
    sectionAreaEdit_ = row("Edit2", "Section Area(mm2)");
    rebarAreaEdit_ = row("Edit3", "Rebar Area(mm2)");
    steelAreaEdit_ = row("Edit5", "Steel Area(mm2)");
    rebarRatioEdit_ = row("Edit4", "Rebar Ratio(%)");
    steelRatioEdit_ = row("Edit6", "Steel Ratio(%)");
    column->addLayout(form);

    // The gross concrete and the transformed section side by side.
    auto* grid = new QGridLayout;
    // Rows of this grid are counted by hand: 0 the headings, 1 to 5 area, centroid and second
    // moments, 6 to 8 the principal axes, 9 to 12 the cracked section, 13 the typed load, 14 to 17
    // the cracked section under it, 18 and 19 the plastic moduli. A row put in between moves the
    // offsets of all blocks below it.
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel("Gross", group), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel("Transformed", group), 0, 2, Qt::AlignHCenter);
    // The order here must agree with the arrays of values and patterns in refreshProperties, which
    // match fields by position. The units belong together as well: a label with 10^6 goes with a
    // division by 1e6 there.
    const char* labels[] = {"Area(mm2)", "Cx(mm)", "Cy(mm)", "Ixx(10^6mm4)", "Iyy(10^6mm4)"};
    const char* names[] = {"A", "CX", "CY", "IXX", "IYY"};
    for (int r = 0; r < 5; ++r) {
        grid->addWidget(new QLabel(labels[r], group), r + 1, 0);
        grossEdits_[static_cast<std::size_t>(r)] = readOnly(QString("Gross%1").arg(names[r]));
        transformedEdits_[static_cast<std::size_t>(r)] = readOnly(QString("Transformed%1").arg(names[r]));
        grid->addWidget(grossEdits_[static_cast<std::size_t>(r)], r + 1, 1);
        grid->addWidget(transformedEdits_[static_cast<std::size_t>(r)], r + 1, 2);
    }
    // From the mesh: principal axes and second moments, the cracked section
    // either way (compression on the positive or the negative side of the
    // axis's normal), and the steel shapes' plastic moduli.
    const char* axisLabels[] = {"Axis 1 (deg)", "I1(10^6mm4)", "I2(10^6mm4)"};
    // Become object names with the prefix Gross or Transformed, such as "GrossAngle"; the position
    // in the array also picks the value to be shown.
    const char* axisNames[] = {"Angle", "I1", "I2"};
    for (int r = 0; r < 3; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        grid->addWidget(new QLabel(axisLabels[r], group), r + 6, 0);
        grossAxisEdits_[i] = readOnly(QString("Gross%1").arg(axisNames[r]));
        transformedAxisEdits_[i] = readOnly(QString("Transformed%1").arg(axisNames[r]));
        grid->addWidget(grossAxisEdits_[i], r + 6, 1);
        grid->addWidget(transformedAxisEdits_[i], r + 6, 2);
    }
    const char* crackedLabels[] = {"I1 cr. +(10^6mm4)", "I1 cr. -(10^6mm4)", "I2 cr. +(10^6mm4)", "I2 cr. -(10^6mm4)"};
    // Axis 1 before axis 2 and the positive side before the negative one; refreshProperties lists
    // its values in the same order.
    const char* crackedNames[] = {"I1CrackedPositive", "I1CrackedNegative", "I2CrackedPositive", "I2CrackedNegative"};
    for (int r = 0; r < 4; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        grid->addWidget(new QLabel(crackedLabels[r], group), r + 9, 0);
        crackedEdits_[i] = readOnly(crackedNames[r]);
        crackedEdits_[i]->setToolTip("Cracked transformed second moment (10^6 mm4) in pure bending about the "
                                     "principal axis, the compression on the + or - side of its normal");
        // Placed in column 2, under "Transformed"; a gross section has no cracked counterpart, so
        // column 1 stays empty in these rows.
        grid->addWidget(crackedEdits_[i], r + 9, 2);
    }
    // The cracked section under an axial force and a moment typed here.
    grid->addWidget(new QLabel("At P(kN), M(kNm)", group), 13, 0);
    // Makes an input field for the load. It reacts when editing ends, by Enter or by leaving the
    // field, and not at every character, so the cracked section is not worked out anew for each
    // digit of a load.
    auto typed = [&](const char* name, const QString& tip) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("0000000.00") + 12);
        edit->setToolTip(tip);
        connect(edit, &QLineEdit::editingFinished, this, &MainWindow::refreshProperties);
        return edit;
    };
    stiffnessPEdit_ = typed("StiffnessPEdit", "Axial force P (kN, compression positive) of the cracked section below");
    stiffnessMEdit_ = typed("StiffnessMEdit", "Moment M (kNm) about each principal axis, compressing the + or - side");
    grid->addWidget(stiffnessPEdit_, 13, 1);
    grid->addWidget(stiffnessMEdit_, 13, 2);
    const char* atLoadLabels[] = {"I1 cr. + at P,M", "I1 cr. - at P,M", "I2 cr. + at P,M", "I2 cr. - at P,M"};
    const char* atLoadNames[] = {"I1CrackedPositiveAtLoad", "I1CrackedNegativeAtLoad", "I2CrackedPositiveAtLoad",
                                 "I2CrackedNegativeAtLoad"};
    // The results sit at rows 14 to 17. Their tips are not set here, because refreshProperties
    // writes them anew with the compressed depth or the reason for a missing value.
    for (int r = 0; r < 4; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        grid->addWidget(new QLabel(atLoadLabels[r], group), r + 14, 0);
        crackedAtLoadEdits_[i] = readOnly(atLoadNames[r]);
        grid->addWidget(crackedAtLoadEdits_[i], r + 14, 2);
    }
    const char* plasticLabels[] = {"Steel Zx pl.(10^3mm3)", "Steel Zy pl.(10^3mm3)"};
    const char* plasticNames[] = {"SteelZx", "SteelZy"};
    for (int r = 0; r < 2; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        grid->addWidget(new QLabel(plasticLabels[r], group), r + 18, 0);
        plasticEdits_[i] = readOnly(plasticNames[r]);
        grid->addWidget(plasticEdits_[i], r + 18, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    auto* axes = new QLabel("Model axes, x to the right, y up; centroid (Cx, Cy). Ixx about the x axis, Iyy "
                            "about the y axis, both through the centroid. Transformed: steel and bars at n = Es/Ec.",
                            group);
    axes->setObjectName("AxesNote");
    axes->setWordWrap(true);
    QFont small = axes->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    axes->setFont(small);
    axes->setToolTip("Gross: the concrete outline. Transformed: the concrete without the steel shapes and the bars "
                     "in it, plus the steel shapes and the bars weighted by n = Es/Ec of the grades chosen above "
                     "(without concrete, Es of the steel grade is the reference). Computed from the geometry; "
                     "no mesh is needed.");
    column->addWidget(axes);
    return group;
}

void MainWindow::createDialogs()
{
    // Each window is created once and then shown and hidden, in the order of
    // the window table. The analysis, load-combination and table windows join
    // here in their order.
    runner_ = new AnalysisRunner(
        workspace_, [this](bool locked) { setSectionLocked(locked); }, this);
    // The builders are local variables: the actions and the builders_ array filled below are what
    // reaches them later. The runner above comes before the analysis windows, which take a
    // reference to it.
    auto* typical = new TypicalSectionDialog(workspace_, this);  // TForm2
    pmWindow_ = new PmWindow(*this, workspace_, *runner_, this);  // TForm3
    materialDialog_ = new MaterialDialog(*this, this);
    displayDialog_ = new DisplaySettingDialog(*this, this);
    assignDialog_ = new AssignDiameterDialog(*this, this);
    moveDialog_ = new MoveRebarsDialog(*this, this);
    generalDialog_ = new GeneralSettingDialog(*this, this);
    loadWindow_ = new LoadWindow(*this, workspace_, *runner_, this);  // TForm9
    printerDialog_ = new PrinterSettingDialog(*this, printer_, this);
    reportTitleDialog_ = new ReportTitleDialog(*this, this);
    addAlongLineDialog_ = new AddAlongLineDialog(*this, this);
    aboutDialog_ = new AboutDialog(*this, this);
    placeDialog_ = new PlaceRebarsDialog(*this, this);
    auto* steel = new SteelSectionDialog(workspace_, this);  // TForm13
    // Takes a reference to the P-M window, so pmWindow_ has to be created before it.
    dataTableWindow_ = new DataTableWindow(*this, workspace_, *runner_, *pmWindow_, this);  // TForm14
    mphiWindow_ = new MphiWindow(*this, workspace_, *runner_, this);  // TForm16
    pmmWindow_ = new PmmWindow(*this, workspace_, *runner_, this);  // TForm17
    auto* composite = new CompositeSectionDialog(workspace_, this);  // TForm18

    // A typical or composite section is a new section: it has no file of its
    // own until saved. A steel shape goes into the section on screen.
    const struct {
        QAction* action;
        BuilderDialog* dialog;
        bool newSection;
    } builders[] = {{actions.buildTypicalSection, typical, true},
                    {actions.buildSteelSection, steel, false},
                    {actions.buildCompositeSection, composite, true}};
    // Three dialogs share one wiring. What differs is held in the newSection flag: true for
    // typical and composite sections, which replace what is on screen, false for a steel shape,
    // which joins it.
    for (std::size_t i = 0; i < std::size(builders); ++i) {
        const auto& [action, dialog, newSection] = builders[i];
        builders_[i] = dialog;
        // A function and not a fixed size, because the view may have been resized by the time a
        // section is generated.
        dialog->setViewSizeSource([this] { return QSize(viewWidth(), viewHeight()); });
        // dialog is copied into d, since the table is local and gone when the dialog reports an
        // error. Passing d puts the message over the dialog instead of the main window.
        dialog->setErrorReporter([this, d = dialog](const QString& m) { prompter().error(d, m); });
        dialog->setReplaceGuard([this] { return maybeSave(); });
        // Calls recordCommand directly and not runCommand, so this wrapper adds no wait cursor,
        // catch or redraw; the redraw follows from sectionGenerated. The path is cleared after
        // body and inside the recorded step, so a body that throws leaves the section its file.
        dialog->setCommandRunner([this, d = dialog, fresh = newSection](const std::function<void()>& body) {
            recordCommand(d->windowTitle(), [&] {
                body();
                if (fresh)
                    currentPath_.clear();
            });
        });
        connect(dialog, &BuilderDialog::sectionGenerated, this, [this] { DRAW_STRU(); });
        connect(action, &QAction::triggered, dialog, &BuilderDialog::present);
        action->setEnabled(true);
    }

    // Created after the windows and handed to them as a plain pointer; this window keeps
    // ownership. The lambda asks for the current file when a report is made, so a later Save As is
    // taken into account.
    reportOutput_ = std::make_unique<ReportOutput>(printer_, [this] { return currentFile(); });
    pmWindow_->setReportOutput(reportOutput_.get());
    loadWindow_->setReportOutput(reportOutput_.get());
    printerDialog_->setReportOutput(reportOutput_.get());

    // Connects an action to its dialog and enables it. These actions were made without a slot and
    // are disabled until this point; enabling them also removes the note from their tool tips.
    auto wire = [this](QAction* action, ToolDialog* dialog) {
        connect(action, &QAction::triggered, dialog, &ToolDialog::present);
        action->setEnabled(true);
    };
    wire(actions.materialSetting, materialDialog_);
    wire(actions.displaySetting, displayDialog_);
    wire(actions.generalSetting, generalDialog_);
    wire(actions.printerSetting, printerDialog_);
    wire(actions.reportTitle, reportTitleDialog_);
    wire(actions.about, aboutDialog_);
    const std::pair<QAction*, AnalysisWindow*> windows[] = {{actions.pmAnalysis, pmWindow_},
                                                            {actions.importLoading, loadWindow_},
                                                            {actions.mphiAnalysis, mphiWindow_},
                                                            {actions.pmmSurface, pmmWindow_},
                                                            {actions.showTable, dataTableWindow_}};
    // An analysis window listed above gets both its command and the news that the section changed.
    // One created without joining the list would have a dead command and go on showing results of
    // an older section.
    for (const auto& [action, window] : windows) {
        wire(action, window);
        connect(this, &MainWindow::sectionChanged, window, &AnalysisWindow::sectionChanged);
    }

    // The state of the section at a load, asked for from the load table and
    // the curves.
    stateWindow_ = new SectionStateWindow(*this, workspace_, this);
    wire(actions.sectionState, stateWindow_);
    connect(this, &MainWindow::sectionChanged, stateWindow_, &SectionStateWindow::sectionChanged);
    connect(loadWindow_, &LoadWindow::stateRequested, stateWindow_, &SectionStateWindow::showCombination);
    connect(pmWindow_, &PmWindow::stateRequested, stateWindow_, &SectionStateWindow::showState);
    connect(mphiWindow_, &MphiWindow::stateRequested, stateWindow_, &SectionStateWindow::showState);
}

// ---------------------------------------------------------------- state shown

void MainWindow::DRAW_STRU()
{
    // The settings come first, so that the boxes agree with the model before anything else reacts.
    // The view is only scheduled to repaint, and its painted signal leads to updateCounts and not
    // back here. sectionChanged goes out last, when this window already shows the new state.
    showSettings();
    updateCounts();
    updateTitle();
    // The place dialog follows the selection while it is open.
    if (placeDialog_)
        placeDialog_->refresh();
    view_->update();
    emit sectionChanged();
}

void MainWindow::updateCounts()
{
    // Also runs after each repaint of the view, so it must not request another one. The panels it
    // fills are those of CountPanel.
    const SectionModel& m = workspace_.model;
    statusBar1_->setPanelText(PANEL_NFIB, number(m.NFIB()));
    statusBar1_->setPanelText(PANEL_NPOINT, number(m.CONC_POLY.NPOINT));
    statusBar1_->setPanelText(PANEL_NBAR, number(m.NBAR()));
    statusBar1_->setPanelText(PANEL_NSEL, number(m.NSEL()));
    statusBar1_->setPanelText(PANEL_NSTEEL, number(m.NSTEELPOLY()));
    // Only a mesh that no longer fits the section raises the warning; a section without a mesh
    // leaves the panel blank. The note left by meshing is taken off in both cases, while notes on
    // other matters stay.
    statusBar2_->setPanelText(PANEL_MESH, meshState(m) == MeshState::OutOfDate ? "Mesh out of date" : "");
    if (meshNote_ && meshState(m) != MeshState::Current)
        setNote(QString());
    refreshProperties();
}

void MainWindow::updateModeText()
{
    // The note depends on the mode. In the add-rebar mode it tells what a click does: with a last
    // diameter of 25 and a snap step of 50 it speaks of a 25 mm rebar on the 50 mm grid. Every
    // other mode clears the panel, a mesh note included.
    statusBar1_->setPanelText(PANEL_MODE, QString::fromStdString(modeName(view_->editState())));
    const SectionModel& m = workspace_.model;
    if (view_->editState().EDIT_MODE != MODE_ADD_REBAR)
        setNote(QString());
    else if (m.SNAP_GRID)
        setNote(QString("Each click adds a %1 mm rebar on the %2 mm grid; Shift places it at the cursor.")
                    .arg(QString::fromStdString(Format("%g", {m.LAST_DB})),
                         QString::fromStdString(Format("%g", {m.SNAP_STEP}))));
    else
        setNote(QString("Each click adds a %1 mm rebar.").arg(QString::fromStdString(Format("%g", {m.LAST_DB}))));
}

void MainWindow::setNote(const QString& note)
{
    // Whatever is shown next replaces the mesh note, so the flag goes down here and updateCounts
    // will not wipe an unrelated text.
    meshNote_ = false;
    statusBar2_->setPanelText(PANEL_NOTE, note);
}

void MainWindow::setMeshNote(const QString& note)
{
    // setNote lowers the flag, so it has to be raised afterwards. In the other order the note on
    // the fiber count would stay after the mesh had become out of date.
    setNote(note);
    meshNote_ = true;
}

void MainWindow::updateTitle()
{
    // Only the file name goes into the title; the full path is handed to setWindowFilePath below.
    const QString name = currentPath_.isEmpty() ? QString(kUntitled) : QFileInfo(currentPath_).fileName();
    // Qt replaces the [*] mark with an asterisk, or the platform's own sign, while the window is
    // marked modified. The title must contain it before setWindowModified is called.
    setWindowTitle(name + "[*] - " + kCaption);
    setWindowFilePath(currentPath_);
    setWindowModified(isModified());
}

// The grade boxes and the mesh size show what the model will mesh with (a
// section file brings its own).
void MainWindow::showSettings()
{
    // Works from the model to the controls, the opposite way of the handlers made in
    // createSidePanel.
    const MeshGrades& g = workspace_.model.MESH_GRADES;
    const std::pair<QComboBox*, int> boxes[] = {{concreteGradeBox_, g.concrete},
                                                {rebarGradeBox_, g.rebar},
                                                {steelGradeBox_, g.steel}};
    // Grades count from 1 and box positions from 0: grade 3 selects position 2. A grade outside 1
    // to the number of items leaves the box as it is.
    for (const auto& [box, grade] : boxes)
        if (grade >= 1 && grade <= box->count() && box->currentIndex() != grade - 1) {
            // Without the blocker the change would run the box's handler, which writes the model
            // and calls DRAW_STRU, which comes back here.
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(grade - 1);
        }
    // A size typed is the model's already; a text that is no size yet is
    // being typed and stays.
    double typed = 0;
    // The text is replaced only when it is a valid size that differs from the model's: "100"
    // becomes "50" after opening a section meshed at 50. An equal number in another form, such as
    // "50.0", is left, so the cursor does not jump while typing.
    if (TryStrToFloat(meshSizeEdit_->text().toStdString(), typed) && typed > 0 && typed != workspace_.model.MESH_SIZE) {
        const QSignalBlocker quiet(meshSizeEdit_);
        meshSizeEdit_->setText(QString::fromStdString(Format("%g", {workspace_.model.MESH_SIZE})));
    }
}

void MainWindow::refreshProperties()
{
    // Works on the geometry and runs at every refresh. The results that need a mesh are costlier
    // and are kept between calls further down.
    const SectionProperties p = sectionProperties(workspace_.model);
    // Writes only when the text differs, so a refresh that changes nothing costs no repaint and
    // keeps a selection made for copying.
    auto show = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    auto fmt = [](const char* pattern, double v) { return QString::fromStdString(Format(pattern, {v})); };
    show(sectionAreaEdit_, fmt("%0.0F", p.SECTION_AREA));
    show(rebarAreaEdit_, fmt("%0.0F", p.REBAR_AREA));
    show(steelAreaEdit_, fmt("%0.0F", p.STEEL_AREA));
    show(rebarRatioEdit_, fmt("%0.2F", p.REBAR_RATIO));
    show(steelRatioEdit_, fmt("%0.2F", p.STEEL_RATIO));
    // Fills one column of five fields, by position. An area of 250000 shows as it is, while a
    // second moment of 5.2e9 mm4 is divided by 1e6 and reads 5200.00. Without a valid result the
    // five fields show "-".
    auto column = [&](const std::array<QLineEdit*, 5>& edits, const CentroidalProperties& c) {
        const double values[] = {c.A, c.CX, c.CY, c.IXX / 1e6, c.IYY / 1e6};
        const char* patterns[] = {"%0.0F", "%0.1F", "%0.1F", "%0.2F", "%0.2F"};
        for (std::size_t i = 0; i < edits.size(); ++i)
            show(edits[i], c.valid ? fmt(patterns[i], values[i]) : QString("-"));
    };
    column(grossEdits_, p.gross);
    column(transformedEdits_, p.transformed);

    // The stiffness belongs to the mesh on screen; it is computed again only
    // when that changes.
    const SectionModel& m = workspace_.model;
    // Both tests are needed for the rows below: there must be fibers, and they must belong to the
    // section as it is now.
    const bool current = m.NFIB() > 0 && meshState(m) == MeshState::Current;
    // The kept result is identified by the mesh's source and its number of fibers. While the mesh
    // is not current nothing is computed and the old result stays; if an undo brings the same mesh
    // back, it is shown again at once.
    if (current && (m.MESH_SOURCE != stiffnessSource_ || m.NFIB() != stiffnessFibers_)) {
        stiffness_ = sectionStiffness(m);
        stiffnessSource_ = m.MESH_SOURCE;
        stiffnessFibers_ = m.NFIB();
    }
    const SectionStiffness& k = stiffness_;
    // The kept result may belong to an earlier mesh, so its own valid flag is not enough: without
    // a current mesh the fields show "-".
    const bool shown = current && k.valid;
    // Angles are shown as they are, in degrees; the second moments are scaled to the 10^6 mm4 of
    // the labels.
    const double gross[] = {k.grossAngle, k.grossI1 / 1e6, k.grossI2 / 1e6};
    const double transformed[] = {k.angle, k.I1 / 1e6, k.I2 / 1e6};
    const char* patterns[] = {"%0.1F", "%0.2F", "%0.2F"};
    for (std::size_t i = 0; i < 3; ++i) {
        show(grossAxisEdits_[i], shown ? fmt(patterns[i], gross[i]) : QString("-"));
        show(transformedAxisEdits_[i], shown ? fmt(patterns[i], transformed[i]) : QString("-"));
    }
    const double cracked[] = {k.crackedI1Positive, k.crackedI1Negative, k.crackedI2Positive, k.crackedI2Negative};
    for (std::size_t i = 0; i < 4; ++i)
        show(crackedEdits_[i], shown ? fmt("%0.2F", cracked[i] / 1e6) : QString("-"));
    // Under the typed load: 10^6 mm4 about the neutral axis, the compressed
    // depth in the tip; "-" with the reason where there is no cracked section.
    double P = 0, M = 0;
    // If P is not a number, M is not read at all and stays 0. That does no harm, because typedLoad
    // is then false and neither value is used.
    const bool typedLoad = TryStrToFloat(stiffnessPEdit_->text().toStdString(), P) &&
                           TryStrToFloat(stiffnessMEdit_->text().toStdString(), M);
    // As for the stiffness above, but the typed load is part of the key: a change of P or M alone
    // computes again, while a repaint with the same load and mesh does not.
    if (current && typedLoad &&
        (m.MESH_SOURCE != atLoadSource_ || m.NFIB() != atLoadFibers_ || P != atLoadP_ || M != atLoadM_)) {
        stiffnessAtLoad_ = crackedStiffnessAtLoad(m, P, M);
        atLoadSource_ = m.MESH_SOURCE;
        atLoadFibers_ = m.NFIB();
        atLoadP_ = P;
        atLoadM_ = M;
    }
    const StiffnessAtLoad& a = stiffnessAtLoad_;
    // The same order as the fields made in createPropertyGroup: axis 1 before axis 2, the positive
    // side before the negative.
    const CrackedAtLoad* sides[] = {&a.axis1Positive, &a.axis1Negative, &a.axis2Positive, &a.axis2Negative};
    for (std::size_t i = 0; i < 4; ++i) {
        QString tip;
        // The first obstacle gives the reason. The mesh and the typed load are tested before the
        // stored result is looked at, because that result may come from an earlier mesh or load.
        // After them comes a problem of the whole result, then one of this axis and side.
        if (!current)
            tip = "Mesh the section first.";
        else if (!typedLoad)
            tip = "Type the axial force P (kN) and the moment M (kNm) as numbers above.";
        else if (!a.valid)
            tip = QString::fromStdString(a.problem);
        else if (!sides[i]->valid)
            tip = QString::fromStdString(sides[i]->problem);
        else
            tip = QString::fromStdString(Format("Cracked transformed second moment about the neutral axis under P "
                                                "%g kN and M %g kNm; compressed depth %0.1F mm",
                                                {P, M, sides[i]->depth}));
        // Repeats the conditions of the chain above; a new case there has to be added here too, or
        // a number and a reason would appear together.
        const bool ok = current && typedLoad && a.valid && sides[i]->valid;
        show(crackedAtLoadEdits_[i], ok ? fmt("%0.2F", sides[i]->I / 1e6) : QString("-"));
        crackedAtLoadEdits_[i]->setToolTip(tip);
    }
    // Without steel shapes the calculation is skipped and "-" is shown, so that a missing shape
    // does not read as a modulus of zero. The division by 1e3 matches the 10^3 mm3 of the labels.
    const PlasticModuli z = m.NSTEELPOLY() > 0 ? plasticModuli(m) : PlasticModuli{};
    show(plasticEdits_[0], m.NSTEELPOLY() > 0 ? fmt("%0.1F", z.ZX / 1e3) : QString("-"));
    show(plasticEdits_[1], m.NSTEELPOLY() > 0 ? fmt("%0.1F", z.ZY / 1e3) : QString("-"));
}

void MainWindow::recordCommand(const QString& name, const std::function<void()>& body)
{
    // The bare recording step, with the path and the saved mark passed along with the model. It
    // does not report errors or redraw; runCommand adds that, and the builder dialogs that call
    // this directly provide it themselves.
    SectionCommand::record(*undoStack_, workspace_.model, currentPath_, tracker_, name, body);
}

bool MainWindow::runCommand(const QString& name, const std::function<void()>& body, QWidget* parent)
{
    // A command without a name takes the title of the dialog it came from, and "Edit" when it came
    // from the main window or from no window at all. The result is the name of its undo step.
    const QString step = !name.isEmpty()            ? name
                         : parent && parent != this ? parent->windowTitle().trimmed()
                                                    : QString("Edit");
    // Kept outside the inner block, so that the wait cursor is gone before the message box opens.
    QString error;
    {
        const WaitCursor wait;
        try {
            // bad_alloc is derived from std::exception and has to be caught before it, or its own
            // message would never be used. The last handler keeps exceptions of other types from
            // passing through Qt's event loop, which does not support them.
            recordCommand(step, body);
        } catch (const std::bad_alloc&) {
            error = "There is not enough memory for this command.";
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        } catch (...) {
            error = "The command failed for an unknown reason.";
        }
    }
    // Redraws after a failure as well, so the window shows the model as the failed command left
    // it. It comes before the message, which blocks until it is closed.
    DRAW_STRU();
    if (error.isEmpty())
        return true;
    prompter_->error(parent ? parent : this, error);
    return false;
}

// ---------------------------------------------------------------- files

bool MainWindow::maybeSave()
{
    // Returns true when the caller may go on and replace the section.
    if (!isModified())
        return true;
    switch (prompter_->askSaveFirst(this, "The section has changed since it was last opened or saved.\n"
                                          "Save it first?")) {
    case Prompter::SaveChoice::Save:
        // The answer Save counts only if the file was really written: a cancelled file dialog or a
        // failed write gives false, and the caller stops with the unsaved work still in place.
        return saveSection();
    case Prompter::SaveChoice::Discard:
        return true;
    case Prompter::SaveChoice::Cancel:
        break;
    }
    // Reached by Cancel, and by any answer that the cases above do not return for.
    return false;
}

void MainWindow::newSection()
{
    // One question: unsaved work asks whether to save it (its No clears);
    // a section without changes asks whether to clear it.
    if (isModified() ? !maybeSave() : !prompter_->confirm(this, "Are You Sure to clear the Section??"))
        return;
    runCommand("New Section", [this] {
        // The mark is set after clearing, so that the empty section is the one counted as saved;
        // set before, it would describe the old section. The path is cleared too, so the next Save
        // asks for a name instead of writing over the old file.
        CLEAR_MODEL(workspace_.model);
        tracker_.markSaved(workspace_.model);
        currentPath_.clear();
    });
}

void MainWindow::openSection()
{
    // Asked before the file is chosen. Cancelling here, or in the file dialog afterwards, leaves
    // the section as it was.
    if (!maybeSave())
        return;
    const QString path = prompter_->openFileName(this, "Open Section", kSecFilter);
    if (!path.isEmpty())
        openSectionPath(path);
}

void MainWindow::rememberFile(const QString& path)
{
    // Called once a section file has been opened or written, never before, since it declares the
    // section to be identical to that file. The closing refresh takes the modified mark off the
    // title and shows the new name.
    tracker_.markSaved(workspace_.model);
    currentPath_ = path;
    lastDirectory_ = QFileInfo(path).absolutePath();
    addRecentFile(path);
    DRAW_STRU();
}

void MainWindow::addRecentFile(const QString& path)
{
    // The menu does not follow the store by itself, so it is refreshed after the change.
    settings_->addRecentFile(path);
    recentMenu_->refresh();
}

bool MainWindow::openPath(const QString& path)
{
    // "dxf" in any case is imported as a drawing; every other suffix is read as a section file. No
    // question about unsaved work is asked here: openPathAfterQuestion does that first.
    if (QFileInfo(path).suffix().compare("dxf", Qt::CaseInsensitive) == 0)
        return importDxfPath(path);
    return openSectionPath(path);
}

void MainWindow::openRecentFile(const QString& path)
{
    // The menu's signal is queued, so the lock is tested when the file is about to be opened and
    // not when it was chosen.
    if (sectionLocked_)
        return;
    // A file that has been moved or deleted leaves the list before the message appears, and the
    // section on screen is not touched: the question about saving has not been asked yet.
    if (!QFileInfo::exists(path)) {
        settings_->removeRecentFile(path);
        recentMenu_->refresh();
        prompter_->information(this, QString("%1 is no longer there: it was taken off the Recent Files list.")
                                         .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openPathAfterQuestion(path);
}

void MainWindow::openPathAfterQuestion(const QString& path)
{
    // The lock comes first, so that nobody is asked to save for a file that cannot be opened now.
    if (!sectionLocked_ && maybeSave())
        openPath(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused unless the end of the method is reached, so each early return needs no refusal of
    // its own.
    event->ignore();
    if (droppedFile(event->mimeData()).isEmpty())
        return;
    // The note explains why the cursor shows no drop. It is given only for a file that could
    // otherwise be opened.
    if (sectionLocked_) {
        setNote("A file cannot be opened while an analysis runs.");
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    event->ignore();
    const QString path = droppedFile(event->mimeData());
    // Tested again, as an analysis may have started or ended since the drag entered.
    // openPathAfterQuestion tests the lock once more when the queued call runs.
    if (path.isEmpty() || sectionLocked_)
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the application the file came from
    // waits for its end, and the save question is modal.
    QMetaObject::invokeMethod(
        this, [this, path] { openPathAfterQuestion(path); }, Qt::QueuedConnection);
}

bool MainWindow::openSectionPath(const QString& path)
{
    // The order inside matters: if reading throws, the lines after it are skipped and the section
    // keeps its old path and saved mark. Path and mark are also set here, within the recorded
    // step, and not only by rememberFile afterwards.
    const bool ok = runCommand("Open Section", [&] {
        openSectionFile(workspace_.model, path.toStdString());
        // velt:: is required: inside the class the plain name finds the member fitView, which
        // takes no arguments. The same holds for meshSection, checkSection, zoomIn and others
        // below.
        velt::fitView(workspace_.model, viewWidth(), viewHeight());
        tracker_.markSaved(workspace_.model);
        currentPath_ = path;
    });
    if (ok) {
        rememberFile(path);
        // The file brought its own material table and report title.
        materialDialog_->refresh();
        // The dialogs may be open and showing the previous section's values, so they are read anew
        // after the file has been opened.
        reportTitleDialog_->refresh();
    }
    return ok;
}

// Without a path the file dialog is asked. The result tells maybeSave whether the section was
// written.
bool MainWindow::saveSection() { return currentPath_.isEmpty() ? saveSectionAs() : saveSectionPath(currentPath_); }

bool MainWindow::saveSectionAs()
{
    // A section with a file of its own proposes that file; any other an
    // untitled name, never the name of a file it did not come from.
    const QString suggestion = !currentPath_.isEmpty()    ? currentPath_
                               : lastDirectory_.isEmpty() ? QString(kUntitled)
                                                          : QDir(lastDirectory_).filePath(kUntitled);
    const QString path = prompter_->saveFileName(this, "Save Section", kSecFilter, suggestion);
    // An empty path means the dialog was cancelled; nothing is written and the result is false,
    // which also stops a close or open waiting for it.
    return !path.isEmpty() && saveSectionPath(path);
}

bool MainWindow::saveSectionPath(const QString& path)
{
    // Goes through runCommand for its wait cursor and its error message. Only a successful write
    // reaches rememberFile, so after a failure the title keeps its modified mark and the section
    // its former path.
    const bool ok = runCommand([&] { saveSectionFile(workspace_.model, path.toStdString()); });
    if (ok)
        rememberFile(path);
    return ok;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open. The settings are stored after this point, so a
    // cancelled close writes nothing.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    saveSettings();
    emit closed();
}

void MainWindow::restoreSettings()
{
    // Goes into the model directly, outside the undo history, so a stored preference cannot be
    // undone at start.
    restoreModelSettings(*settings_, workspace_.model);
    if (const auto paper = restorePrinterSettings(*settings_, printer_))
        reportOutput_->setPdfPaper(*paper);
    // Replaces the designed size that the constructor set earlier.
    restoreWindowPlacement(*settings_, *this);
}

void MainWindow::saveSettings()
{
    // The counterpart of restoreSettings: model, printer with paper, window. A setting added to
    // one has to be added to the other, or it is lost at the next start.
    storeModelSettings(*settings_, workspace_.model);
    storePrinterSettings(*settings_, printer_, reportOutput_->pdfPaper());
    storeWindowPlacement(*settings_, *this);
    settings_->sync();
}

void MainWindow::restoreDefaultSettings()
{
    if (sectionLocked_ ||
        !prompter_->confirm(this, "Restore the default settings?\nThe display switches, the analysis step counts, "
                                  "the printer setting and the window size go back to those of a first start; "
                                  "the section and the Recent Files list stay as they are."))
        return;
    // A command of its own, so that the step counts come back with Undo as
    // after General Setting.
    runCommand("Restore Default Settings", [this] { defaultModelSettings(workspace_.model); });
    // From here on nothing is part of the undo step: Undo brings back the model's settings, but
    // not the printer, the paper or the window.
    defaultPrinterSettings(printer_);
    reportOutput_->setPdfPaper(QPageSize::A4);
    settings_->removePreferences();
    // The maximised and full-screen states are taken off first, because the designed geometry is
    // meant for a normal window; other state flags are kept.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    placeAtDesignedSize();
    // These dialogs show the values just reset and may be open, so they read them again.
    displayDialog_->refresh();
    generalDialog_->refresh();
    printerDialog_->refresh();
}

// ---------------------------------------------------------------- section

namespace {

QString problemList(const std::vector<std::string>& problems)
{
    // One line with a bullet for each problem. No line break follows the last one, so callers add
    // their own spacing.
    QStringList lines;
    for (const std::string& p : problems)
        lines << QString::fromStdString("\u2022 " + p);
    return lines.join('\n');
}

}  // namespace

void MainWindow::meshSection() { meshSectionFrom(this); }

bool MainWindow::meshSectionFrom(QWidget* parent)
{
    // Returns true once the section is meshed, false when the user declines or meshing fails. The
    // parent is the window the questions and messages appear over, so an analysis window can ask
    // for a mesh in its own name.
    SectionModel& m = workspace_.model;
    const std::vector<std::string> problems = velt::checkSection(m);
    // Problems do not forbid meshing, they only need a confirmation. Without problems the question
    // is skipped by short-circuit.
    if (!problems.empty() && !prompter_->confirm(parent, "Check Section found what cannot be right:\n" +
                                                             problemList(problems) + "\n\nMesh the section anyway?"))
        return false;
    // The text itself goes to the mesher and not MESH_SIZE: when the field holds something that is
    // no size, MESH_SIZE still has the last good number, and the mesh would silently be made with
    // that.
    const std::string text = meshSizeEdit_->text().toStdString();
    // Declared outside the command, as the warnings are needed after it has ended.
    MeshResult result;
    if (!runCommand(
            "Mesh Section",
            [&] {
                result = velt::meshSection(m, text, m.MESH_GRADES);
                velt::fitView(m, viewWidth(), viewHeight());
            },
            parent))
        return false;
    // Set after runCommand, whose refresh takes off an earlier mesh note when the mesh is not
    // current.
    setMeshNote(QString("Meshed (mesh size %1 mm): %2 fibers.")
                    .arg(QString::fromStdString(Format("%g", {m.MESH_SIZE})), number(m.NFIB())));
    // Warnings come with a mesh that was made, so they are shown but the result is still true.
    if (!result.warnings.empty()) {
        QStringList lines;
        for (const std::string& w : result.warnings)
            lines << QString::fromStdString(w);
        prompter_->information(parent, lines.join('\n'));
    }
    return true;
}

bool MainWindow::ensureCurrentMesh(QWidget* parent, QString* note)
{
    // note is optional. It is emptied at the start, so a caller finds text in it only when a mesh
    // was made during this call.
    if (note)
        note->clear();
    // Remembered before meshing, because afterwards the state no longer tells whether the old mesh
    // was out of date or missing.
    const MeshState before = meshState(workspace_.model);
    if (before == MeshState::Current)
        return true;
    // False means that there is no mesh to work with: the user declined or meshing failed, and the
    // reason has already been shown. The caller should not go on.
    if (!meshSectionFrom(parent ? parent : this))
        return false;
    const QString size = QString::fromStdString(Format("%g", {workspace_.model.MESH_SIZE}));
    const QString done = before == MeshState::OutOfDate
                             ? QString("The section was meshed again (mesh size %1 mm): the mesh was out of date.")
                             : QString("The section was meshed (mesh size %1 mm): it had no mesh.");
    // Replaces the note with the fiber count that meshSectionFrom has just written, giving the
    // reason for the new mesh instead.
    setMeshNote(done.arg(size));
    if (note)
        *note = done.arg(size);
    return true;
}

void MainWindow::checkSection()
{
    // Reports only and changes nothing. Unlike meshSectionFrom it also looks at whether the mesh
    // size suits the steel, using the model's size and not the text in the field.
    const std::vector<std::string> problems = velt::checkSection(workspace_.model);
    QString text = problems.empty() ? QString("Check Section found nothing that cannot be right.")
                                    : "Check Section found what cannot be right:\n" + problemList(problems);
    const std::vector<std::string> coarse = coarseMeshWarnings(workspace_.model, workspace_.model.MESH_SIZE);
    if (!coarse.empty())
        text += "\n\nThe mesh size is too coarse for some steel:\n" + problemList(coarse);
    prompter_->information(this, text);
}

void MainWindow::setSectionLocked(bool locked)
{
    // Needed for more than speed: a second lock would find the actions already disabled and
    // remember that as their normal state, and unlocking would then leave them disabled.
    if (locked == sectionLocked_)
        return;
    sectionLocked_ = locked;
    const Actions& a = actions;
    // A new command that changes the section has to join this list. Saving, exporting, selecting
    // rebars and zooming are not in it and stay usable during a run.
    for (QAction* action : {a.newSection,
                            a.openSection,
                            a.buildTypicalSection,
                            a.buildSteelSection,
                            a.buildCompositeSection,
                            a.meshSection,
                            a.deleteAllSection,
                            a.deleteAllMesh,
                            a.deleteSteelSection,
                            a.assignRebarProperties,
                            a.addSingleRebar,
                            a.addAlongLineRebars,
                            a.deleteSelectedRebars,
                            a.moveReplicateRebars,
                            a.placeRebars,
                            a.alignRebarsX,
                            a.alignRebarsY,
                            a.alignRebarsDir,
                            a.materialSetting,
                            a.generalSetting,
                            a.importFromCad,
                            a.importDxf,
                            a.restoreDefaults,
                            recentMenu_->menuAction()}) {
        // Set before setEnabled, because that emits changed, and keepToolTip then reads this
        // property to choose its note.
        action->setProperty(kLocked, locked);
        if (locked) {
            // Actions that were disabled for another reason must not come back enabled when the
            // run ends, so the former state is kept for each.
            enabledBeforeLock_[action] = action->isEnabled();
            action->setEnabled(false);
        } else {
            action->setEnabled(enabledBeforeLock_.value(action, true));
        }
        // setEnabled emits nothing when the state stays the same. An action that was disabled
        // already would keep its old tip without this extra signal.
        emit action->changed();
    }
    // Open dialogs that change the section go quiet too.
    std::vector<QWidget*> widgets = {concreteGradeBox_,   rebarGradeBox_, steelGradeBox_,    meshSizeEdit_,
                                     materialDialog_,     generalDialog_, assignDialog_,     moveDialog_,
                                     addAlongLineDialog_, placeDialog_,   reportTitleDialog_};
    // The three builder dialogs are kept in an array of their own and join here. Unlike the
    // actions, these widgets are simply enabled again after the run, with no memory of an earlier
    // state.
    widgets.insert(widgets.end(), builders_.begin(), builders_.end());
    for (QWidget* w : widgets)
        w->setEnabled(!locked);
    // In this mode the next click in the view would add a bar, so it ends with the lock. Selecting
    // and moving the view go on.
    if (locked && view_->editState().EDIT_MODE == MODE_ADD_REBAR)
        view_->endCurrentMode();
    // Undo and redo are not in the list above, as their state also depends on the stack;
    // updateUndoActions combines both.
    updateUndoActions();
}

void MainWindow::deleteAllSection()
{
    // Unlike newSection it leaves the path and the saved mark alone: the section keeps its file,
    // and Save would write the emptied section to it.
    if (prompter_->confirm(this, "Are You Sure to delete Section??"))
        runCommand("Delete All Section", [this] { CLEAR_MODEL(workspace_.model); });
}

void MainWindow::deleteAllMesh()
{
    // Asks no question, unlike the two other delete commands around it: the mesh can be made again
    // from the section.
    runCommand("Delete All Mesh", [this] {
        velt::deleteAllMesh(workspace_.model);
        velt::fitView(workspace_.model, viewWidth(), viewHeight());
    });
}

void MainWindow::deleteSteelSection()
{
    if (prompter_->confirm(this, "Are You Sure to delete Steel Section??"))
        runCommand("Delete Steel Section", [this] { velt::deleteSteelSection(workspace_.model); });
}

// ---------------------------------------------------------------- rebars

void MainWindow::selectRebars()
{
    // Changes the mode of the view and not the section's geometry, so it is not a recorded
    // command; text and drawing are refreshed by hand.
    startSelectRebars(view_->editState(), workspace_.model);
    updateModeText();
    DRAW_STRU();
}

void MainWindow::assignRebarProperties()
{
    // Entries that no longer apply are dropped first, so that the count below speaks of bars that
    // exist. With nothing selected the command does nothing.
    dropStaleSelection(workspace_.model);
    if (workspace_.model.NSEL() != 0)
        assignDialog_->present();
}

void MainWindow::deleteSelectedRebars()
{
    // With an empty selection no command is run, so no empty step enters the undo history. This
    // also covers the Delete key.
    if (workspace_.model.NSEL() != 0)
        runCommand("Delete Selected Rebars", [this] { DELETE_REBARS(workspace_.model); });
}

void MainWindow::addSingleRebar()
{
    // Only starts the mode. The bars are added by clicks in the view, which reach the history
    // through the command runner set in the constructor.
    startAddRebar(view_->editState());
    updateModeText();
}

void MainWindow::addAlongLineRebars()
{
    dropStaleSelection(workspace_.model);
    // The line needs exactly two selected bars; with one, three or none the dialog does not open.
    if (workspace_.model.NSEL() == 2)
        addAlongLineDialog_->present();
}

void MainWindow::alignRebarsX()
{
    // The selection is not tested here. If the alignment throws, runCommand shows the text of the
    // exception; the two commands below work alike.
    runCommand("Align Rebars along X", [this] { velt::alignRebarsAlongX(workspace_.model); });
}

void MainWindow::alignRebarsY()
{
    runCommand("Align Rebars along Y", [this] { velt::alignRebarsAlongY(workspace_.model); });
}

void MainWindow::alignRebarsDir()
{
    runCommand("Align Rebars along Direction", [this] { velt::alignRebarsAlongDir(workspace_.model); });
}

void MainWindow::moveReplicateRebars() { moveDialog_->present(); }

void MainWindow::placeRebars() { placeDialog_->present(); }

// ---------------------------------------------------------------- view

void MainWindow::moveView()
{
    startMoveView(view_->editState());
    updateModeText();
}

void MainWindow::fitView()
{
    // Runs as a command with wait cursor, error message and full refresh, while zoomIn and zoomOut
    // change the model's view directly and only repaint.
    runCommand("Fit Section to View", [this] { velt::fitView(workspace_.model, viewWidth(), viewHeight()); });
}

// Zooming moves the view only: the view repaints, nothing else changes.
void MainWindow::zoomIn()
{
    velt::zoomIn(workspace_.model);
    view_->update();
}

void MainWindow::zoomOut()
{
    velt::zoomOut(workspace_.model);
    view_->update();
}

void MainWindow::refreshView() { DRAW_STRU(); }

void MainWindow::endMode() { view_->endCurrentMode(); }

// ---------------------------------------------------------------- history

void MainWindow::undo() { moveInHistory(true); }

void MainWindow::redo() { moveInHistory(false); }

void MainWindow::moveInHistory(bool back)
{
    // The actions are disabled in these cases already; the test keeps the rule for any other
    // caller too. With nothing to undo or redo the refresh below is skipped.
    if (sectionLocked_ || !(back ? undoStack_->canUndo() : undoStack_->canRedo()))
        return;
    SectionModel& m = workspace_.model;
    // Taken before the step, to compare the section's extent afterwards. The comparison is exact:
    // a change in one of the four limits fits the view again, while undoing a change of grade
    // leaves the zoom alone.
    const std::array<double, 4> zone = {m.ZONE_XMIN, m.ZONE_XMAX, m.ZONE_YMIN, m.ZONE_YMAX};
    if (back)
        undoStack_->undo();
    else
        undoStack_->redo();
    // The view stays where it is, unless the section that comes back has
    // another extent and might lie outside it.
    if (zone != std::array<double, 4>{m.ZONE_XMIN, m.ZONE_XMAX, m.ZONE_YMIN, m.ZONE_YMAX})
        velt::fitView(m, viewWidth(), viewHeight());
    // These dialogs show values from the model and may be open during the step. A new dialog of
    // that kind has to be listed here, or it would go on showing values from before the undo.
    for (ToolDialog* dialog : std::initializer_list<ToolDialog*>{materialDialog_, generalDialog_, assignDialog_,
                                                                 moveDialog_, placeDialog_, reportTitleDialog_})
        dialog->refresh();
    DRAW_STRU();
}

void MainWindow::updateUndoActions()
{
    // One loop serves both directions; the flag says which half of the stack an action asks.
    const std::pair<QAction*, bool> moves[] = {{actions.undo, true}, {actions.redo, false}};
    for (const auto& [action, back] : moves) {
        const QString step = back ? undoStack_->undoText() : undoStack_->redoText();
        // Undoing a mesh reads "Undo Mesh Section"; without a named step only "Undo" remains, with
        // no space at its end.
        action->setText((back ? QString("&Undo") : QString("&Redo")) + (step.isEmpty() ? QString() : " " + step));
        action->setEnabled(!sectionLocked_ && (back ? undoStack_->canUndo() : undoStack_->canRedo()));
        // Set by hand here, as these two actions do not go through keepToolTip: their text changes
        // with every step, and a base captured once would soon be wrong.
        action->setToolTip(sectionLocked_ ? plain(action->text()) + kWhileLocked : plain(action->text()));
    }
}

// ---------------------------------------------------------------- exchange

namespace {

QString sentences(const std::vector<std::string>& lines)
{
    // Joins the lines of an import report for one message box, without the bullets that
    // problemList adds.
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out.join('\n');
}

}  // namespace

QString MainWindow::exportSuggestion(const QString& suffix) const
{
    if (!currentPath_.isEmpty()) {
        const QFileInfo file(currentPath_);
        // completeBaseName cuts at the last dot only: "pier.v2.sec" with "dxf" gives "pier.v2.dxf"
        // in the same folder.
        return file.dir().filePath(file.completeBaseName() + "." + suffix);
    }
    const QString name = QFileInfo(kUntitled).completeBaseName() + "." + suffix;
    // A section without a file proposes "Untitled" with the suffix, in the folder last used, or as
    // a bare name when there has been none.
    return lastDirectory_.isEmpty() ? name : QDir(lastDirectory_).filePath(name);
}

void MainWindow::importDxf()
{
    // The lock is tested before the question, so that nobody is asked to save for an import that
    // cannot happen.
    if (sectionLocked_ || !maybeSave())
        return;
    const QString path = prompter_->openFileName(this, "Import DXF File", kDxfFilter);
    if (!path.isEmpty())
        importDxfPath(path);
}

bool MainWindow::importDxfPath(const QString& path)
{
    // Tested here too, because openPath reaches this method without passing through importDxf. The
    // question about unsaved work is left to the callers.
    if (sectionLocked_)
        return false;
    DxfImportReport report;
    // If the import throws, the path is not cleared and the section keeps its file. After a
    // successful one Save asks for a name, so the drawing cannot overwrite the previous section's
    // file. Unlike openSectionPath, this does not mark the section as saved.
    if (!runCommand("Import DXF File", [&] {
            report = importDxfFile(workspace_.model, path.toStdString());
            velt::fitView(workspace_.model, viewWidth(), viewHeight());
            // The drawing is a new section: it has no section file of its own yet.
            currentPath_.clear();
        }))
        return false;
    // The folder and the recent list are updated only after success, so a file that could not be
    // read does not enter the list.
    lastDirectory_ = QFileInfo(path).absolutePath();
    addRecentFile(path);
    DRAW_STRU();
    prompter_->information(this, sentences(describeDxfImport(report)));
    return true;
}

void MainWindow::exportDxf()
{
    const QString path = prompter_->saveFileName(this, "Export DXF File", kDxfFilter, exportSuggestion("dxf"));
    // Writes a copy in another format: the section keeps its own path and saved mark, so
    // rememberFile is not called.
    if (!path.isEmpty())
        runCommand([&] { exportDxfFile(workspace_.model, path.toStdString()); });
}

void MainWindow::exportXtract()
{
    const QString path =
        prompter_->saveFileName(this, "Export XTRACT Input File", kXtractFilter, exportSuggestion("xpj"));
    if (path.isEmpty())
        return;
    // The filter offers all files, so a section file can be picked here in spite of the proposed
    // name. Such a file is overwritten only after a second question, which names it.
    if (isSectionFile(path.toStdString()) &&
        !prompter_->confirm(this, QString("%1 is a section file.\nWrite the XTRACT input file over it?")
                                      .arg(QDir::toNativeSeparators(path))))
        return;
    runCommand([&] { exportXtractFile(workspace_.model, path.toStdString()); });
}

void MainWindow::importFromCad()
{
    if (sectionLocked_)
        return;
    // Reach the CAD application before asking anything: where there is
    // none, saying so is all the command does.
    std::unique_ptr<CadDocument> doc;
    // Three conditions in this order: a failed connection has already shown its message, an empty
    // document stops without one, and only with a document in hand is the question about unsaved
    // work asked.
    if (!runCommand([&] { doc = cadConnector_(workspace_.model.CAD_PROGID); }) || !doc || !maybeSave())
        return;
    CadImportReport report;
    if (!runCommand("Import From AutoCAD", [&] {
            report = velt::importFromCad(workspace_.model, *doc);
            velt::fitView(workspace_.model, viewWidth(), viewHeight());
            // The section gives up its file only when the outline came from the drawing, as it is
            // then a new section. If the import took no outline, the section on screen is still
            // the same one and keeps its path.
            if (report.outlineTaken)
                currentPath_.clear();
        }))
        return;
    DRAW_STRU();
    prompter_->information(this, sentences(describeCadImport(report)));
}

}  // namespace velt
