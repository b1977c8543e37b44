#pragma once
// Dimensioned sketches of the builder shapes and the composite preview,
// drawn from the very section the builder generates, so that a sketch never
// disagrees with what "Gen Section" puts into the model.

#include <QString>
#include <QWidget>

#include <vector>

#include "builders/generated_section.h"

class QPainter;
class QRectF;

namespace velt {

// The shape scaled into `target` with its outline, rebar line, bars and
// steel, and the dimension marks with their letters around it; `note`, when
// given, is written small under the picture.
void drawSectionSketch(QPainter& painter, const QRectF& target, const GeneratedSection& section,
                       const std::vector<DimensionMark>& marks, const QString& note = {});

// The composite dialog's preview: the section fitted to 70 % of `target`
// on white with a black frame, concrete outlined in black, bars as red dots
// and steel outlined in blue; `caption` at the lower left.
void drawCompositePreview(QPainter& painter, const QRectF& target, const GeneratedSection& section,
                          const QString& caption = {});

// A picture box that shows one of the two drawings above.
class SectionSketch : public QWidget {
    Q_OBJECT
public:
    explicit SectionSketch(QWidget* parent = nullptr);

    void showSketch(const GeneratedSection& section, std::vector<DimensionMark> marks, const QString& note = {});
    void showPreview(const GeneratedSection& section, const QString& caption);

    const GeneratedSection& section() const { return section_; }
    const QString& note() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool preview_ = false;
    GeneratedSection section_;
    std::vector<DimensionMark> marks_;
    QString note_;
};

}  // namespace velt
