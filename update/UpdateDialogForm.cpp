/*
 * Builds the frameless, fixed-size "no update" dialog. A skin picture covers the whole window and
 * drags it, and the one button accepts the dialog. The skin fills both, and the dialog is centred
 * over the main window when there is one.
 */
#include "UpdateDialogForm.h"

#include "FocusButton.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"
#include "WindowMover.h"

TfrmUpdateDialog::TfrmUpdateDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("업데이트"));
    setFixedSize(250, 150);

    Image = MakeImage(this, QRect(0, 0, 250, 150), true);
    (new TWindowMover(this))->AddHandle(Image);
    FocusButtonOK = MakeButton(this, QRect(161, 115, 68, 23));
    connect(FocusButtonOK, &TFocusButton::clicked, this, &TfrmUpdateDialog::FocusButtonOKClick);

    LoadUpdateDialogSkin(Image, FocusButtonOK);

    if (mainWindow)
        move(mainWindow->frameGeometry().center() - rect().center());
}

void TfrmUpdateDialog::FocusButtonOKClick()
{
    accept();
}
