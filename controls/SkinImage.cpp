#include "SkinImage.h"

#include <QMouseEvent>
#include <QPainter>

#include "EdgeResize.h"

TSkinImage::TSkinImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TSkinImage::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TSkinImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TSkinImage::FitToPicture()
{
    if (!picture_.isNull())
        resize(picture_.size());
}

void TSkinImage::SetEdgeStrip(const TEdgeStrip* strip)
{
    strip_ = strip;
    // Sizing cursors must follow the pointer without a button held.
    setMouseTracking(strip != nullptr || OnMouseMove != nullptr);
}

void TSkinImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawPixmap(rect(), picture_);
    else
        painter.drawPixmap(0, 0, picture_);
}

void TSkinImage::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        OnMouseDown(event);
        event->accept();
        return;
    }
    if (strip_ && event->button() == Qt::LeftButton && ResizeCursorKind != ckNone) {
        // Keep the press so the moves that follow come here and resize.
        event->accept();
        return;
    }
    // Everything else belongs to the form: a left press there arms the
    // window's move, which starts only when the pointer travels, so a double
    // click still arrives here.
    event->ignore();
}

void TSkinImage::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
    else if (strip_)
        EdgeStripMouseMove(this, *strip_, event);
    else
        event->ignore();
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void TSkinImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick && event->button() == Qt::LeftButton) {
        OnDblClick();
        event->accept();
        return;
    }
    // A double click starts with a press: treat it like one.
    mousePressEvent(event);
}
