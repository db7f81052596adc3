/*
 * The player's video area inside the main window. The constructor builds the skin pictures, the
 * native video panel with the player's drawing window inside it, the two animations, the message
 * label and the timers, and hands their placement to a DockLayout. The panel's moves, left double
 * clicks and resizes come in through the event filter and drive picture placement, the full-screen
 * reveal and the full-screen toggle. The video window is kept at the rectangle PictureRect gives
 * for the panel. A paused player gets the new size, "pause", and once the size has settled a
 * "frame_step". Full screen stores the main window's bounds in PlayerInfo and restores them when
 * it ends.
 */
#include "PlayerWindow.h"

#include "AnimationWidget.h"
#include "CommandChannel.h"
#include "CommandLine.h"
#include "DockLayout.h"
#include "EdgeResize.h"
#include "Engine.h"
#include "FontFiles.h"
#include "Geometry.h"
#include "KeepAwake.h"
#include "MainWindow.h"
#include "PlayerControl.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "Records.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WindowRegion.h"
#include "X11Window.h"
#include "Settle.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {
using namespace std::chrono_literals;

// The video panel's colour: red 1, green 0, blue 0 - almost black, and not
// the black the player fills its borders with.
const QColor PanelColour(1, 0, 0);
// Width the side border pictures get at construction; their height follows the layout.
constexpr int SideImageWidth = 6;
// Width in pixels of the strip along each side border's outer edge that starts a horizontal
// resize.
constexpr int EdgeGrip = 3;

// TColor keeps red in the low byte, green in the next and blue in the third, so 0x0000FF gives red
// 255, green 0, blue 0.
QColor ColourFromTColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QRect PrimaryScreenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen the rectangle used is 1024x768 at the origin.
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// The window the player draws into. Qt never paints it, so what the player
// drew stays; its mouse events go on to the panel.
class TVideoWindow : public QWidget {
public:
    explicit TVideoWindow(QWidget* parent) : QWidget(parent)
    {
        // A native window, so winId gives the id the player is told. WA_PaintOnScreen with a null
        // paint engine keeps Qt from drawing over the player's pictures.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves without a button reach the panel's full-screen reveal.
        setMouseTracking(true);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

double PictureAspect()
{
    // The display aspect comes from the forced aspect choice and the video's reported aspect,
    // width and height.
    return DisplayAspect(ForcedAspect(PlayerInfo.ASPECTINDEX), VideoInfo.Aspect, VideoInfo.Width,
                         VideoInfo.Height);
}

int PictureShape()
{
    const int shape = PlayerInfo.ASPECT;
    // Any shape other than cover or stretch counts as fit.
    return shape == shCover || shape == shStretch ? shape : shFit;
}

// The player takes a while to settle after a resize; one redraw once the
// size has stopped changing.
constexpr int PausedRedrawDelayMs = 200;
} // namespace

TfrmPlayerWindow::TfrmPlayerWindow(QWidget* parent)
    : QWidget(parent)
    , layout_(new DockLayout(this))
{
    resize(355, 265);
    setAutoFillBackground(true);
    // The black fill is what shows around the panel and the pictures.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    ImageBackground = new TSkinImage(this);
    ImageBackground->SetStretch(true);
    ImageLeft = new TSkinImage(this);
    ImageLeft->SetStretch(true);
    ImageLeft->resize(SideImageWidth, height());
    ImageRight = new TSkinImage(this);
    ImageRight->SetStretch(true);
    ImageRight->resize(SideImageWidth, height());
    ImageLogo = new TSkinImage(this);

    PanelWindow = new QWidget(this);
    // The panel is native so the video window can be a native child of it. Its event filter sends
    // moves, double clicks and resizes to the Panel* handlers.
    PanelWindow->setAttribute(Qt::WA_NativeWindow);
    PanelWindow->setAutoFillBackground(true);
    QPalette panelPal = PanelWindow->palette();
    panelPal.setColor(QPalette::Window, PanelColour);
    PanelWindow->setPalette(panelPal);
    PanelWindow->setMouseTracking(true);
    PanelWindow->installEventFilter(this);
    // First among the panel's windows, so the animations and the message lie above.
    VideoWindow = new TVideoWindow(PanelWindow);

    ShockwaveFlashExAudio = new TAnimationWidget(PanelWindow);
    ShockwaveFlashExAudio->SetAnimation("glimmet_radio");
    ShockwaveFlashExAudio->hide();
    ShockwaveFlashExLoading = new TAnimationWidget(PanelWindow);
    ShockwaveFlashExLoading->SetAnimation("loading");
    ShockwaveFlashExLoading->hide();

    // Above the panel rather than in it, so a message is seen over the idle
    // screen as well (a failed open says so there).
    CaptionWindow = new QLabel(this);
    CaptionWindow->setAutoFillBackground(true);
    CaptionWindow->setTextFormat(Qt::PlainText);
    CaptionWindow->setAttribute(Qt::WA_TransparentForMouseEvents);
    CaptionWindow->hide();

    layout_->AddWidget(ImageLeft, TAlign::Left);
    layout_->AddWidget(ImageRight, TAlign::Right);
    layout_->AddWidget(ImageBackground, TAlign::Client);
    // The logo is centred at its picture's size (PlaceLogo), not stretched.
    layout_->AddWidget(ImageLogo, TAlign::None);
    // The panel starts unaligned; ShowVideoPanel switches it to the client area.
    layout_->AddWidget(PanelWindow, TAlign::None);

    // The border pictures resize the main window from their outer 3 pixels.
    for (TSkinImage* side : {ImageLeft, ImageRight})
        side->setMouseTracking(true);
    // Moves over the side borders decide the resize cursor and start the edge resize; moves over
    // the logo clear it.
    ImageLeft->OnMouseMove = [this](QMouseEvent* e) { ImageLeftMouseMove(e); };
    ImageRight->OnMouseMove = [this](QMouseEvent* e) { ImageRightMouseMove(e); };
    ImageLogo->setMouseTracking(true);
    ImageLogo->OnMouseMove = [this](QMouseEvent* e) { ImageLogoMouseMove(e); };

    // Right clicks on the panel, the logo or the background all open the same menu, built on first
    // use, at the pointer's screen position.
    for (QWidget* w : {static_cast<QWidget*>(PanelWindow), static_cast<QWidget*>(ImageLogo),
                       static_cast<QWidget*>(ImageBackground)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu()->popup(w->mapToGlobal(at)); });
    }

    // Messages clear after 3 s, the loading status blinks every 500 ms, and the keep-awake and
    // idle-cursor checks run every second.
    TimerCommandCaption = new QTimer(this);
    TimerCommandCaption->setInterval(3000);
    connect(TimerCommandCaption, &QTimer::timeout, this, &TfrmPlayerWindow::TimerCommandCaptionTimer);
    TimerLoadingCaption = new QTimer(this);
    TimerLoadingCaption->setInterval(500);
    connect(TimerLoadingCaption, &QTimer::timeout, this, &TfrmPlayerWindow::TimerLoadingCaptionTimer);
    keepAwake_ = std::make_unique<TKeepAwake>();
    TimerUpdate = new QTimer(this);
    TimerUpdate->setInterval(1000);
    connect(TimerUpdate, &QTimer::timeout, this, &TfrmPlayerWindow::TimerUpdateTimer);
    TimerUpdate->start();
    pausedRedraw_ = new QTimer(this);
    // Single shot, so each restart from PlacePicture pushes the redraw back until the size has
    // stayed the same for 200 ms.
    pausedRedraw_->setSingleShot(true);
    pausedRedraw_->setInterval(PausedRedrawDelayMs);
    connect(pausedRedraw_, &QTimer::timeout, this, &TfrmPlayerWindow::RedrawPausedPicture);

    // The skin loader paints these four pictures; the destructor takes them back out of
    // SkinTargets.
    SkinTargets.PlayerWindow = {ImageLeft, ImageRight, ImageBackground, ImageLogo};
    // The window starts with the panel hidden, showing the logo screen.
    HideVideoPanel();
}

TfrmPlayerWindow::~TfrmPlayerWindow()
{
    SkinTargets.PlayerWindow = {};
}

unsigned long TfrmPlayerWindow::VideoWindowId() const
{
    // winId creates the native window if it does not exist yet.
    return static_cast<unsigned long>(VideoWindow->winId());
}

uint32_t TfrmPlayerWindow::TickCount()
{
    // The clock starts at the first call; elapsed milliseconds cut to 32 bits wrap after about
    // 49.7 days.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<uint32_t>(clock.elapsed());
}

void TfrmPlayerWindow::ShowVideoPanel()
{
    // Alignment first, then an immediate layout pass, so PlacePicture reads the panel's new size
    // rather than the old one.
    layout_->SetAlign(PanelWindow, TAlign::Client);
    PanelWindow->show();
    layout_->setGeometry(rect());
    PlacePicture();
}

void TfrmPlayerWindow::HideVideoPanel()
{
    layout_->SetAlign(PanelWindow, TAlign::None);
    // A zero rectangle, so an unaligned hidden panel keeps no old area.
    PanelWindow->setGeometry(0, 0, 0, 0);
    PanelWindow->hide();
    // The area the native panel covered is not painted again by itself: the
    // logo comes back now, not at the next resize.
    update();
}

void TfrmPlayerWindow::ShowVideoCursor(bool show)
{
    // Panel and video window each get the cursor, since the pointer can be over either.
    for (QWidget* w : {PanelWindow, VideoWindow})
        w->setCursor(show ? Qt::ArrowCursor : Qt::BlankCursor);
}

void TfrmPlayerWindow::PlaceLoadingAnimation()
{
    ShockwaveFlashExLoading->PlaceLoading(PanelWindow->width(), PanelWindow->height());
}

void TfrmPlayerWindow::PlaceAudioAnimation()
{
    ShockwaveFlashExAudio->PlaceAudio(PanelWindow->width(), PanelWindow->height());
    // Nothing draws on the player's window while a sound file plays: the
    // server keeps it clear of what lay over it.
    SetNativeWindowBackground(VideoWindow, PanelColour);
}

void TfrmPlayerWindow::StopAudioAnimation()
{
    ShockwaveFlashExAudio->Stop();
    // The player's pictures again, untouched by the server.
    SetNativeWindowBackground(VideoWindow, std::nullopt);
}

void TfrmPlayerWindow::ShowSideImages(bool visible)
{
    ImageLeft->setVisible(visible);
    ImageRight->setVisible(visible);
    PlaceLogo();
}

void TfrmPlayerWindow::PlacePicture()
{
    // The picture's rectangle is computed in the panel's own coordinates, from the shape and
    // display aspect above.
    const int shape = PictureShape();
    const double aspect = PictureAspect();
    const int w = PanelWindow->width();
    const int h = PanelWindow->height();
    const TBounds r = PictureRect(w, h, aspect, shape);
    const QRect to(r.Left, r.Top, r.Width, r.Height);
    // Compared before setGeometry, because only a real change needs the paused redraw.
    const bool changed = to != VideoWindow->geometry();
    VideoWindow->setGeometry(to);
    if (CaptionWindow->isVisible())
        PlaceCaption();
    // Each change while paused restarts the single-shot timer, so a drag yields one redraw at the
    // end.
    if (changed && PlayerState == psPaused)
        pausedRedraw_->start();
}

void TfrmPlayerWindow::RedrawPausedPicture()
{
    // The player may have resumed or stopped during the delay; then no frame is asked for.
    if (PlayerState != psPaused)
        return;
    SendCommand("frame_step");
}

void TfrmPlayerWindow::PanelWindowResize()
{
    const int w = PanelWindow->width();
    const int h = PanelWindow->height();
    PlacePicture();
    // While paused, the player is sent the panel's new size and then "pause".
    if (PlayerState == psPaused) {
        SendCommand(RectangleCommand(w, h));
        SendCommand("pause");
    }
    // Each animation is re-placed only while it shows.
    if (ShockwaveFlashExAudio->isVisible())
        PlaceAudioAnimation();
    if (ShockwaveFlashExLoading->isVisible())
        PlaceLoadingAnimation();
}

void TfrmPlayerWindow::SubmenuSizeFullScreenClick()
{
    TfrmMain* m = MainWindow;
    // Nothing happens before the main window exists.
    if (!m)
        return;
    // The flag flips first; the cursor, title buttons and both branches below read the new value.
    FullScreen = !FullScreen;
    ShowVideoCursor(!FullScreen);
    DesktopFitted = FullScreen;
    if (m->PlayerTitle)
        m->PlayerTitle->ShowMaximizeButtons();
    // With either always-on-top option set, the stacking order is left to that option.
    const bool keepOrder = PlayerInfo.GENERALALWAYSTOP || PlayerInfo.GENERALPLAYINGTOP;
    if (FullScreen) {
        SetScreenSnap(m, false);
        // The windowed bounds are stored before the window covers the screen; the other branch
        // restores exactly these.
        PlayerInfo.WindowLeft = m->x();
        PlayerInfo.WindowTop = m->y();
        PlayerInfo.WindowHeight = m->height();
        PlayerInfo.WindowWidth = m->width();
        m->ShowTitleBar(false);
        m->ShowControlPanels(false);
        m->ShowSideImages(false);
        m->setGeometry(PrimaryScreenRect());
        // The layout is redone at once for the screen size before the panel is unaligned.
        layout_->setGeometry(rect());
        layout_->SetAlign(PanelWindow, TAlign::None);
        m->SetTitleBarDocked(false);
        Settle(50ms);
        ShowCommandCaption("[ 전체화면 모드를 종료하려면 Esc 키를 누르십시오. ]");
        SetSquareRegion(m);
        if (!keepOrder)
            m->SetTopmost();
    } else {
        SetScreenSnap(m, true);
        m->ShowTitleBar(true);
        m->ShowControlPanels(true);
        m->ShowSideImages(true);
        m->setGeometry(PlayerInfo.WindowLeft, PlayerInfo.WindowTop, PlayerInfo.WindowWidth,
                       PlayerInfo.WindowHeight);
        layout_->SetAlign(PanelWindow, TAlign::Client);
        m->SetTitleBarDocked(true);
        Settle(50ms);
        ShowCommandCaption("[ 복원 ]");
        SetRoundedRegion(m);
        if (!keepOrder)
            m->SetNotTopmost();
    }
    // After either branch the player gets the panel's final size; KeepPause then runs, and the
    // trackbar shows the current position again.
    SendCommand(RectangleCommand(PanelWindow->width(), PanelWindow->height()));
    KeepPause();
    if (m->PlayerTrackbar)
        m->PlayerTrackbar->ShowPosition(PosInfo.Position);
}

void TfrmPlayerWindow::ResizeToVideo(int mode)
{
    TfrmMain* m = MainWindow;
    if (!m)
        return;
    // Mode 4 only enters full screen; a call while already full screen does nothing.
    if (mode == 4) {
        if (!FullScreen)
            SubmenuSizeFullScreenClick();
        return;
    }
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect screen = PrimaryScreenRect();
    const QRect work = s ? s->availableGeometry() : screen;
    const QRect g = m->geometry();
    TVideoFitInput in;
    in.Mode = mode;
    in.VideoWidth = VideoInfo.Width;
    in.VideoHeight = VideoInfo.Height;
    in.Window = {g.x(), g.y(), g.width(), g.height()};
    // A hidden panel counts as 0 by 0 for the fit.
    in.PanelWidth = PanelWindow->isVisible() ? PanelWindow->width() : 0;
    in.PanelHeight = PanelWindow->isVisible() ? PanelWindow->height() : 0;
    in.ScreenWidth = screen.width();
    in.ScreenHeight = screen.height();
    in.WorkAreaWidth = work.width();
    in.WorkAreaHeight = work.height();
    const TBounds b = VideoFitBounds(in);
    // The window's minimum size still applies.
    m->setGeometry(b.Left, b.Top, b.Width, b.Height);
}

void TfrmPlayerWindow::PanelWindowMouseMove(int x, int y)
{
    // Any move over the panel clears the resize cursor kind the side borders set.
    ResizeCursorKind = 0;
    if (!FullScreen)
        return;
    ShowVideoCursor(true);
    LastMouseX = x;
    LastMouseY = y;
    // Position and tick are kept so TimerUpdateTimer can blank an idle cursor.
    LastMouseTick = TickCount();
    if (TfrmMain* m = MainWindow) {
        // In full screen the title bar and the control panels show only while the pointer's y lies
        // in their reveal zones.
        m->ShowTitleBar(InTitleRevealZone(y));
        m->ShowControlPanels(InControlsRevealZone(y, PrimaryScreenRect().height()));
    }
}

void TfrmPlayerWindow::PanelWindowDblClick()
{
    SubmenuSizeFullScreenClick();
}

void TfrmPlayerWindow::TimerUpdateTimer()
{
    // A player that died leaves the state at playing; it plays nothing.
    keepAwake_->Update(PlayerState == psPlaying && PlayerProcess() != 0, HasVideo);
    if (FullScreen) {
        const QPoint p = QCursor::pos();
        // The cursor hides only if the pointer is where the last panel move left it and
        // PointerIdleExpired says the idle time has passed.
        if (p == QPoint(LastMouseX, LastMouseY) && PointerIdleExpired(TickCount(), LastMouseTick))
            ShowVideoCursor(false);
    }
}

void TfrmPlayerWindow::ShowCommandCaption(const std::string& text)
{
    // An earlier message is cleared first, even with messages turned off, so no stale one stays
    // up.
    TimerCommandCaption->stop();
    ClearCommandCaption();
    if (!PlayerInfo.GENERALMSGSHOW)
        return;
    QFont font(QString::fromStdString(InstalledFaceFor(PlayerInfo.SUBMSGFONTNAME)));
    // The size is at least 1 point, whatever the setting holds.
    font.setPointSize(std::max(1, PlayerInfo.SUBMSGFONTSIZE));
    CaptionWindow->setFont(font);
    QPalette pal = CaptionWindow->palette();
    pal.setColor(QPalette::Window, PanelColour);
    pal.setColor(QPalette::WindowText, ColourFromTColor(PlayerInfo.SUBMSGCOLOR));
    CaptionWindow->setPalette(pal);
    CaptionWindow->setText(QString::fromStdString(text));
    // The label shrinks to its text before it is placed.
    CaptionWindow->adjustSize();
    PlaceCaption();
    // A window of its own to lie over the panel's; made with the first
    // message rather than with the form, so the start does without it.
    CaptionWindow->setAttribute(Qt::WA_NativeWindow);
    CaptionWindow->show();
    CaptionWindow->raise();
    if (MainWindow && MainWindow->PlayerControl)
        MainWindow->PlayerControl->ShowStatus(text);
    // The 3 s count starts again from this message.
    TimerCommandCaption->start();
}

void TfrmPlayerWindow::PlaceCaption()
{
    // Over the picture while the panel shows; at the idle screen's corner
    // otherwise.
    const bool panel = PanelWindow->isVisible();
    // Over the panel the origin takes the picture's aspect and shape; on the idle screen aspect 0
    // is passed.
    const QRect area = panel ? PanelWindow->geometry() : ImageBackground->geometry();
    const TPoint origin =
        CaptionOrigin(area.width(), area.height(), panel ? PictureAspect() : 0.0, PictureShape());
    CaptionWindow->move(area.x() + origin.X, area.y() + origin.Y);
}

void TfrmPlayerWindow::ClearCommandCaption()
{
    // What lay under the message is painted again (a native window leaves
    // its last picture behind).
    if (CaptionWindow->isVisible())
        update(CaptionWindow->geometry());
    CaptionWindow->hide();
    PanelWindow->update();
    if (MainWindow && MainWindow->PlayerControl)
        MainWindow->PlayerControl->HideStatus();
    TimerCommandCaption->stop();
}

void TfrmPlayerWindow::TimerCommandCaptionTimer()
{
    ClearCommandCaption();
}

void TfrmPlayerWindow::StartLoadingCaption()
{
    // The first tick, 500 ms later, shows the status; each later tick toggles it off and on.
    LoadingCaptionOn = true;
    TimerLoadingCaption->start();
}

void TfrmPlayerWindow::StopLoadingCaption()
{
    TimerLoadingCaption->stop();
    // LoadingCaptionOn is left as it was; StartLoadingCaption sets it again.
    if (MainWindow && MainWindow->PlayerControl)
        MainWindow->PlayerControl->HideStatus();
}

void TfrmPlayerWindow::TimerLoadingCaptionTimer()
{
    if (MainWindow && MainWindow->PlayerControl) {
        if (LoadingCaptionOn)
            MainWindow->PlayerControl->ShowStatus("[ 로딩중... ]");
        else
            MainWindow->PlayerControl->HideStatus();
    }
    LoadingCaptionOn = !LoadingCaptionOn;
}

void TfrmPlayerWindow::ImageLeftMouseMove(QMouseEvent* event)
{
    const bool held = event->buttons() & Qt::LeftButton;
    // The cursor kind is decided only while no button is held, so a drag keeps resizing even after
    // the pointer leaves the strip.
    if (!held)
        ResizeCursorKind = event->position().x() < EdgeGrip ? ckSizeWE : ckNone;
    ImageLeft->setCursor(CursorForKind(ResizeCursorKind));
    if (held && ResizeCursorKind == ckSizeWE)
        ResizeFromEdge(window(), ecLeft);
}

void TfrmPlayerWindow::ImageRightMouseMove(QMouseEvent* event)
{
    const bool held = event->buttons() & Qt::LeftButton;
    // With a 6 px border, x = 4 gives 6 - 4 = 2 < 3, a size cursor; x = 3 gives 3, no resize.
    if (!held)
        ResizeCursorKind = ImageRight->width() - event->position().x() < EdgeGrip ? ckSizeWE : ckNone;
    ImageRight->setCursor(CursorForKind(ResizeCursorKind));
    if (held && ResizeCursorKind == ckSizeWE)
        ResizeFromEdge(window(), ecRight);
}

void TfrmPlayerWindow::ImageLogoMouseMove(QMouseEvent*)
{
    ResizeCursorKind = ckNone;
    ImageLogo->setCursor(Qt::ArrowCursor);
}

bool TfrmPlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the panel's events are handled here. A left double click is consumed; every other event
    // still goes on.
    if (watched == PanelWindow) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            PanelWindowMouseMove(p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                PanelWindowDblClick();
                return true;
            }
            break;
        case QEvent::Resize:
            PanelWindowResize();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPlayerWindow::PlaceLogo()
{
    // The logo's area is the window minus the visible side borders.
    QRect area = rect();
    if (ImageLeft->isVisible())
        area.setLeft(area.left() + ImageLeft->width());
    if (ImageRight->isVisible())
        area.setRight(area.right() - ImageRight->width());
    QSize size = ImageLogo->Picture().size();
    // A logo without a picture fills the area; any other is capped to it, so a 400x100 picture in
    // a 343x265 area becomes 343x100, centred.
    if (size.isEmpty())
        size = area.size();
    size = size.boundedTo(area.size());
    ImageLogo->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void TfrmPlayerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The logo has no alignment in the layout, so each resize centres it again.
    PlaceLogo();
}
