#pragma once
// The tool bar's and side panel's icons, drawn by the program itself.

#include <QIcon>

namespace velt {

enum class CommandIcon {
    New,
    Open,
    Save,
    BuildTypical,
    BuildSteel,
    BuildComposite,
    Mesh,
    DeleteSection,
    DeleteMesh,
    DeleteSteel,
    RunPmm,
    MPhi,
    PmmSurface,
    LoadCombinations,
    DataTable,
    ExportXtract,
    ExportDxf,
    ImportDxf,
    ImportCad,
    GeneralSetting,
    Material,
    Printer,
    Display,
    About,
    MoveView,
    Fit,
    ZoomIn,
    ZoomOut,
    Refresh,
    SelectRebars,
    AddSingleRebar,
    AddAlongLine,
    AssignRebar,
    DeleteRebars,
    MoveRebars,
    AlignX,
    AlignY,
    AlignDir,
};

QIcon commandIcon(CommandIcon kind);

}  // namespace velt
