/*
 * Builds the frameless update notice over a full-size skin picture that drags the window. It holds
 * a title label, a read-only notes memo and three buttons. Each showing refills the title from the
 * current VersionInfo and the memo from the notes file, and resets the choice. The update button
 * records the choice and accepts. Cancel and close both clear it and reject, so UpdateChosen is
 * true only after the update button.
 */
#include "UpdateForm.h"

#include "FocusButton.h"
#include "SkinImage.h"
#include "Skins.h"
#include "UpdateCheck.h"
#include "VersionInfo.h"
#include "WidgetUtil.h"
#include "WindowMover.h"

#include <QLabel>
#include <QPlainTextEdit>

TfrmUpdate::TfrmUpdate(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("업데이트"));
    setFont(ChromeFont({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")}, 12, false));
    setFixedSize(400, 345);

    Image = MakeImage(this, QRect(0, 0, 400, 345), true);
    (new TWindowMover(this))->AddHandle(Image);

    LabelTitle = new QLabel(this);
    LabelTitle->setGeometry(28, 115, 350, 16);
    LabelTitle->setFont(ChromeFont({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")}, 13, true));
    LabelTitle->setAttribute(Qt::WA_TranslucentBackground);
    // The title holds the server's date: shown as written, never as markup.
    LabelTitle->setTextFormat(Qt::PlainText);

    MemoUpdateInfo = new QPlainTextEdit(this);
    MemoUpdateInfo->setGeometry(19, 136, 365, 124);
    MemoUpdateInfo->setReadOnly(true);
    MemoUpdateInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoUpdateInfo->setFont(
        ChromeFont({QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")}, 12, false));

    FocusButtonUpdate = MakeButton(this, QRect(91, 312, 96, 22));
    FocusButtonCancel = MakeButton(this, QRect(209, 312, 96, 22));
    FocusButtonClose = MakeButton(this, QRect(355, 2, 43, 16));
    connect(FocusButtonUpdate, &TFocusButton::clicked, this, &TfrmUpdate::FocusButtonUpdateClick);
    connect(FocusButtonCancel, &TFocusButton::clicked, this, &TfrmUpdate::FocusButtonCancelClick);
    connect(FocusButtonClose, &TFocusButton::clicked, this, &TfrmUpdate::FocusButtonCloseClick);

    LoadUpdateSkin(Image, FocusButtonUpdate, FocusButtonCancel, FocusButtonClose);

    // Moves rect's centre onto the frame's centre. A frame centred at (500, 400) puts the 400 by
    // 345 dialog's corner at (301, 228), since rect().center() is (199, 172).
    if (mainWindow)
        move(mainWindow->frameGeometry().center() - rect().center());
}

void TfrmUpdate::showEvent(QShowEvent* e)
{
    LabelTitle->setText(QString::fromStdString(UpdateTitleText(VersionInfo)));
    // The memo shows the file's lines: line ends of either kind, no empty line
    // after the last one.
    QString notes = QString::fromStdString(ReadUpdateNotes());
    // Windows line ends become single newlines first, so the one chop below removes a trailing
    // "\r\n" whole; "a\r\nb\r\n" becomes "a\nb".
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (notes.endsWith(QLatin1Char('\n')))
        notes.chop(1);
    MemoUpdateInfo->setPlainText(notes);
    // Reset on every showing, so a notice shown again does not keep an earlier choice.
    updateChosen_ = false;
    QDialog::showEvent(e);
    // Activated after the base handler has shown it, so the notice becomes the active window over
    // the main one.
    activateWindow();
}

void TfrmUpdate::FocusButtonUpdateClick()
{
    updateChosen_ = true;
    accept();
}

void TfrmUpdate::FocusButtonCancelClick()
{
    updateChosen_ = false;
    reject();
}

void TfrmUpdate::FocusButtonCloseClick()
{
    updateChosen_ = false;
    reject();
}
