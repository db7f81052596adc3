#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TSkinImage;
class TAnimationWidget;
class DockLayout;
class TKeepAwake;

// The video area docked in the main window: background and logo pictures, the
// side borders, and the video panel the player draws into. Owns the context
// menu and the on-screen message.
class TfrmPlayerWindow : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerWindow(QWidget* parent = nullptr);
    ~TfrmPlayerWindow() override;

    TSkinImage* ImageBackground;
    TSkinImage* ImageLeft;
    TSkinImage* ImageRight;
    TSkinImage* ImageLogo;
    // The black video panel, a native child window.
    QWidget* PanelWindow;
    // The window the player draws into (its X11 id goes after "-wid"): a
    // native child of the panel that the program places at the picture's
    // rectangle, so the picture keeps its shape with every video output.
    QWidget* VideoWindow;
    TAnimationWidget* ShockwaveFlashExAudio;
    TAnimationWidget* ShockwaveFlashExLoading;
    // The context menu, made when first needed (a start that never opens it
    // builds none of its items).
    QMenu* PopupMenu();
    QTimer* TimerCommandCaption;
    QTimer* TimerLoadingCaption;
    QTimer* TimerUpdate;
    // The drawn message: a small opaque native window stacked over the video,
    // because the player paints over anything drawn into the panel itself.
    QLabel* CaptionWindow;

    bool LoadingCaptionOn = false;
    int LastMouseX = 0;
    int LastMouseY = 0;
    uint32_t LastMouseTick = 0;

    unsigned long VideoWindowId() const;

    void ShowVideoPanel();
    void HideVideoPanel();
    void ShowVideoCursor(bool show);
    void PlaceLoadingAnimation();
    // The sound animation over the panel; the player's window under it keeps
    // the panel's colour while it shows, since the player draws nothing
    // there for sound alone.
    void PlaceAudioAnimation();
    void StopAudioAnimation();
    void ShowSideImages(bool visible);
    // Places the video window at the picture's rectangle in the panel (the
    // display aspect and the "ASPECT" shape) and the message with it.
    void PlacePicture();
    // Centres the logo at its picture's size in the video area.
    void PlaceLogo();

    void SubmenuSizeFullScreenClick();
    void ResizeToVideo(int mode);

    void ShowCommandCaption(const std::string& text);
    void ClearCommandCaption();
    void StartLoadingCaption();
    void StopLoadingCaption();

    // The context menu's items and their handlers (Commands.cpp); the
    // refresh before the menu opens.
    void BuildPopupMenu(QMenu* menu);
    void PopupMenuPopup();
    void SubmenuSizeHalfClick();
    void SubmenuSizeOriginalClick();
    void SubmenuSizeDoubleClick();
    // A menu item by its name (SubmenuAspectSize4...), or null.
    QAction* MenuItem(const char* name);

    void SubmenuOpenFileClick();
    void SubmenuOpenURLClick();
    void SubmenuOpenFileSubTitleClick();
    void SubmenuControlPlayClick();
    void SubmenuControlStopClick();
    void SubmenuControlSpeedNormalClick();
    void SubmenuControlSpeedSlowClick();
    void SubmenuControlSpeedFastClick();
    void SubmenuControlBefore10Click();
    void SubmenuControlAfter10Click();
    void SubmenuControlBefore60Click();
    void SubmenuControlAfter60Click();
    void SubmenuControlBefore300Click();
    void SubmenuControlAfter300Click();
    void SubmenuControlHomeClick();
    // Senders: the generated items of the chapter, subtitle and audio track
    // submenus; the tag is the place in the engine's list (-1 "없음").
    void SubmenuControlChapterClick(QObject* sender);
    void SubmenuSubTitleTrackClick(QObject* sender);
    void SubmenuSoundTrackClick(QObject* sender);
    // The media keys' and the desktop's play, pause and play-or-pause: a
    // stopped player starts the current entry, only a playing one pauses.
    void MediaPlayClick();
    void MediaPauseClick();
    void MediaPlayPauseClick();
    void SubmenuControlPrevClick();
    void SubmenuControlNextClick();
    void SubmenuSubTitleShowClick();
    void SubmenuSubTitleFontSizeDownClick();
    void SubmenuSubTitleFontSizeUpClick();
    void SubmenuSubTitleDelaySlowClick();
    void SubmenuSubTitleDelayFastClick();
    void SubmenuSubTitleDelayHomeClick();
    void SubmenuColorHomeClick();
    void SubmenuColorBrightnessDownClick();
    void SubmenuColorBrightnessUpClick();
    void SubmenuColorContrastDownClick();
    void SubmenuColorContrastUpClick();
    void SubmenuColorSaturationDownClick();
    void SubmenuColorSaturationUpClick();
    void SubmenuColorHueDownClick();
    void SubmenuColorHueUpClick();
    void SubmenuColorConfigCaptureClick();
    void SubmenuColorCaptureFolderClick();
    void SubmenuColorCaptureFileClick();
    void SubmenuSoundDownClick();
    void SubmenuSoundUpClick();
    void SubmenuSoundMuteClick();
    void SubmenuAudioDelayFastClick();
    void SubmenuAudioDelaySlowClick();
    void SubmenuAudioDelayHomeClick();
    // Sender: a menu item (its tag is the choice) or a window (the next mode).
    void SubmenuAspectClick(QObject* sender);
    // Sender: a menu item whose tag is the aspect index.
    void SubmenuAspectIndexClick(QObject* sender);
    void SubmenuSizeLargeClick();
    void SubmenuETCAlwaysTopClick();
    void SubmenuETCPlayingTopClick();
    void PopupConfigClick();
    void PopupPlayListClick();
    void PopupPlayInfoClick();
    void PopupUpdateClick();
    void PopupInfomationClick();
    void PopupCloseClick();
    // Sender: a generated drive item; its caption is the device path.
    void DvdDriveClick(QObject* sender);
    // Opens a folder in the desktop's file manager; tests replace it.
    std::function<void(const std::string&)> OpenFolder;

    // Event handlers of the video panel and the pictures.
    void PanelWindowResize();
    void PanelWindowMouseMove(int x, int y);
    void PanelWindowDblClick();
    void TimerUpdateTimer();
    void TimerCommandCaptionTimer();
    void TimerLoadingCaptionTimer();
    void ImageLeftMouseMove(QMouseEvent* event);
    void ImageRightMouseMove(QMouseEvent* event);
    void ImageLogoMouseMove(QMouseEvent* event);

    // Milliseconds since an arbitrary start, wrapping like a 32-bit counter.
    static uint32_t TickCount();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* popupMenu_ = nullptr;
    void SizePreset(int mode, const char* percent);
    // A paused player does not draw the picture again at a new size: once
    // the size has settled it is asked for the frame once more.
    void RedrawPausedPicture();
    // The message's place: 5 px inside the picture's top-left corner.
    void PlaceCaption();
    DockLayout* layout_;
    QTimer* pausedRedraw_;
    std::unique_ptr<TKeepAwake> keepAwake_;
};
