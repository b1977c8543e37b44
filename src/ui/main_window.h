#pragma once
// The main window: owner of the section view, the tool bar, the side panel,
// the menu and the status bars, and the place every command starts from.
// Commands are core functions; the slots here gather their inputs, run them,
// repaint and show errors.

#include <QHash>
#include <QMainWindow>
#include <QPrinter>

#include <array>
#include <functional>
#include <memory>

#include "analysis/section_stiffness.h"
#include "io/cad_link.h"
#include "ui/workspace.h"
#include "ui/change_tracker.h"
#include "ui/command_icons.h"
#include "ui/prompter.h"
#include "ui/tool_dialog.h"

class QAction;
class QComboBox;
class QUndoStack;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace velt {

class AboutDialog;
class AddAlongLineDialog;
class AnalysisRunner;
class AnalysisWindow;
class AssignDiameterDialog;
class BuilderDialog;
class DataTableWindow;
class DisplaySettingDialog;
class GeneralSettingDialog;
class ReportTitleDialog;
class LoadWindow;
class MaterialDialog;
class MoveRebarsDialog;
class MphiWindow;
class PanelStatusBar;
class PlaceRebarsDialog;
class PmmWindow;
class PmWindow;
class PrinterSettingDialog;
class RecentFilesMenu;
class ReportOutput;
class SectionStateWindow;
class SectionView;
class SettingsStore;

class MainWindow : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    // A window whose settings live only as long as it does.
    explicit MainWindow(Workspace& workspace, QWidget* parent = nullptr);
    // A window that starts with the settings kept in `settings` (the window's
    // place, display switches, step counts, printer, recent files, dialog
    // folders) and keeps them there when it closes.
    MainWindow(Workspace& workspace, std::unique_ptr<SettingsStore> settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every command, shared by the tool bar, the side panel and the menu:
    // enabling an action enables all three. Commands whose windows are not
    // built yet are disabled; connect them to their window and enable them.
    struct Actions {
        // File
        QAction* newSection = nullptr;
        QAction* openSection = nullptr;
        QAction* saveSection = nullptr;
        QAction* saveSectionAs = nullptr;
        QAction* close = nullptr;
        // Edit: the undo history of the section (section_command.h)
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        // Define
        QAction* materialSetting = nullptr;
        QAction* displaySetting = nullptr;
        QAction* generalSetting = nullptr;
        QAction* printerSetting = nullptr;
        QAction* reportTitle = nullptr;
        QAction* restoreDefaults = nullptr;
        // Section
        QAction* buildTypicalSection = nullptr;
        QAction* buildSteelSection = nullptr;
        QAction* buildCompositeSection = nullptr;
        QAction* meshSection = nullptr;
        QAction* checkSection = nullptr;
        QAction* deleteAllSection = nullptr;
        QAction* deleteAllMesh = nullptr;
        QAction* deleteSteelSection = nullptr;
        // Rebar
        QAction* selectRebars = nullptr;
        QAction* assignRebarProperties = nullptr;
        QAction* addSingleRebar = nullptr;
        QAction* addAlongLineRebars = nullptr;
        QAction* deleteSelectedRebars = nullptr;
        QAction* moveReplicateRebars = nullptr;
        QAction* placeRebars = nullptr;
        QAction* alignRebarsX = nullptr;
        QAction* alignRebarsY = nullptr;
        QAction* alignRebarsDir = nullptr;
        // View
        QAction* moveView = nullptr;
        QAction* fitView = nullptr;
        QAction* zoomIn = nullptr;
        QAction* zoomOut = nullptr;
        QAction* refreshView = nullptr;
        QAction* endMode = nullptr;  // Escape
        // CAD and exchange (later)
        QAction* importFromCad = nullptr;
        QAction* importDxf = nullptr;
        QAction* exportDxf = nullptr;
        QAction* exportXtract = nullptr;
        // Analysis (later)
        QAction* pmAnalysis = nullptr;
        QAction* mphiAnalysis = nullptr;
        QAction* pmmSurface = nullptr;
        QAction* importLoading = nullptr;
        QAction* showTable = nullptr;
        QAction* sectionState = nullptr;
        // Help
        QAction* about = nullptr;
        QAction* help = nullptr;
    };
    Actions actions;

    Workspace& workspace() { return workspace_; }
    SectionModel& model() override { return workspace_.model; }
    SectionView* view() const { return view_; }
    // The drawing area's size: what the view fit and the mouse work in.
    int viewWidth() const;
    int viewHeight() const;
    QPrinter& printer() { return printer_; }

    // Repaints the view and shows the counts, the mesh state, the section
    // properties and the title as the model stands; then says sectionChanged.
    void DRAW_STRU() override;
    using CommandHost::runCommand;
    bool runCommand(const QString& name, const std::function<void()>& body, QWidget* parent = nullptr) override;
    // Runs `body` as a step of the undo history named `name` without showing
    // its errors: an exception is passed on to the caller.
    void recordCommand(const QString& name, const std::function<void()>& body);
    QUndoStack& undoStack() { return *undoStack_; }
    bool ensureCurrentMesh(QWidget* parent, QString* note = nullptr) override;

    // While an analysis runs on a copy of the section, every command that
    // changes the section or its mesh is disabled (and enabled again as it
    // was when unlocked): New, Open, the builders, meshing, the deletions,
    // rebar edits, the material and general settings, the section imports,
    // undo and redo, the grade boxes and the mesh size. (The load window locks its own
    // commands that change the combinations.)
    void setSectionLocked(bool locked);
    bool sectionLocked() const { return sectionLocked_; }

    // The one analysis that may run at a time, and the analysis windows.
    AnalysisRunner& analysisRunner() { return *runner_; }
    PmWindow* pmWindow() const { return pmWindow_; }
    LoadWindow* loadWindow() const { return loadWindow_; }
    MphiWindow* mphiWindow() const { return mphiWindow_; }
    PmmWindow* pmmWindow() const { return pmmWindow_; }
    DataTableWindow* dataTableWindow() const { return dataTableWindow_; }
    // Where the printed reports go: the printer, or PDF files.
    ReportOutput& reportOutput() { return *reportOutput_; }
    SectionStateWindow* stateWindow() const { return stateWindow_; }

    Prompter& prompter() override { return *prompter_; }
    void setPrompter(std::unique_ptr<Prompter> prompter) { prompter_ = std::move(prompter); }

    // Whether the model holds changes the last open or save did not store.
    bool isModified() const { return tracker_.changed(workspace_.model); }
    // The file the section was last opened from or saved to; empty for a
    // section that has none (new or generated).
    const QString& currentFile() const { return currentPath_; }
    // Asks whether to save a changed section first; false when the user
    // cancels (or the save fails), so that the caller stops. Every command
    // that replaces the section asks this first.
    bool maybeSave();
    // Open and save without their file dialogs.
    bool openSectionPath(const QString& path);
    bool saveSectionPath(const QString& path);
    // Import DXF without its dialogs (neither the file nor the save question).
    bool importDxfPath(const QString& path);
    // Opens a section file, or imports a DXF drawing (by the name's
    // extension), without the save question: the file given at start, a
    // dropped or a recent one.
    bool openPath(const QString& path);
    // The same after the unsaved-work question; nothing while an analysis
    // runs.
    void openPathAfterQuestion(const QString& path);
    // A file of the Recent Files list: one that has gone is said so and
    // taken off the list; any other is opened after the save question.
    void openRecentFile(const QString& path);
    // The display switches, step counts, printer setting and window size go
    // back to their defaults (after a question); the section, the recent
    // files and the dialogs' folders stay.
    void restoreDefaultSettings();
    SettingsStore& settings() { return *settings_; }
    RecentFilesMenu* recentFilesMenu() const { return recentMenu_; }
    // How the CAD import reaches the CAD application; where none can be
    // reached, the command says so and changes nothing.
    void setCadConnector(CadConnector connector) { cadConnector_ = std::move(connector); }

    // The commands.
    void newSection();
    void openSection();
    bool saveSection();
    bool saveSectionAs();
    void meshSection();
    // Meshes with the settings of the "Material and Mesh Setting" group; a
    // section Check Section finds problems in asks first whether to go on.
    // Returns whether the section was meshed.
    bool meshSectionFrom(QWidget* parent);
    void checkSection();
    void deleteAllSection();
    void deleteAllMesh();
    void deleteSteelSection();
    void selectRebars();
    void assignRebarProperties();
    void deleteSelectedRebars();
    void addSingleRebar();
    void addAlongLineRebars();
    void alignRebarsX();
    void alignRebarsY();
    void alignRebarsDir();
    void moveReplicateRebars();
    void placeRebars();
    void moveView();
    void fitView();
    void zoomIn();
    void zoomOut();
    void refreshView();
    void endMode();
    void importFromCad();
    void importDxf();
    void exportDxf();
    void exportXtract();
    // Undo and redo; both refit the view when the outline or the steel
    // shapes come back different.
    void undo();
    void redo();

signals:
    // The window was closed: the program ends.
    void closed();
    // The section or its results may have changed (the view was repainted
    // after a command): windows showing results check whether those still
    // belong to the section.
    void sectionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A section file or DXF drawing dropped on the window opens as from the
    // Recent Files list; nothing is taken while an analysis runs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // `toolTip`, where given, replaces the caption as the tool tip.
    QAction* makeAction(const QString& menuText, const QString& panelCaption, CommandIcon icon,
                        void (MainWindow::*slot)(), const QString& toolTip = {});
    void createActions();
    void createMenu();
    void createToolBar();
    QWidget* createSidePanel();
    QWidget* createPropertyGroup(QWidget* parent);
    void createDialogs();
    void updateCounts();
    void updateModeText();
    void updateTitle();
    void showSettings();
    void refreshProperties();
    void setNote(const QString& note);
    // A note about the mesh just made: it goes when the mesh it speaks of is
    // no longer the section's.
    void setMeshNote(const QString& note);
    bool meshNote_ = false;
    void rememberFile(const QString& path);
    void addRecentFile(const QString& path);
    void placeAtDesignedSize();
    void restoreSettings();
    void saveSettings();
    void moveInHistory(bool back);
    void updateUndoActions();
    // The name a save dialog of an export proposes: the section's own file
    // with `suffix`, or an untitled one.
    QString exportSuggestion(const QString& suffix) const;

    Workspace& workspace_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Prompter> prompter_;
    ChangeTracker tracker_;
    QString currentPath_;
    QUndoStack* undoStack_ = nullptr;
    QString lastDirectory_;
    QPrinter printer_;
    bool sectionLocked_ = false;
    QHash<QAction*, bool> enabledBeforeLock_;
    CadConnector cadConnector_ = unreachableCadConnector();

    SectionView* view_ = nullptr;
    PanelStatusBar* statusBar1_ = nullptr;
    PanelStatusBar* statusBar2_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    RecentFilesMenu* recentMenu_ = nullptr;
    QComboBox* concreteGradeBox_ = nullptr;  // ComboBox2
    QComboBox* rebarGradeBox_ = nullptr;  // ComboBox3
    QComboBox* steelGradeBox_ = nullptr;  // ComboBox1
    QLineEdit* meshSizeEdit_ = nullptr;  // Edit1
    QLineEdit* sectionAreaEdit_ = nullptr;  // Edit2
    QLineEdit* rebarAreaEdit_ = nullptr;  // Edit3
    QLineEdit* rebarRatioEdit_ = nullptr;  // Edit4
    QLineEdit* steelAreaEdit_ = nullptr;  // Edit5
    QLineEdit* steelRatioEdit_ = nullptr;  // Edit6
    // Area, centroid X and Y, Ixx, Iyy of the gross and the transformed
    // section.
    std::array<QLineEdit*, 5> grossEdits_{};
    std::array<QLineEdit*, 5> transformedEdits_{};
    // From the mesh: the principal axis 1's angle, I1 and I2 of the gross and
    // the transformed section; the cracked transformed I1, I2 either way; the
    // steel shapes' plastic moduli. Recomputed only when the mesh changes.
    std::array<QLineEdit*, 3> grossAxisEdits_{}, transformedAxisEdits_{};
    std::array<QLineEdit*, 4> crackedEdits_{};
    std::array<QLineEdit*, 2> plasticEdits_{};
    MeshSource stiffnessSource_ = 0;
    int stiffnessFibers_ = -1;
    SectionStiffness stiffness_;
    // The cracked I1, I2 either way under the axial force and the moment
    // typed beside them; recomputed when the mesh or either number changes.
    QLineEdit* stiffnessPEdit_ = nullptr;
    QLineEdit* stiffnessMEdit_ = nullptr;
    std::array<QLineEdit*, 4> crackedAtLoadEdits_{};
    MeshSource atLoadSource_ = 0;
    int atLoadFibers_ = -1;
    double atLoadP_ = 0, atLoadM_ = 0;
    StiffnessAtLoad stiffnessAtLoad_;

    // The dialogs, created once after the window itself, in this order.
    MaterialDialog* materialDialog_ = nullptr;  // TForm4
    DisplaySettingDialog* displayDialog_ = nullptr;  // TForm5
    AssignDiameterDialog* assignDialog_ = nullptr;  // TForm6
    MoveRebarsDialog* moveDialog_ = nullptr;  // TForm7
    GeneralSettingDialog* generalDialog_ = nullptr;  // TForm8
    PrinterSettingDialog* printerDialog_ = nullptr;  // TForm10
    ReportTitleDialog* reportTitleDialog_ = nullptr;
    AddAlongLineDialog* addAlongLineDialog_ = nullptr;  // TForm11
    AboutDialog* aboutDialog_ = nullptr;  // TForm12
    PlaceRebarsDialog* placeDialog_ = nullptr;
    std::array<BuilderDialog*, 3> builders_{};  // TForm2, TForm13, TForm18
    AnalysisRunner* runner_ = nullptr;
    PmWindow* pmWindow_ = nullptr;  // TForm3
    LoadWindow* loadWindow_ = nullptr;  // TForm9
    MphiWindow* mphiWindow_ = nullptr;  // TForm16
    PmmWindow* pmmWindow_ = nullptr;  // TForm17
    DataTableWindow* dataTableWindow_ = nullptr;  // TForm14
    std::unique_ptr<ReportOutput> reportOutput_;
    SectionStateWindow* stateWindow_ = nullptr;  // "Section State"
};

}  // namespace velt
