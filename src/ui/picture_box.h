#pragma once
// The picture area of an analysis window: it paints its picture for its own
// size at every paint (vector drawing, sharp on any screen), so the picture
// grows with the window. A picture that no longer belongs to the section
// carries a note across its bottom.

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

namespace velt {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // Paints the whole picture into the rectangle.
    using Painter = std::function<void(QPainter&, const QRect&)>;

    // `designSize` is the size the picture is laid out at first.
    PictureBox(const QString& name, QSize designSize, QWidget* parent);

    void setPainter(Painter painter);
    // A note drawn over the picture (empty: none), e.g. that it is out of
    // date.
    void setNote(const QString& note);
    const QString& note() const { return note_; }

    // What the box shows, at its size, as an image.
    QImage picture() const;

    QSize sizeHint() const override { return designSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(QPainter& p, const QRect& rect) const;

    QSize designSize_;
    Painter painter_;
    QString note_;
};

// An empty picture: white with a black frame.
void paintBlank(QPainter& p, const QRect& rect);

// The picture box in the lowered panel it is shown in.
QWidget* loweredPanel(PictureBox* picture, QWidget* parent, bool doubleLowered = false);

}  // namespace velt
