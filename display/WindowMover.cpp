#include "WindowMover.h"

#include "Geometry.h"
#include "WindowRegion.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>

TWindowMover::TWindowMover(QWidget* window, int snapDistance)
    : QObject(window), window_(window), snapDistance_(snapDistance)
{
}

TWindowMover::~TWindowMover()
{
    if (phase_ != Phase::Idle) {
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
    }
}

void TWindowMover::Press(const QMouseEvent* event)
{
    if (!window_ || event->button() != Qt::LeftButton || phase_ != Phase::Idle)
        return;
    pressGlobal_ = event->globalPosition().toPoint();
    pressFrame_ = window_->pos();
    target_ = pressFrame_;
    phase_ = Phase::Armed;
    // The moves and the release go to whichever widget took the press;
    // watching them all means no form has to pass them on.
    qApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
}

void TWindowMover::AddHandle(QWidget* handle)
{
    handle->installEventFilter(this);
}

bool TWindowMover::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the handles are watched while no move is armed.
        Press(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release that never reached us (a grab elsewhere) ends the move
        // at the next motion: the window never stays on the pointer.
        if (!(e->buttons() & Qt::LeftButton)) {
            Finish();
            return false;
        }
        const QPoint global = e->globalPosition().toPoint();
        if (phase_ == Phase::Armed
            && (global - pressGlobal_).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
            phase_ = Phase::Moving;
        if (phase_ != Phase::Moving)
            return false;
        Follow(global);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The release goes on: Qt ends its own tracking of the press with it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Finish();
        return false;
    default:
        return false;
    }
}

void TWindowMover::Follow(const QPoint& global)
{
    if (!window_)
        return;
    const QPoint to = pressFrame_ + (global - pressGlobal_);
    if (to == target_)
        return;
    target_ = to;
    window_->move(to);
}

void TWindowMover::Finish()
{
    if (phase_ == Phase::Idle)
        return;
    const bool moved = phase_ == Phase::Moving;
    phase_ = Phase::Idle;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    if (!moved || !window_ || snapDistance_ <= 0 || !ScreenSnap(window_))
        return;
    QScreen* s = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect a = s->availableGeometry();
    const QSize size = window_->frameGeometry().size();
    const TBounds b = SnapToWorkArea({target_.x(), target_.y(), size.width(), size.height()},
                                     {a.x(), a.y(), a.width(), a.height()}, snapDistance_);
    if (b.Left != target_.x() || b.Top != target_.y()) {
        target_ = {b.Left, b.Top};
        window_->move(target_);
    }
}
