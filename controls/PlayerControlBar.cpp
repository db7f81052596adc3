/*
 * Keeps each volume strip at its own width against the right edge and stretches the seek bar over
 * the rest, laying out again on resize and when a child is polished or removed.
 */
#include "PlayerControlBar.h"

#include <QChildEvent>

#include "PlayerTrackbar.h"
#include "PlayerVolume.h"

TfrmPlayerControlBar::TfrmPlayerControlBar(QWidget* parent) : QWidget(parent)
{
    resize(482, 23);
}

void TfrmPlayerControlBar::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void TfrmPlayerControlBar::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildRemoved)
        Relayout();
}

void TfrmPlayerControlBar::Relayout()
{
    int right = width();
    for (QObject* child : children())
        if (auto* volume = qobject_cast<TfrmPlayerVolume*>(child)) {
            right -= volume->width();
            volume->setGeometry(right, 0, volume->width(), height());
        }
    // Second pass: at 482 wide with a 100-wide volume, the seek bar gets x 0 to 382.
    for (QObject* child : children())
        if (auto* bar = qobject_cast<TfrmPlayerTrackbar*>(child))
            bar->setGeometry(0, 0, right, height());
}
