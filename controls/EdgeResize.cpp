#include "EdgeResize.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include "ControlsLogic.h"
#include "Records.h"

Qt::CursorShape CursorForKind(short kind)
{
    switch (kind) {
    case ckSizeWE: return Qt::SizeHorCursor;
    case ckSizeNS: return Qt::SizeVerCursor;
    case ckSizeNWSE: return Qt::SizeFDiagCursor;
    case ckSizeNESW: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

void ResizeFromEdge(QWidget* form, int edge)
{
    if (!form)
        return;
    const QRect g = form->geometry();
    const QPoint p = QCursor::pos();
    TRectI r = EdgeResizedBounds({g.x(), g.y(), g.width(), g.height()}, p.x(), p.y(), edge);
    // Below the minimum size this move is ignored; a later one may fit.
    if (r.height < form->minimumHeight() || r.width < form->minimumWidth())
        return;
    form->setGeometry(r.left, r.top, r.width, r.height);
    form->repaint();
    QApplication::processEvents();
}

void EdgeStripMouseMove(QWidget* strip, const TEdgeStrip& zones, QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool held = event->buttons() & Qt::LeftButton;
    // A full-screen window has no edges to pull.
    if (!held)
        ResizeCursorKind = FullScreen ? ckNone
                                      : EdgeHitTest(zones, pos.x(), pos.y(), strip->width(), strip->height());
    strip->setCursor(CursorForKind(ResizeCursorKind));
    if (held) {
        // The kind is not re-evaluated while held: a drag that leaves the zone keeps resizing.
        int edge = EdgeCodeFor(zones, ResizeCursorKind);
        if (edge >= 0)
            ResizeFromEdge(strip->window(), edge);
    }
}
