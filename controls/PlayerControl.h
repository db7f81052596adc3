#pragma once
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class TSkinImage;
class TFocusButton;

// The control panel: transport buttons, open and playlist buttons and the
// one-line status text.
class TfrmPlayerControl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerControl(QWidget* parent = nullptr);
    ~TfrmPlayerControl() override;

    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageRight;
    TFocusButton* FocusButtonPrev;
    TFocusButton* FocusButtonPlay;
    TFocusButton* FocusButtonPause;
    TFocusButton* FocusButtonStop;
    TFocusButton* FocusButtonNext;
    TFocusButton* FocusButtonOpen;
    TFocusButton* FocusButtonPlayList;
    QLabel* LabelStatus;

    // Set by the shell: creates the playlist form if needed and returns it.
    std::function<QWidget*()> EnsurePlayListForm;

    void FocusButtonPrevClick();
    void FocusButtonPlayClick();
    void FocusButtonPauseClick();
    void FocusButtonStopClick();
    void FocusButtonNextClick();
    void FocusButtonOpenClick();
    void FocusButtonPlayListClick();

    // Pause shown exactly for the psPlaying value, Play otherwise.
    void SetPlayButton(int playerState);
    void ShowStatus(const std::string& text);
    void HideStatus();

protected:
    void resizeEvent(QResizeEvent*) override;
};
