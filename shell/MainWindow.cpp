#include "MainWindow.h"

#include "CommandChannel.h"
#include "ConfigIni.h"
#include "DockLayout.h"
#include "EdgeResize.h"
#include "Engine.h"
#include "FilePaths.h"
#include "PlayOrder.h"
#include "FontFiles.h"
#include "Geometry.h"
#include "Mpris.h"
#include "PlayListLink.h"
#include "Config.h"
#include "PlayListForms.h"
#include "PlayerControl.h"
#include "PlayerControlBar.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "PlayerVolume.h"
#include "PlayerWindow.h"
#include "PlayListFile.h"
#include "ProgramPaths.h"
#include "ReadAhead.h"
#include "ScreenPlacement.h"
#include "Records.h"
#include "ShellUi.h"
#include "SkinImage.h"
#include "SkinPaths.h"
#include "Skins.h"
#include "SubtitleStyle.h"
#include "TextFiles.h"
#include "UpdateWindows.h"
#include "WidgetUtil.h"
#include "WindowMover.h"
#include "WindowRegion.h"
#include "X11Window.h"
#include "Settle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

TfrmMain* MainWindow = nullptr;

namespace {
using namespace std::chrono_literals;
constexpr int SnapDistance = 20;
constexpr int FirstPictureWait = 250;   // ms

ScreenMetrics PrimaryScreenMetrics()
{
    ScreenMetrics m;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        m.ScreenWidth = s->geometry().width();
        m.ScreenHeight = s->geometry().height();
        m.WorkAreaWidth = s->availableGeometry().width();
        m.WorkAreaHeight = s->availableGeometry().height();
    }
    return m;
}

} // namespace

TfrmMain::TfrmMain(std::vector<std::string> arguments, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , arguments_(std::move(arguments))
    , layout_(new DockLayout(this))
    , mover_(new TWindowMover(this, SnapDistance))
{
    setObjectName("frmMain");
    // The window title is what the task bar shows: the application's title.
    setWindowTitle(QApplication::applicationDisplayName());
    setMinimumSize(350, 350);
    setAcceptDrops(true);
    SetScreenSnap(this, true);
    // Key preview: the window sees every key before the focused child.
    qApp->installEventFilter(this);
    // The end of the desktop session closes as the close button does; however
    // the event loop ends, the close path runs while it can still hand over.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { CloseFromOutside(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { FormDestroy(); });
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    FormDestroy();
}

void TfrmMain::FormCreate()
{
    QueryOsVersion();
    InitProgramPaths(PathsWrite::Later);
    // The font key the launch looks the subtitle and message faces up in.
    // (The user's copies of the shipped texts wait for the first picture.)
    InstallFontKey();
    ConfigIni = std::make_unique<TConfigIni>(PrimaryScreenMetrics());
    PlayerProgramFile = ProgramName + ".dll";
    InitPlayerEngine();
    // The order of play takes the step after every end of the player.
    SetEndsSubscriber(&PlayOrder());
    // The size of the last exit comes back too, and a position saved on a
    // screen that is gone (or off every screen) is brought back onto one.
    placed_ = SavedBoundsOnScreen({ConfigIni->POSITION_LEFT, ConfigIni->POSITION_TOP, ConfigIni->POSITION_WIDTH,
                                   ConfigIni->POSITION_HEIGHT},
                                  this);
    setGeometry(placed_);
    PlayListPaths.clear();
    MainWindow = this;
    PlayerInfo.Speed = 1.0;
    PlayerInfo.SubDelay = 0.0;
    PlayerInfo.AudioDelay = 0.0;
    ConfigToPlayerInfo();
    WriteSubtitleStyle();
    SetSkinFolders(ConfigIni->SKIN_NAME);
    // Read before the window maps: the picture plugins Qt looks through for a
    // reader, and the animations' headers.
    ReadAheadFolder(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/imageformats");
    ReadAheadFiles({AppPath + "glimmet_radio.gif", AppPath + "loading.gif"});
    // Decoded while the forms are built.
    PrefetchSkinPictures(ConfigIni->PLAYLIST_VISIBLE);
}

void TfrmMain::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The first show has asked the server to map the window (a show nested
    // in the first one, full screen at start, has not yet); its first paint
    // comes from the event loop, after the file's player has started.
    if (visible && shown_ && !commandLineOpened_ && windowHandle() && windowHandle()->isVisible()) {
        commandLineOpened_ = true;
        OpenCommandLine();
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    // Runs before the window is mapped; the events processed on the way (the
    // first play lets pending messages run) would otherwise paint it once
    // here and again when it is exposed.
    setUpdatesEnabled(false);
    SetRoundedRegion(this);

    PlayerTitle = new TfrmPlayerTitle(this);
    PlayerTitle->resize(width(), 26);
    AttachChildForm(PlayerTitle, this, TAlign::Top);
    PlayerTitle->show();

    PlayerControl = new TfrmPlayerControl(this);
    PlayerControl->resize(width(), 39);
    AttachChildForm(PlayerControl, this, TAlign::Bottom);
    PlayerControl->show();

    PlayerControlBar = new TfrmPlayerControlBar(this);
    PlayerControlBar->resize(width(), 23);
    AttachChildForm(PlayerControlBar, this, TAlign::Bottom);

    PlayerVolume = new TfrmPlayerVolume(PlayerControlBar);
    PlayerVolume->resize(100, 23);
    AttachChildForm(PlayerVolume, PlayerControlBar, TAlign::Right);
    PlayerVolume->show();

    PlayerTrackbar = new TfrmPlayerTrackbar(PlayerControlBar);
    PlayerTrackbar->resize(PlayerTrackbar->width(), 23);
    AttachChildForm(PlayerTrackbar, PlayerControlBar, TAlign::Client);
    PlayerTrackbar->show();

    PlayerControlBar->show();

    PlayerWindow = new TfrmPlayerWindow(this);
    AttachChildForm(PlayerWindow, this, TAlign::Client);
    PlayerWindow->show();
    PlayerTitle->raise();

    // The forms reach each other through the shell.
    PlayerTitle->FullScreenSwitch = [this] { PlayerWindow->SubmenuSizeFullScreenClick(); };
    PlayerTitle->PopupContextMenu = [this](QPoint at) { PlayerWindow->PopupMenu()->popup(at); };
    PlayerTitle->PlayerWindowLeftBorder = [this] { return PlayerWindow->ImageLeft->width(); };
    PlayerControl->EnsurePlayListForm = [] { return ShellPlayListForm(); };
    shellUi_ = std::make_unique<TShellUi>(*this);

    FullScreen = false;
    LoadSkin();
    if (ConfigIni->PLAYLIST_VISIBLE)
        ShellPlayListForm()->show();
    // The file named on the command line starts as soon as the window is
    // asked to map (setVisible): its player loads while the window paints.
    // It draws into the video panel, whose windows are made now, while the
    // server has little else to do, rather than while it maps and paints
    // this one. The rest of the start (the last list, the update check, the
    // desktop bus) needs nothing of this window but its being there, so it
    // waits for the window's first picture instead of holding it back; a
    // window that is not exposed (minimised, on another desktop) waits no
    // longer than a moment. The check only starts there; its answer arrives
    // whenever the server gives it.
    if (!arguments_.empty())
        (void)PlayerWindow->VideoWindowId();
    QTimer::singleShot(FirstPictureWait, this, [this] {
        exposed_ = true;
        QueueStartUp();
    });

    // A window not yet mapped is above nothing; only the setting adds it.
    if (PlayerInfo.GENERALALWAYSTOP)
        SetTopmost();
    if (PlayerInfo.PLAYFULLSCREEN)
        PlayerWindow->SubmenuSizeFullScreenClick();
    else
        QTimer::singleShot(100, this, [this] { KeepSavedPosition(); });
    setUpdatesEnabled(true);
}

void TfrmMain::OpenCommandLine()
{
    if (!arguments_.empty())
        OpenLocations(arguments_);
    commandLineDone_ = true;
    QueueStartUp();
}

void TfrmMain::QueueStartUp()
{
    if (!exposed_ || !commandLineDone_ || startUpQueued_)
        return;
    startUpQueued_ = true;
    QTimer::singleShot(0, this, [this] { StartUpAfterFirstPicture(); });
}

void TfrmMain::StartUpAfterFirstPicture()
{
    // A first start's folders, for the other programs that look them up.
    WritePendingProgramPaths();
    ReportUnwritableSettings();
    // The user's copies of the shipped texts: only the information window
    // reads them, and it makes sure of them itself.
    InstallTextFiles();
    // The last list is back, ready to play; nothing starts by itself.
    if (arguments_.empty() && PlayerInfo.GENERALLOADPLAYLIST)
        ShellLoadLastList(LastPlayListFile());
    CheckForUpdateAtStart();
    new TMpris(*this);
    // What the start decoded and measured on the way is handed back.
    ::malloc_trim(0);
}

void TfrmMain::OpenLocations(const std::vector<std::string>& locations)
{
    ShellClearList();
    ShellAddLocations(locations);
    PlayAddedOrSayWhy(locations);
}

void TfrmMain::PlayAddedOrSayWhy(const std::vector<std::string>& locations)
{
    if (PlayListPaths.empty())
        for (const std::string& location : locations)
            if (ClassifyLocation(location) == LocationKind::Folder) {
                PlayOrder().NothingToPlay(location);
                return;
            }
    PlayerControl->FocusButtonPlayClick();
}

void TfrmMain::KeepSavedPosition()
{
    // Some window managers place a new window themselves, ignoring the
    // position it asked for; a move after mapping is always honoured.
    if (!FullScreen && pos() != placed_.topLeft())
        move(placed_.topLeft());
}

void TfrmMain::CheckForUpdateAtStart()
{
    CheckForUpdate(this, TUpdateCheckOrigin::Start);
}

void TfrmMain::ReportUnwritableSettings()
{
    if (!ConfigIni || ConfigIni->Writable())
        return;
    const std::string& file = ConfigIni->FileName();
    std::fprintf(stderr, "%s: the settings file %s cannot be written; changed settings will not be kept\n",
                 ProgramName.c_str(), file.c_str());
    PostMessageBox(this, QMessageBox::Warning, QApplication::applicationDisplayName(),
                   QString::fromUtf8("설정 파일에 쓸 수 없습니다 (읽기 전용).\n바뀐 설정은 저장되지 않습니다.\n\n")
                       + QString::fromStdString(file));
}

bool TfrmMain::FormCloseQuery()
{
    ShellStorePlayListBounds();
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // The playlist is a window of its own; closing the main window ends the
    // program all the same.
    QCoreApplication::quit();
}

void TfrmMain::CloseFromOutside()
{
    if (destroyed_)
        return;
    // Before the event loop runs, closing could not end it: ask again soon.
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(50, this, [this] { CloseFromOutside(); });
        return;
    }
    close();
}

// The close path: every step that must happen when the program ends, however
// it ends (close button, menu, Alt+F4, a signal, the end of the session).
void TfrmMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Ended before its first picture, a first start still leaves its folders.
    WritePendingProgramPaths();
    SetEngineUi(nullptr);
    SetEndsSubscriber(nullptr);
    ClosePlayer();
    Settle(50ms);
    RemovePlayerConfig();
    if (PlayerInfo.GENERALLOADPLAYLIST && !SaveLastPlayList(LastPlayListFile()))
        std::fprintf(stderr, "TovanPlayer: cannot write %s: %s\n", LastPlayListFile().c_str(), std::strerror(errno));
    // In full screen the window's own bounds are the ones it goes back to.
    const QRect g = FullScreen ? QRect(PlayerInfo.WindowLeft, PlayerInfo.WindowTop, PlayerInfo.WindowWidth,
                                       PlayerInfo.WindowHeight)
                               : geometry();
    ConfigIni->POSITION_LEFT = g.x();
    ConfigIni->POSITION_TOP = g.y();
    ConfigIni->POSITION_HEIGHT = g.height();
    ConfigIni->POSITION_WIDTH = g.width();
    // A file that cannot be written is said, and the program still ends
    // normally; the old file stays as it was.
    try {
        SaveConfig();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    ConfigIni.reset();
    PlayListPaths.clear();
    // No worker thread may hand anything to windows that are going away.
    ShutdownPlayerEngine();
    if (MainWindow == this)
        MainWindow = nullptr;
}

void TfrmMain::AttachChildForm(QWidget* form, QWidget* parent, TAlign align)
{
    // Presses on the form's pictures, labels and panels reach FormMouseDown
    // by Qt's propagation to the parent widgets: those controls leave a press
    // they do not use to their parent. Controls with handlers of their own
    // (the buttons, the seek bar's and volume's pictures) accept it.
    form->setParent(parent);
    if (parent == this)
        layout_->AddWidget(form, align);
}

void TfrmMain::SetTitleBarDocked(bool docked)
{
    // Undocked (full screen) it lies over the video panel's window, so it
    // needs a window of its own from then on; docked it overlaps nothing,
    // and the start does without one.
    if (!docked && PlayerTitle)
        PlayerTitle->setAttribute(Qt::WA_NativeWindow);
    layout_->SetAlign(PlayerTitle, docked ? TAlign::Top : TAlign::None);
}

void TfrmMain::ShowTitleBar(bool visible)
{
    if (!PlayerTitle)
        return;
    PlayerTitle->setVisible(visible);
    if (visible)
        PlayerTitle->raise();
    else
        PlayerTitle->lower();
    PlayerTitle->resize(width(), PlayerTitle->height());
}

void TfrmMain::ShowControlPanels(bool visible)
{
    if (!PlayerControl)
        return;
    PlayerControl->setVisible(visible);
    PlayerControlBar->setVisible(visible);
}

void TfrmMain::ShowSideImages(bool visible)
{
    if (PlayerWindow)
        PlayerWindow->ShowSideImages(visible);
}

void TfrmMain::SetTopmost()
{
    SetWindowAbove(this, true);
}

void TfrmMain::SetNotTopmost()
{
    SetWindowAbove(this, false);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FullScreen)
        SetSquareRegion(this);
    else
        SetRoundedRegion(this);
}

void TfrmMain::mousePressEvent(QMouseEvent* event)
{
    FormMouseDown(event);
}

void TfrmMain::FormMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || FullScreen)
        return;
    setCursor(CursorForKind(ResizeCursorKind));
    if (ResizeCursorKind != 0)
        return;
    mover_->Press(event);
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    if (event == lastKey_ && event->timestamp() == lastKeyTime_)
        return QWidget::keyPressEvent(event);
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

void TfrmMain::keyReleaseEvent(QKeyEvent* event)
{
    if (event == lastKey_ && event->timestamp() == lastKeyTime_)
        return QWidget::keyReleaseEvent(event);
    if (!FormKeyUp(event))
        QWidget::keyReleaseEvent(event);
}

void TfrmMain::wheelEvent(QWheelEvent* event)
{
    if (!FormMouseWheel(event))
        QWidget::wheelEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The first expose paints the whole window; the rest of the start follows it.
    if (type == QEvent::Expose && !exposed_ && watched == windowHandle() && windowHandle()->isExposed()) {
        exposed_ = true;
        QueueStartUp();
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == this || widget->window() != this)
        return false;
    // Key preview: the main window's map sees the key first; a key it uses
    // goes no further.
    auto* key = static_cast<QKeyEvent*>(event);
    if (event == lastKey_ && key->timestamp() == lastKeyTime_)
        return false;
    lastKey_ = event;
    lastKeyTime_ = key->timestamp();
    return type == QEvent::KeyPress ? FormKeyDown(key) : FormKeyUp(key);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFilePaths(event->mimeData()->urls());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    JvDragDropMainDrop(paths);
}

void TfrmMain::JvDragDropMainDrop(const std::vector<std::string>& paths)
{
    ShellClearList();
    ShellAddPaths(paths);
    PlayAddedOrSayWhy(paths);
}
