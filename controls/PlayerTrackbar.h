#pragma once
#include <QWidget>

class QLabel;
class QTimer;
class TPreviewFrames;
class TSeekPreviewPopup;
class TSkinImage;

// The seek bar: time labels, time line, availability line and thumb.
class TfrmPlayerTrackbar : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerTrackbar(QWidget* parent = nullptr);
    ~TfrmPlayerTrackbar() override;

    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageTimeLine;
    TSkinImage* ImageFileLine;
    TSkinImage* ImageTimeThumb;
    QLabel* LabelTime;
    QLabel* LabelGap;
    QLabel* LabelLength;
    QTimer* TimerFileLine;
    // Small marks over the time line at the starts of the chapters.
    QWidget* ChapterMarks;

    // Clamps and moves the thumb (bar coordinates), then seeks.
    void SeekTo(int x);
    // Seeks to a time in seconds, with the seek message; the thumb follows
    // the player's next position.
    void SeekToSeconds(int target);
    // Moves the thumb to the position; sends nothing.
    void ShowPosition(int seconds);
    void HideProgress();
    void ResetProgress();
    void SetAvailable(int percent);
    void TimerFileLineTimer();

    // The picture of the hovered time above the pointer, for a video file.
    TPreviewFrames* Preview;
    TSeekPreviewPopup* PreviewPopup;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the chapter marks for the current length and line width.
    void RefreshChapterMarks();
    bool PreviewWanted() const;
    void PreviewAt(int x);
    void HidePreview();
    int previewX_ = 0;
    int previewSeconds_ = -1;

    void ImageTimeLineMouseDown(QMouseEvent* event);
    void ImageTimeThumbMouseMove(QMouseEvent* event);
};
