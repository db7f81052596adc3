/*
 * Makes a skin picture drag its window. A left press asks the window manager for a system move;
 * when that does not start, later moves follow the mouse by the stored press offset. Both handlers
 * share this state.
 */
#include "WindowDrag.h"

#include "SkinImage.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <memory>

void DragWindowFrom(TSkinImage* image, QWidget* window)
{
    // Offset of the press from the window's corner while we move it ourselves.
    auto grab = std::make_shared<QPoint>();
    // Shared pointers keep the offset and flag alive inside both handlers for as long as the image
    // holds them.
    auto following = std::make_shared<bool>(false);
    image->OnMouseDown = [image, window, grab, following](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton)
            return;
        image->setCursor(Qt::SizeAllCursor);
        QWindow* handle = window->windowHandle();
        *following = !(handle && handle->startSystemMove());
        *grab = e->globalPosition().toPoint() - window->pos();
    };
    image->OnMouseMove = [window, grab, following](QMouseEvent* e) {
        if (*following && (e->buttons() & Qt::LeftButton))
            window->move(e->globalPosition().toPoint() - *grab);
    };
}
