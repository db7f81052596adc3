// The context menu of the player window: its items and their click handlers.
#include "MainWindow.h"
#include "PlayerWindow.h"
#include "Records.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {
QAction* AddItem(QMenu* menu, const char* caption, const QKeySequence& shortcut,
                 TfrmPlayerWindow* owner, void (TfrmPlayerWindow::*handler)())
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    // The key is only shown; the main window's key map acts on it.
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(item, &QAction::triggered, owner, handler);
    return item;
}
} // namespace

void TfrmPlayerWindow::BuildPopupMenu()
{
    QMenu* size = PopupMenu->addMenu(QString::fromUtf8("크기조절&"));
    AddItem(size, "x 0.5", QKeySequence(Qt::Key_1), this, &TfrmPlayerWindow::SubmenuSizeHalfClick);
    AddItem(size, "x 1.0", QKeySequence(Qt::Key_2), this, &TfrmPlayerWindow::SubmenuSizeOriginalClick);
    AddItem(size, "x 2.0", QKeySequence(Qt::Key_3), this, &TfrmPlayerWindow::SubmenuSizeDoubleClick);
    size->addSeparator();
    QAction* full = AddItem(size, "전체 화면", QKeySequence(Qt::Key_Return), this,
                            &TfrmPlayerWindow::SubmenuSizeFullScreenClick);
    full->setObjectName("SubmenuSizeFullScreen");
    full->setCheckable(true);
    AddItem(PopupMenu, "전체화면&", QKeySequence(Qt::Key_Return), this,
            &TfrmPlayerWindow::SubmenuSizeFullScreenClick);
}

void TfrmPlayerWindow::PopupMenuPopup()
{
    if (QAction* full = PopupMenu->findChild<QAction*>("SubmenuSizeFullScreen"))
        full->setChecked(FullScreen);
}

void TfrmPlayerWindow::SizePreset(int mode, const char* percent)
{
    if (FullScreen)
        SubmenuSizeFullScreenClick();
    ResizeToVideo(mode);
    ShowCommandCaption(std::string("[ 크기 ") + percent + " % ]");
}

void TfrmPlayerWindow::SubmenuSizeHalfClick()
{
    SizePreset(0, "50");
}

void TfrmPlayerWindow::SubmenuSizeOriginalClick()
{
    SizePreset(1, "100");
}

void TfrmPlayerWindow::SubmenuSizeDoubleClick()
{
    SizePreset(2, "200");
}
