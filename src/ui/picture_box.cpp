/*
 * Paints a picture supplied as a function, at the widget's current size, with an optional note
 * band over it. setPainter and setNote store their argument and request a repaint. paintEvent and
 * picture both go through paintPicture, so the image handed out matches the screen.
 */
#include "ui/picture_box.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace velt {

PictureBox::PictureBox(const QString& name, QSize designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize)
{
    setObjectName(name);
    // Smaller than designed only where the screen is small.
    setMinimumSize(designSize / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every paint covers the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPainter(Painter painter)
{
    // The function is kept and called at later paints, so whatever it refers to must live as long
    // as it is set here.
    painter_ = std::move(painter);
    update();
}

void PictureBox::setNote(const QString& note)
{
    if (note == note_)
        return;
    note_ = note;
    update();
}

QImage PictureBox::picture() const
{
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before a painter that may leave gaps
    // draws on it.
    image.fill(Qt::white);
    QPainter p(&image);
    paintPicture(p, image.rect());
    return image;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPicture(p, rect());
}

void PictureBox::paintPicture(QPainter& p, const QRect& rect) const
{
    if (painter_)
        painter_(p, rect);
    else
        paintBlank(p, rect);
    if (note_.isEmpty())
        return;
    p.save();
    QFont font = p.font();
    font.setFamily("Arial");
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int h = metrics.height() + 8;
    // In a box 200 high with h = 24, bottom() is 199, so the band covers rows 172 to 195. That
    // leaves 4 pixels below it, the same as at the sides.
    const QRect band(rect.left() + 4, rect.bottom() - h - 3, rect.width() - 8, h);
    p.setPen(QColor(176, 0, 0));
    p.setBrush(QColor(255, 236, 236));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, hence the reduction.
    p.drawRect(band.adjusted(0, 0, -1, -1));
    p.drawText(band, Qt::AlignCenter, metrics.elidedText(note_, Qt::ElideRight, band.width() - 8));
    p.restore();
}

void paintBlank(QPainter& p, const QRect& rect)
{
    p.fillRect(rect, Qt::white);
    // The frame is made of filled strips, which lie wholly inside the rectangle and do not depend
    // on the painter's pen.
    p.fillRect(rect.left(), rect.top(), rect.width(), 1, Qt::black);
    p.fillRect(rect.left(), rect.bottom(), rect.width(), 1, Qt::black);
    p.fillRect(rect.left(), rect.top(), 1, rect.height(), Qt::black);
    p.fillRect(rect.right(), rect.top(), 1, rect.height(), Qt::black);
}

QWidget* loweredPanel(PictureBox* picture, QWidget* parent, bool doubleLowered)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(doubleLowered ? 2 : 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    return panel;
}

}  // namespace velt
