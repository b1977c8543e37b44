// The image command of velt-section-cli: runs an analysis as its command
// does and paints the picture its window shows into a PNG file, with the
// same picture functions as the windows.

#include <QPainter>

#include <algorithm>
#include <iostream>
#include <set>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "view/view_fit.h"
#include "app/cli_analysis_common.h"
#include "app/cli_pictures.h"
#include "draw/curve_plots.h"
#include "draw/pmm_surface_view.h"
#include "draw/section_picture.h"
#include "draw/section_plan.h"
#include "io/sec_file.h"
#include "model/errors.h"
#include "report/text_reports.h"

namespace velt::cli {

namespace {

// The analysis image's and the surface view's size in their windows.
constexpr int kImageW = 534, kImageH = 439;
// These sizes serve twice in runImage: as the defaults of --width and --height, and as the base
// size handed to writePicture.
constexpr int kSurfaceW = 614, kSurfaceH = 517;

// A new kind needs more than an entry here: the last branches of the analysis and painting chains
// in runImage take whatever is left as pmm, and optionsOf gives an unlisted kind no options.
const std::vector<std::string> kKinds = {"pm", "mm", "mphi", "pmm", "section", "view"};

// The options each kind takes besides --output, --width and --height.
std::set<std::string> optionsOf(const std::string& kind)
{
    // Taken from analysisOptions rather than listed again, so an option added there is accepted
    // here as well.
    std::set<std::string> mesh;
    for (const OptionSpec& o : analysisOptions())
        mesh.insert(o.name);
    std::set<std::string> own;
    if (kind == "pm")
        own = {"angle", "pm-steps", "markers", "loads", "min-p", "min-mx", "min-my"};
    else if (kind == "mm")
        own = {"axial", "mm-steps", "markers", "loads", "min-p", "min-mx", "min-my"};
    else if (kind == "mphi")
        own = {"axial", "max-strain", "mphi-steps", "axis", "negative"};
    else if (kind == "pmm")
        own = {"pm-steps"};
    else if (kind == "view")
        own = {"mesh"};
    else
        return {};
    // Section has already returned with an empty set, so it refuses even the mesh options; the
    // other kinds take them besides their own.
    own.insert(mesh.begin(), mesh.end());
    return own;
}

// The older --steps as the step count of the picture's analysis.
Args withSteps(Args args, const std::string& kind)
{
    // pm and pmm share --pm-steps, so both end in the last choice.
    const std::string own = kind == "mm" ? "mm-steps" : kind == "mphi" ? "mphi-steps" : "pm-steps";
    // For section the option stays under its old name, and runImage then refuses it as one that
    // does not apply.
    if (args.has("steps") && kind != "section" && kind != "view") {
        if (args.has(own))
            throw UsageError("--steps and --" + own + " are the same option");
        // The whole list of values moves to the new name: "image mm --steps 48" goes on as
        // --mm-steps 48. Args came in by value, so the caller's copy keeps --steps.
        args.values[own] = args.values["steps"];
        args.values.erase("steps");
    }
    return args;
}

// Works in three stages: the command line is checked, the section is loaded and analysed into m
// and r, and the picture is painted from them. Keep checks that need no model in the first stage,
// so that bad usage is reported before a long analysis.
int runImage(const Args& given)
{
    // The renaming comes before the check against optionsOf, whose own lists hold only the newer
    // names.
    const Args args = withSteps(given, given.positional[0]);
    const std::string kind = args.positional[0];
    const std::string& path = args.positional[1];
    // Must come before optionsOf, which returns an empty set for an unknown kind; the complaint
    // would otherwise be about some option instead of the kind.
    if (std::find(kKinds.begin(), kKinds.end(), kind) == kKinds.end())
        throw UsageError("the picture must be pm, mm, mphi, pmm, section or view, not '" + kind + "'");
    const std::set<std::string> allowed = optionsOf(kind);
    // The four names spelled out here are good for every kind. The map is sorted, so of several
    // wrong options the alphabetically first is named.
    for (const auto& [name, values] : args.values)
        if (name != "output" && name != "width" && name != "height" && name != "format" && !allowed.count(name))
            throw UsageError("--" + name + " does not apply to image " + kind);
    if (!args.has("output"))
        throw UsageError("-o OUT.png is required");
    const std::string format = pictureFormat(args.get("output", ""), args.get("format", ""));
    const bool surface = kind == "pmm";
    const int W = pictureSide(args, "width", surface ? kSurfaceW : kImageW);
    const int H = pictureSide(args, "height", surface ? kSurfaceH : kImageH);
    // Can be read for every kind, because --markers has already been refused for those that do not
    // take it.
    const LoadMarkers markers = markersOption(args);

    // r stays empty for section and view, whose painting below reads only the model.
    SectionModel m = FormCreate();
    AnalysisResults r;
    PmmView view;
    SolverState st;
    if (kind == "section") {
        openSectionFile(m, path);
    } else if (kind == "view") {
        // As the main window shows the file just opened (and then meshed).
        m = args.has("mesh") ? meshedSection(path, args) : FormCreate();
        // With --mesh, meshedSection was given the path and has loaded the file already; only the
        // fresh model still needs it.
        if (!args.has("mesh"))
            openSectionFile(m, path);
        // Fitted to the requested size, which is also the base size passed to writePicture for
        // this kind, so the fit and the drawing agree.
        fitView(m, W, H);
    } else {
        // Options are read before the section is meshed: a bad one costs nothing.
        MphiInput in;
        double angle = 0;
        int steps = 0;
        if (kind == "pm" || kind == "pmm") {
            // For pmm this always gives 0, as that kind refuses --angle, and the surface analysis
            // is not handed the angle.
            angle = args.number("angle", 0);
            steps = stepsOption(args, "pm-steps", 30, checkPmSteps);
        } else if (kind == "mm") {
            // Called only for its check: a text that is not a number throws here, before meshing.
            // The value is dropped, and runMmAnalysis later gets the option's text, or "1000"
            // without one.
            args.number("axial", 0);
            steps = stepsOption(args, "mm-steps", 24, checkMmSteps);
        } else {
            in = mphiOptions(args);
        }
        m = meshedSection(path, args);
        // The step counts are set only now because the line that meshes replaces the whole model;
        // set earlier they would be lost.
        if (kind == "pm" || kind == "pmm")
            m.PM_STEPS = steps;
        if (kind == "mm")
            m.MM_STEPS = steps;
        // When the critical combination is to be marked, the import is left out here and
        // checkCombinations below receives args, with --loads in it.
        if (args.has("loads") && !markers.critical)
            importLoads(m, args.get("loads", ""));
        if (kind == "pm")
            analyse(path, st, [&] { runPmAnalysis(m, r, st, angle); });
        else if (kind == "mm")
            analyse(path, st, [&] { runMmAnalysis(m, r, st, args.get("axial", "1000")); });
        else if (kind == "mphi")
            analyse(path, st, [&] { runMphiAnalysis(m, r, st, in); });
        else
            analyse(path, st, [&] { runPmmSurface(m, r, st); });
        // Has to run before the painting, which is handed this model together with the markers.
        if (markers.critical)
            checkCombinations(m, path, args);
    }

    // Made only once the analysis has succeeded, and kept until the function returns, so that all
    // painting happens during its life.
    const PaintSession session;
    // The section view is drawn at the picture's own size, as the window draws
    // it at the view's: its marks and text keep their pixel sizes.
    const bool sectionView = kind == "view";
    // The base size against which the picture grows: a pm picture with --width 1068 --height 878
    // is twice 534 by 439, so its text and lines double. For view the base equals the request and
    // the factor is 1.
    const int W0 = sectionView ? W
                   : surface   ? kSurfaceW
                               : kImageW,
              H0 = sectionView ? H
                   : surface   ? kSurfaceH
                               : kImageH;
    writePicture(args.get("output", ""), format, W, H, W0, H0, [&](QPainter& painter, const PaintContext& context) {
        // These hide the outer W and H on purpose of the drawing: here they are the sides of the
        // rectangle being painted, and pmmDraw needs those.
        const int W = context.rect.width(), H = context.rect.height();
        if (kind == "pm") {
            GEN_PM_CURVE_IMAGE(painter, context, r, m, markers);
        } else if (kind == "mm") {
            GEN_MM_CURVE_IMAGE(painter, context, r, m, markers);
        } else if (kind == "mphi") {
            GEN_M_fai_CURVE_IMAGE(painter, context, r);
        } else if (kind == "section") {
            drawSectionPlan(painter, context, m);
        } else if (kind == "view") {
            DRAW_STRU(painter, sectionViewContext(m, context.rect), m);
        } else {
            // The window's first Draw: scales 1, its first turn, fitted.
            view = pmmStartView();
            // Must precede drawPmmSurface, which paints from the view fitted here to the rectangle
            // and its margins.
            pmmDraw(r.PMM, view, 1, 1, 1, W, H, pmmMargins(context, nullptr));
            drawPmmSurface(painter, context, r.PMM, view);
        }
    });
    return EXIT_DONE;
}

// Initializing this constant registers the command at start-up. An option listed here must also be
// named in optionsOf for its kinds, or runImage refuses it although the help shows it.
const bool registered = [] {
    std::vector<OptionSpec> options = {
        outputOption("OUT.png", "the picture (required; its suffix names the format unless --format does; PNG on "
                                "standard output)"),
        {"format", "png|jpg|bmp|svg|pdf",
         "the picture's format: pixels (png, jpg, bmp) or vectors (svg, pdf; a page of W x H pixels at 96 dpi); text "
         "and "
         "lines grow with --width and --height"},
        {"width", "W", "picture width in pixels (default 534, pmm 614)"},
        {"height", "H", "picture height in pixels (default 439, pmm 517)"},
        {"angle", "DEG", "pm: moment angle in degrees, as the pm command takes it (default 0)"},
        {"axial", "KN", "mm, mphi: axial force in kN, compression positive (default 1000)"},
        {"pm-steps", "N", "pm, pmm: P-M axial-force steps per side (default 30)"},
        {"mm-steps", "N", "mm: Mx-My angle steps over the full circle (default 24)"},
        {"mphi-steps", "N", "mphi: moment-curvature steps (default 20)"},
        {"steps", "N", "pm, mm, mphi, pmm: the older name of the picture's --pm-steps, --mm-steps or --mphi-steps"},
        {"max-strain", "E", "mphi: largest compressive strain of the last step (default 0.0035)"},
        {"axis", "x|y", "mphi: x My, about the X axis (default); y Mx, about the Y axis"},
        {"negative", "", "mphi: negative moment"},
        {"mesh", "", "view: mesh the section first (at --mesh-size, or the file's mesh size)"},
        {"markers", "none|critical|all|both",
         "pm, mm: load combinations marked (default none): the critical one in blue (runs Check Member), all "
         "in grey, or both"},
        {"loads", "FORCES.csv", "pm, mm: load combinations read as the check command reads them (default: the file's)"},
        {"min-p", "KN", "pm, mm: least axial force of Check Member (default 0: none)"},
        {"min-mx", "KNM", "pm, mm: least moment Mx of Check Member (default 0: none)"},
        {"min-my", "KNM", "pm, mm: least moment My of Check Member (default 0: none)"},
    };
    const std::vector<OptionSpec> mesh = analysisOptions();
    // Appended last so that the picture's own options come first in the list.
    options.insert(options.end(), mesh.begin(), mesh.end());
    registerCommand({"image",
                     "pm|mm|mphi|pmm|section|view FILE.sec -o OUT.png|.svg|.pdf [--width W] [--height H] "
                     "[options] [mesh options]",
                     "the picture the analysis window shows (P-M, Mx-My, M-Phi plot, P-M-M surface at the "
                     "window's first view, section plan), or the main window's section view fitted to the picture "
                     "(view), as a PNG, JPEG or BMP image or an SVG or PDF drawing; an option names the pictures "
                     "that take it",
                     {"KIND", "FILE.sec"},
                     options,
                     runImage});
    return true;
}();

}  // namespace

}  // namespace velt::cli
