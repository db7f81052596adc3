#pragma once
#include <QDialog>

#include <initializer_list>
#include <utility>

class QGroupBox;
class QLabel;
class QTimer;
class TSkinImage;
class TFocusButton;

// Playback information: what the engine records know about the media being
// played. Values are read once on showing; the position line follows playback
// while the window is open.
class TfrmPlayInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlayInfo(QWidget* parent = nullptr);

    TSkinImage* ImageTitle = nullptr;
    TFocusButton* FocusButtonClose = nullptr;
    QGroupBox* GroupBoxVideo = nullptr;
    QGroupBox* GroupBoxAudio = nullptr;
    QLabel* LabelVideoDecoder = nullptr;
    QLabel* LabelVideoCodec = nullptr;
    QLabel* LabelVideoSize = nullptr;
    QLabel* LabelVideoAspect = nullptr;
    QLabel* LabelVideoFramerate = nullptr;
    QLabel* LabelLength = nullptr;
    QLabel* LabelAudioDecoder = nullptr;
    QLabel* LabelAudioCodec = nullptr;
    QLabel* LabelAudioSamplerate = nullptr;
    QLabel* LabelAudioChannels = nullptr;
    QLabel* LabelAudioBirate = nullptr;
    QLabel* LabelAudioTrack = nullptr;
    QLabel* LabelSubtitleTrack = nullptr;
    QTimer* TimerLength = nullptr;

    void FormShow();
    void TimerLengthTimer();
    void FocusButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One caption and one value label per row, top down; the value labels go to the pointers.
    void AddRows(QGroupBox* group, std::initializer_list<std::pair<QLabel**, const char*>> rows);
};

// Opens the window modally over the parent's window and frees it on closing.
void ShowPlayInfoWindow(QWidget* parent);
