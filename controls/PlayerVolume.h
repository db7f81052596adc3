#pragma once
#include <QWidget>

class TSkinImage;
class TFocusButton;

// The volume strip: speaker / muted-speaker button and the volume line.
class TfrmPlayerVolume : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerVolume(QWidget* parent = nullptr);
    ~TfrmPlayerVolume() override;

    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageRight;
    TSkinImage* ImageVolumeLine;
    TSkinImage* ImageVolumeUseLine;
    TSkinImage* ImageVolumeThumb;
    TFocusButton* FocusButtonVolume;
    TFocusButton* FocusButtonMute;

    // Wanted thumb left in strip coordinates.
    void SetVolumeFromThumb(int x);
    void SetVolume(int volume);
    void FocusButtonVolumeClick();  // mutes
    void FocusButtonMuteClick();    // restores the sound

    // Lays the strips out again after the skin changed their widths.
    void Relayout();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void PlaceThumb(int x);
    void ImageVolumeLineMouseDown(QMouseEvent* event);
    void ImageVolumeThumbMouseMove(QMouseEvent* event);
};
