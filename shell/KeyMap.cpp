// The main window's keyboard and wheel map.
#include "MainWindow.h"
#include "PlayerWindow.h"
#include "Records.h"

#include <QKeyEvent>
#include <QWheelEvent>

bool TfrmMain::FormKeyDown(QKeyEvent* event)
{
    if (!PlayerWindow || event->modifiers() != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlayerWindow->SubmenuSizeFullScreenClick();
        return true;
    case Qt::Key_Escape:
        if (FullScreen)
            PlayerWindow->SubmenuSizeFullScreenClick();
        return true;
    default:
        return false;
    }
}

bool TfrmMain::FormKeyUp(QKeyEvent*)
{
    return false;
}

bool TfrmMain::FormMouseWheel(QWheelEvent*)
{
    return false;
}
