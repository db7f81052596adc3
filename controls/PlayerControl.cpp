/*
 * The control panel: a skinned background in three pieces (fixed left, stretching centre, fixed
 * right) carrying transport buttons, open and playlist buttons and a status line. Transport clicks
 * go to PlayOrder; Open replaces the playlist with the chosen files and plays. Play and Pause
 * share one place, and SetPlayButton shows one of them. The panel registers itself in
 * SkinTargets.Control for as long as it lives.
 */
#include "PlayerControl.h"

#include <QLabel>

#include "Engine.h"
#include "FilePaths.h"
#include "PlayList.h"
#include "FocusButton.h"
#include "OpenDialog.h"
#include "PlayOrder.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"


TfrmPlayerControl::TfrmPlayerControl(QWidget* parent) : QWidget(parent)
{
    // The pieces 161 + 135 + 100 make up the 396-pixel design width.
    resize(396, 39);
    ImageLeft = MakeImage(this, {0, 0, 161, 39}, false);
    ImageCenter = MakeImage(this, {161, 0, 135, 39}, true);
    ImageRight = MakeImage(this, {296, 0, 100, 39}, false);
    // The left, bottom and right edges of the panel resize the window through these strips.
    ImageLeft->SetEdgeStrip(&ControlLeftStrip);
    ImageCenter->SetEdgeStrip(&ControlCenterStrip);
    ImageRight->SetEdgeStrip(&ControlRightStrip);

    FocusButtonPrev = MakeButton(this, {15, 5, 27, 27});
    FocusButtonPlay = MakeButton(this, {43, 5, 27, 27});
    // Pause lies on Play's rectangle; SetPlayButton keeps exactly one of them visible.
    FocusButtonPause = MakeButton(this, {43, 5, 27, 27});
    FocusButtonStop = MakeButton(this, {71, 5, 27, 27});
    FocusButtonNext = MakeButton(this, {99, 5, 27, 27});
    FocusButtonOpen = MakeButton(this, {328, 5, 25, 27});
    FocusButtonPlayList = MakeButton(this, {355, 5, 25, 27});
    FocusButtonPause->hide();

    LabelStatus = new QLabel("Status", this);
    LabelStatus->setGeometry(161, 11, 75, 12);
    LabelStatus->setFont(ChromeFont({"굴림", "Gulim", "NanumGothic"}, 12, false));
    // Messages name files and subtitles: shown as written, never as markup.
    LabelStatus->setTextFormat(Qt::PlainText);
    SetTextColour(LabelStatus, StatusTextColour);
    // Presses and moves over the label reach the centre image beneath it, with its edge strip.
    LabelStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden from the start rather than on the first show event: Qt delivers
    // that late, after a message the start-up may already have put here.
    HideStatus();

    const std::pair<TFocusButton*, void (TfrmPlayerControl::*)()> clicks[] = {
        {FocusButtonPrev, &TfrmPlayerControl::FocusButtonPrevClick},
        {FocusButtonPlay, &TfrmPlayerControl::FocusButtonPlayClick},
        {FocusButtonPause, &TfrmPlayerControl::FocusButtonPauseClick},
        {FocusButtonStop, &TfrmPlayerControl::FocusButtonStopClick},
        {FocusButtonNext, &TfrmPlayerControl::FocusButtonNextClick},
        {FocusButtonOpen, &TfrmPlayerControl::FocusButtonOpenClick},
        {FocusButtonPlayList, &TfrmPlayerControl::FocusButtonPlayListClick},
    };
    for (auto [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });

    SkinTargets.Control = this;
}

TfrmPlayerControl::~TfrmPlayerControl()
{
    // It clears the slot only if it is still this panel, so a newer panel's registration is kept.
    if (SkinTargets.Control == this)
        SkinTargets.Control = nullptr;
}

void TfrmPlayerControl::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    // Open and Playlist stay 67 and 40 pixels from the right edge.
    FocusButtonOpen->move(w - 67, FocusButtonOpen->y());
    FocusButtonPlayList->move(w - 40, FocusButtonPlayList->y());
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageRight->setGeometry(w - ImageRight->width(), 0, ImageRight->width(), h);
    // The centre takes what is left: at width 500 it is 500 - 161 - 100 = 239 pixels.
    ImageCenter->setGeometry(ImageLeft->width(), 0, w - ImageLeft->width() - ImageRight->width(), h);
    // The status line spans the centre piece, keeping its own top and height.
    LabelStatus->setGeometry(ImageCenter->x(), LabelStatus->y(), ImageCenter->width(), LabelStatus->height());
}

void TfrmPlayerControl::FocusButtonPrevClick() { PlayOrder().Previous(); }
void TfrmPlayerControl::FocusButtonPlayClick() { PlayOrder().Play(); }
void TfrmPlayerControl::FocusButtonPauseClick() { PlayOrder().Pause(); }
void TfrmPlayerControl::FocusButtonStopClick() { PlayOrder().Stop(); }
void TfrmPlayerControl::FocusButtonNextClick() { PlayOrder().Next(); }

void TfrmPlayerControl::FocusButtonOpenClick()
{
    // The dialog is parented to the top-level window, not to the panel.
    const QStringList chosen = ChooseMediaFiles(window(), QString::fromUtf8(OpenDialogFilter()));
    if (chosen.isEmpty())
        return;
    // A cancelled dialog leaves the list alone; chosen files replace it and play starts.
    PlayListModel().ClearList();
    PlayListModel().AddPaths(FileSystemPaths(chosen));
    FocusButtonPlayClick();
}

void TfrmPlayerControl::FocusButtonPlayListClick()
{
    // With no playlist form factory set, the button does nothing; otherwise it toggles the form's
    // visibility.
    QWidget* form = EnsurePlayListForm ? EnsurePlayListForm() : nullptr;
    if (form)
        form->setVisible(!form->isVisible());
}

void TfrmPlayerControl::SetPlayButton(int playerState)
{
    // Any state other than psPlaying shows Play.
    const bool playing = playerState == psPlaying;
    FocusButtonPause->setVisible(playing);
    FocusButtonPlay->setVisible(!playing);
}

void TfrmPlayerControl::ShowStatus(const std::string& text)
{
    // The label shows plain text, so file names are never read as markup.
    LabelStatus->setText(QString::fromStdString(text));
    LabelStatus->show();
}

void TfrmPlayerControl::HideStatus()
{
    LabelStatus->hide();
}
