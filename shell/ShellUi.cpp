/*
 * Adapts the engine's and the play order's callbacks to the main form's child widgets: each
 * override forwards to the player window, trackbar, control bar, title bar or the form itself. The
 * constructor registers the object through both SetEngineUi and SetPlayOrderUi and the destructor
 * clears both, so the form must outlive the object. Only a few methods add logic of their own:
 * skipping an unchanged time text, mapping message-box answers to characters, and choosing how
 * long to settle after a player closes.
 */
#include "ShellUi.h"

#include "AnimationWidget.h"
#include "Engine.h"
#include "EngineThreads.h"
#include "MainWindow.h"
#include "PlayListLink.h"
#include "PlayerControl.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "PlayerWindow.h"
#include "Settle.h"
#include "WidgetUtil.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {
using namespace std::chrono_literals;

// Caption of both the information box and the yes-or-no box.
const QString BoxTitle = QString::fromUtf8("토반 플레이어");
}

TShellUi::TShellUi(TfrmMain& main)
    : main_(main)
{
    SetEngineUi(this);
    SetPlayOrderUi(this);
}

TShellUi::~TShellUi()
{
    SetEngineUi(nullptr);
    SetPlayOrderUi(nullptr);
}

unsigned long TShellUi::VideoWindowId()
{
    // Native id of the video area, for the engine to draw into.
    return main_.PlayerWindow->VideoWindowId();
}

void TShellUi::SetTimeLabel(const std::string& text)
{
    // Comes with every status line; most carry the second already shown.
    QLabel* label = main_.PlayerTrackbar->LabelTime;
    // Compares the UTF-8 bytes with the label's text directly, so the unchanged case builds no
    // QString and skips setText.
    if (!QAnyStringView::equal(label->text(), QUtf8StringView(text)))
        label->setText(QString::fromStdString(text));
}

void TShellUi::SetLengthLabel(const std::string& text)
{
    main_.PlayerTrackbar->LabelLength->setText(QString::fromStdString(text));
}

void TShellUi::SetFileLineTimer(bool enabled)
{
    // The trackbar owns the timer's interval and slot; this only starts or stops it.
    if (enabled)
        main_.PlayerTrackbar->TimerFileLine->start();
    else
        main_.PlayerTrackbar->TimerFileLine->stop();
}

void TShellUi::ShowPosition(int seconds)
{
    main_.PlayerTrackbar->ShowPosition(seconds);
}

void TShellUi::SetPlaylistSelected(int index, bool selected)
{
    ShellSetPlaylistSelected(index, selected);
}

void TShellUi::ShowCommandCaption(const std::string& text)
{
    main_.PlayerWindow->ShowCommandCaption(text);
}

void TShellUi::ClearCommandCaption()
{
    main_.PlayerWindow->ClearCommandCaption();
}

void TShellUi::StartLoadingCaption()
{
    main_.PlayerWindow->StartLoadingCaption();
}

void TShellUi::StopLoadingCaption()
{
    main_.PlayerWindow->StopLoadingCaption();
}

void TShellUi::SetAudioAnimation(bool show)
{
    TfrmPlayerWindow* w = main_.PlayerWindow;
    if (show)
        w->PlaceAudioAnimation();
    else
        w->StopAudioAnimation();
}

void TShellUi::SetLoadingAnimation(bool show)
{
    TfrmPlayerWindow* w = main_.PlayerWindow;
    if (show)
        w->PlaceLoadingAnimation();
    else
        w->ShockwaveFlashExLoading->Stop();
}

void TShellUi::FocusButtonPlayClick()
{
    main_.PlayerControl->FocusButtonPlayClick();
}

void TShellUi::FocusButtonPauseClick()
{
    main_.PlayerControl->FocusButtonPauseClick();
}

void TShellUi::FocusButtonStopClick()
{
    main_.PlayerControl->FocusButtonStopClick();
}

void TShellUi::VideoShapeKnown()
{
    main_.PlayerWindow->PlacePicture();
}

void TShellUi::ResizeToVideo(int mode)
{
    main_.PlayerWindow->ResizeToVideo(mode);
}

void TShellUi::SetTopmost()
{
    main_.SetTopmost();
}

void TShellUi::SetNotTopmost()
{
    main_.SetNotTopmost();
}

void TShellUi::MessageBox(const std::string& text)
{
    AskMessageBox(&main_, QMessageBox::Information, BoxTitle, QString::fromStdString(text));
}

char TShellUi::AskYesNo(const std::string& text)
{
    // Only Yes and No are offered; a box closed some other way matches neither.
    const auto answer = AskMessageBox(&main_, QMessageBox::Warning, BoxTitle, QString::fromStdString(text),
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return 'Y';
    if (answer == QMessageBox::No)
        return 'N';
    // 0 tells the caller the user answered neither way.
    return 0;
}

void TShellUi::ShowVideoPanel()
{
    main_.PlayerWindow->ShowVideoPanel();
}

void TShellUi::HideVideoPanel()
{
    main_.PlayerWindow->HideVideoPanel();
}

void TShellUi::ResetProgress()
{
    main_.PlayerTrackbar->ResetProgress();
}

void TShellUi::HideProgress()
{
    main_.PlayerTrackbar->HideProgress();
}

void TShellUi::SetPlayButton(int playerState)
{
    main_.PlayerControl->SetPlayButton(playerState);
}

void TShellUi::SetTitle(const std::string& text)
{
    main_.PlayerTitle->LabelTitle->setText(QString::fromStdString(text));
}

void TShellUi::SettleAfterClose()
{
    // The pause lets an old player's last hand-overs arrive. Before the first
    // launch there is nothing to take in: the player starts at once and the
    // window paints while it loads.
    if (!PlayerLaunch)
        return;
    // Passes 0ms when the launch's workers are done and 50ms while they still run.
    Settle(PlayerLaunch->WorkersDone() ? 0ms : 50ms);
}

void TShellUi::ProcessMessages()
{
    // Settle with its default argument, unlike the explicit pauses in SettleAfterClose.
    Settle();
}
