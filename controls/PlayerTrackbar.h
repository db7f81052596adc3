#pragma once
#include <QWidget>

#include "SeekBar.h"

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

    // Moves the thumb to x (bar coordinates), kept on the available part,
    // and seeks to its time.
    void SeekTo(int x);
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
    TSeekBarShape Shape() const;
    // Places the chapter marks for the current length and line width.
    void RefreshChapterMarks();
    void PreviewAt(int x);
    void HidePreview();
    int previewX_ = 0;
    int previewSeconds_ = -1;

    void ImageTimeLineMouseDown(QMouseEvent* event);
    void ImageTimeThumbMouseMove(QMouseEvent* event);
};
