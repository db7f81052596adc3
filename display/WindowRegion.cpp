/*
 * Sets a widget's shape mask, square or rounded, and keeps the per-window screen snap switch.
 */
#include "WindowRegion.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {
void ApplyRegion(QWidget* form, double ellipse)
{
    const int w = form->width() + 1;
    const int h = form->height() + 1;
    if (ellipse <= 0) {
        form->setMask(QRegion(0, 0, w, h));
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, w, h), ellipse / 2, ellipse / 2);
        // The curve is flattened to an integer polygon, as a region holds whole pixels.
        form->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    form->update();
}
} // namespace

void SetRoundedRegion(QWidget* form)
{
    ApplyRegion(form, 11);
}

void SetSquareRegion(QWidget* form)
{
    ApplyRegion(form, 0);
}

void SetScreenSnap(QWidget* form, bool on)
{
    form->setProperty("ScreenSnap", on);
}

bool ScreenSnap(const QWidget* form)
{
    // An unset property converts to false, so snapping stays off until switched on.
    return form->property("ScreenSnap").toBool();
}
