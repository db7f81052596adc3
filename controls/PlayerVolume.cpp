/*
 * Builds the volume strip and keeps the thumb position, the filled part of the volume line and
 * PlayerInfo.VOLUME and VOLUMEMUTE in step. Clicks on the line and drags of the thumb go through
 * SetVolumeFromThumb, which places the thumb and reads the volume back from the filled width;
 * SetVolume goes the other way, from a volume to a thumb position. Each change is sent to the
 * player as a set_property command followed by KeepPause, and the speaker and muted buttons swap
 * places to show the mute state.
 */
#include "PlayerVolume.h"

#include <QMouseEvent>

#include "CommandChannel.h"
#include "ControlsLogic.h"
#include "EngineUi.h"
#include "FocusButton.h"
#include "Records.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"

TfrmPlayerVolume::TfrmPlayerVolume(QWidget* parent) : QWidget(parent)
{
    resize(100, 23);
    // Widths 28 + 60 + 12 add up to the strip's 100.
    ImageLeft = MakeImage(this, {0, 0, 28, 23}, false);
    ImageCenter = MakeImage(this, {28, 0, 60, 23}, false);
    ImageRight = MakeImage(this, {88, 0, 12, 23}, false);
    ImageVolumeLine = MakeImage(this, {28, 9, 60, 5}, false);
    // The used line starts where the volume line starts and is stretched up to the thumb's left
    // edge.
    ImageVolumeUseLine = MakeImage(this, {28, 9, 3, 5}, true);
    ImageVolumeThumb = MakeImage(this, {51, 8, 10, 7}, false);
    ImageVolumeLine->setCursor(Qt::PointingHandCursor);
    ImageVolumeThumb->setCursor(Qt::PointingHandCursor);
    // Both buttons share one spot; the mute state decides which one shows.
    FocusButtonVolume = MakeButton(this, {10, 5, 13, 13});
    FocusButtonMute = MakeButton(this, {10, 5, 13, 13});

    // None of the strip's pictures drags the window.
    for (TSkinImage* image : {ImageLeft, ImageCenter, ImageRight, ImageVolumeThumb})
        image->OnMouseDown = [](QMouseEvent*) {};
    ImageRight->SetEdgeStrip(&VolumeRightStrip);
    ImageVolumeLine->OnMouseDown = [this](QMouseEvent* e) { ImageVolumeLineMouseDown(e); };
    ImageVolumeUseLine->OnMouseDown = [this](QMouseEvent* e) { ImageVolumeLineMouseDown(e); };
    ImageVolumeThumb->OnMouseMove = [this](QMouseEvent* e) { ImageVolumeThumbMouseMove(e); };
    connect(FocusButtonVolume, &QAbstractButton::clicked, this, [this] { FocusButtonVolumeClick(); });
    connect(FocusButtonMute, &QAbstractButton::clicked, this, [this] { FocusButtonMuteClick(); });

    // Through SetVolume, the stored volume is also sent to the player as soon as the strip is
    // built.
    SetVolume(PlayerInfo.VOLUME);
    FocusButtonMute->setVisible(PlayerInfo.VOLUMEMUTE);
    FocusButtonVolume->setVisible(!PlayerInfo.VOLUMEMUTE);
    SkinTargets.Volume = this;
}

TfrmPlayerVolume::~TfrmPlayerVolume()
{
    // Clears the registration only while it still points here.
    if (SkinTargets.Volume == this)
        SkinTargets.Volume = nullptr;
}

void TfrmPlayerVolume::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void TfrmPlayerVolume::Relayout()
{
    // The three strips are aligned left, one after the other.
    const int h = height();
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageCenter->setGeometry(ImageLeft->width(), 0, ImageCenter->width(), h);
    ImageRight->setGeometry(ImageLeft->width() + ImageCenter->width(), 0, ImageRight->width(), h);
    // The skin may have changed the line or thumb size: place the thumb for the stored volume.
    PlaceThumb(VolumeToPixel(PlayerInfo.VOLUME, ImageVolumeLine->x(), ImageVolumeLine->width(),
                             ImageVolumeThumb->width()));
}

void TfrmPlayerVolume::PlaceThumb(int x)
{
    // Clamping keeps the thumb on the line; the used line then ends at the thumb, so its width
    // stands for the volume.
    const int L = ImageVolumeLine->x(), W = ImageVolumeLine->width(), T = ImageVolumeThumb->width();
    ImageVolumeThumb->move(ClampVolumeThumb(x, L, W, T), ImageVolumeThumb->y());
    ImageVolumeUseLine->resize(ImageVolumeThumb->x() - ImageVolumeUseLine->x(), ImageVolumeUseLine->height());
}

void TfrmPlayerVolume::SetVolumeFromThumb(int x)
{
    PlaceThumb(x);
    // The volume is read from the width after clamping, so a drag past the line is taken at the
    // clamped thumb.
    PlayerInfo.VOLUME = VolumeFromFilledWidth(ImageVolumeUseLine->width(), ImageVolumeLine->width(),
                                              ImageVolumeThumb->width());
    SendCommand("set_property volume " + std::to_string(PlayerInfo.VOLUME));
    KeepPause();
}

void TfrmPlayerVolume::SetVolume(int volume)
{
    PlaceThumb(VolumeToPixel(volume, ImageVolumeLine->x(), ImageVolumeLine->width(),
                             ImageVolumeThumb->width()));
    // The volume is stored as given; only the thumb position is clamped.
    PlayerInfo.VOLUME = volume;
    SendCommand("set_property volume " + std::to_string(volume));
    KeepPause();
}

void TfrmPlayerVolume::FocusButtonVolumeClick()
{
    // The stored volume is kept while muted, so unmuting can send it back.
    PlayerInfo.VOLUMEMUTE = true;
    FocusButtonVolume->hide();
    FocusButtonMute->show();
    SendCommand("set_property mute 1");
    KeepPause();
    Ui().ShowCommandCaption("[ 소리 없음 ]");
}

void TfrmPlayerVolume::FocusButtonMuteClick()
{
    PlayerInfo.VOLUMEMUTE = false;
    FocusButtonVolume->show();
    FocusButtonMute->hide();
    // The sound comes back by setting the volume, never by a mute command.
    SendCommand("set_property volume " + std::to_string(PlayerInfo.VOLUME));
    KeepPause();
    Ui().ShowCommandCaption("[ 소리 있음 ]");
}

void TfrmPlayerVolume::ImageVolumeLineMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Centres the thumb on the press: a press at local x 40 on a line at 28 with a 10-wide thumb
    // asks for 28 + 40 - 5 = 63. The used line starts at the same x, so its presses map the same
    // way.
    SetVolumeFromThumb(ImageVolumeLine->x() + static_cast<int>(event->position().x()) -
                       ImageVolumeThumb->width() / 2);
}

void TfrmPlayerVolume::ImageVolumeThumbMouseMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The thumb's left edge moves to the pointer's strip position.
    SetVolumeFromThumb(ImageVolumeThumb->x() + static_cast<int>(event->position().x()));
}
