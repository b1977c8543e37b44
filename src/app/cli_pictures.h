#pragma once
// What the commands of velt-section-cli that paint share: a GUI application
// for the time they paint (fonts need one; without a display the offscreen
// platform serves), and writing a picture as PNG, JPEG or BMP pixels or as
// SVG or PDF vectors through the same paint function. Only in the build with
// the pictures.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/cli_common.h"
#include "draw/canvas.h"
#include "draw/file_output.h"
#include "io/text_file.h"

namespace velt::cli {

class PaintSession {
public:
    PaintSession() : previous_(qInstallMessageHandler(quiet)), app_(prepare(argc_), argv_) {}
    ~PaintSession() { qInstallMessageHandler(previous_); }
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

private:
    static int& prepare(int& argc)
    {
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    // Qt's remarks about the platform it runs on (a runtime folder not set,
    // a font substituted) are no concern of a batch run; real warnings and
    // errors go to stderr as Qt would print them.
    static void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        const QByteArray category(context.category ? context.category : "");
        if (category.startsWith("qt.qpa") || message.startsWith(QLatin1String("QStandardPaths:")) ||
            message.contains(QLatin1String("propagateSizeHints")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    QtMessageHandler previous_;
    int argc_ = 1;
    char name_[17] = "velt-section-cli";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication app_;
};

// The picture formats the image command writes.
inline const char* const PICTURE_FORMATS = "png, jpg (jpeg), bmp, svg, pdf";

// The format of a picture file: `format` when given, else the suffix of
// `out`; PNG for "-" and for a path without a suffix. Lower case, "jpeg"
// read as "jpg". An unknown one is bad usage naming the formats there are.
inline std::string pictureFormat(const std::string& out, const std::string& format)
{
    std::string f = format;
    if (f.empty() && out != STANDARD_OUTPUT) {
        const std::size_t dot = out.find_last_of('.'), slash = out.find_last_of('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            f = out.substr(dot + 1);
    }
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (f.empty())
        f = "png";
    if (f == "jpeg")
        f = "jpg";
    if (f != "png" && f != "jpg" && f != "bmp" && f != "svg" && f != "pdf")
        throw UsageError("cannot write a picture as '" + f + "': the formats are " + PICTURE_FORMATS);
    return f;
}

// Paints a picture of W × H pixels into `out` in `format` (as pictureFormat
// gives it): pixels for PNG, JPEG and BMP, vectors for SVG and PDF (a page of
// W × H points). The picture is laid out at its natural size W0 × H0 and
// scaled to the size asked for, so that its text, lines and marks grow with
// it; a size smaller than the natural one is laid out at that size.
inline void writePicture(const std::string& out, const std::string& format, int W, int H, int W0, int H0,
                         const std::function<void(QPainter&, const PaintContext&)>& paint)
{
    const double scale = std::max(1.0, std::min(static_cast<double>(W) / W0, static_cast<double>(H) / H0));
    const QRect layout(0, 0, static_cast<int>(W / scale), static_cast<int>(H / scale));
    auto draw = [&](QPainter& painter) {
        painter.scale(scale, scale);
        painter.fillRect(layout, Qt::white);
        paint(painter, PaintContext{layout, 1});
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(W, H));
        svg.setViewBox(QRect(0, 0, W, H));
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("VELT Section"));
        QPainter painter(&svg);
        draw(painter);
    } else if (format == "pdf") {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("velt-section-cli"));
        // A pixel of the image is a pixel of a 96 dpi screen on the page, so
        // that text keeps its size against the lines.
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(W * 0.75, H * 0.75), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        draw(painter);
    } else {
        buffer.close();
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            draw(painter);
        }
        writeImageFile(QString::fromStdString(out), image, format == "jpg" ? "JPG" : format == "bmp" ? "BMP" : "PNG");
        return;
    }
    buffer.close();
    writeFileBytes(QString::fromStdString(out), bytes);
}

// --markers: the load combinations marked on a curve, none by default.
inline LoadMarkers markersOption(const Args& args)
{
    const std::string v = args.get("markers", "none");
    if (v == "none")
        return {};
    if (v == "critical")
        return {true, false};
    if (v == "all")
        return {false, true};
    if (v == "both")
        return {true, true};
    throw UsageError("--markers must be none, critical, all or both, not '" + v + "'");
}

}  // namespace velt::cli
