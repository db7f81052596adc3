/*
 * A picture button that paints an image picked from its state: disabled before pressed before
 * hovered, falling back to the normal image and then to the picture.
 */
#include "FocusButton.h"

#include <QEnterEvent>
#include <QPainter>

TFocusButton::TFocusButton(QWidget* parent) : QAbstractButton(parent)
{
    // The button never takes keyboard focus from other widgets when clicked.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TFocusButton::SetPicture(const QPixmap& p)
{
    picture_ = p;
    // A null picture leaves the size as it was.
    if (!p.isNull())
        resize(p.size());
    update();
}

const QPixmap& TFocusButton::CurrentImage() const
{
    auto pick = [this](const QPixmap& wanted) -> const QPixmap& {
        // An unset state image falls back to normal_, and an unset normal_ to picture_.
        return wanted.isNull() ? (normal_.isNull() ? picture_ : normal_) : wanted;
    };
    if (!isEnabled())
        return pick(disabled_);
    if (isDown())
        return pick(pressed_);
    if (hovered_)
        return pick(hover_);
    return pick(normal_);
}

QSize TFocusButton::sizeHint() const
{
    return picture_.isNull() ? size() : picture_.size();
}

void TFocusButton::paintEvent(QPaintEvent*)
{
    const QPixmap& image = CurrentImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, image);
}

void TFocusButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TFocusButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
