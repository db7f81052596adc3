// The main window and the player window as real widgets on an X server with
// a window manager (the test runner's Xvfb and openbox).
#include "ConfigIni.h"
#include "Engine.h"
#include "MainWindow.h"
#include "OutputParser.h"
#include "PlayListForms.h"
#include "PlayListLink.h"
#include "PlaybackEngine.h"
#include "EngineUi.h"
#include "PlayerControl.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "SkinImage.h"
#include "PlayerWindow.h"
#include "Records.h"
#include "X11Window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The test program's private home, made by the test main.
QString TestHome()
{
    return qEnvironmentVariable("TOVAN_TEST_ROOT");
}

QString DataFolder()
{
    return TestHome() + "/data/" + QCoreApplication::applicationName() + "/";
}

QString RecordFile()
{
    return TestHome() + "/commands.txt";
}

// The player program is a script that writes down every command it gets.
void InstallRecordingPlayer()
{
    QDir().mkpath(DataFolder());
    const QString program = DataFolder() + QCoreApplication::applicationName() + ".dll";
    QFile::remove(program);
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nexec cat >> '" + RecordFile() + "'\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList RecordedCommands()
{
    QFile f(RecordFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void Wait(int ms)
{
    QTest::qWait(ms);
}

class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Available())
            GTEST_SKIP() << "needs an X display";
        ResetAllRecords();
        main_ = std::make_unique<TfrmMain>();
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
        Wait(300);
    }
    void TearDown() override
    {
        if (main_) {
            main_->close();
            main_.reset();
        }
        FullScreen = false;
    }
    // A video of the given size is playing in the panel.
    void ShowVideo(int w, int h, double aspect = 0)
    {
        VideoInfo.Width = w;
        VideoInfo.Height = h;
        VideoInfo.Aspect = aspect;
        main_->PlayerWindow->ShowVideoPanel();
        Wait(50);
    }
    QWidget* Panel() { return main_->PlayerWindow->PanelWindow; }
    std::unique_ptr<TfrmMain> main_;
};

TEST_F(ShellWindows, StartsAt600x450WithTheFrameAroundThePanel)
{
    EXPECT_EQ(main_->size(), QSize(600, 450));
    EXPECT_EQ(main_->pos(), QPoint(ConfigIni->POSITION_LEFT, ConfigIni->POSITION_TOP));
    EXPECT_TRUE(main_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(main_->mask().isEmpty());
    EXPECT_FALSE(main_->mask().contains(QPoint(0, 0)));   // rounded corner
    EXPECT_TRUE(main_->mask().contains(QPoint(300, 225)));
    EXPECT_FALSE(Panel()->isVisible());
    ShowVideo(640, 480);
    EXPECT_EQ(main_->width() - Panel()->width(), 12);
    EXPECT_EQ(main_->height() - Panel()->height(), 88);
}

TEST_F(ShellWindows, SizePresets)
{
    ShowVideo(640, 480);
    main_->PlayerWindow->ResizeToVideo(1);
    Wait(200);
    EXPECT_EQ(main_->size(), QSize(652, 568));
    EXPECT_EQ(Panel()->size(), QSize(640, 480));

    // Audio only: the frame alone is enlarged to the minimum size.
    ShowVideo(0, 0);
    main_->PlayerWindow->ResizeToVideo(1);
    Wait(200);
    EXPECT_EQ(main_->size(), QSize(350, 350));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShowVideo(screen.width(), screen.height());
    main_->PlayerWindow->ResizeToVideo(2);
    Wait(300);
    EXPECT_EQ(main_->geometry(), screen);
}

TEST_F(ShellWindows, FullScreenTwiceRestoresBoundsAndKeepsThePanelWindow)
{
    ShowVideo(640, 480);
    main_->setGeometry(130, 90, 700, 500);
    Wait(300);
    const QRect before = main_->geometry();
    const WId panelId = Panel()->winId();

    main_->SetTopmost();
    Wait(200);
    EXPECT_TRUE(WindowIsAbove(main_.get()));
    main_->SetNotTopmost();
    Wait(200);
    EXPECT_FALSE(WindowIsAbove(main_.get()));

    DesktopFitted = false;
    main_->PlayerWindow->SubmenuSizeFullScreenClick();
    Wait(300);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(FullScreen);
    EXPECT_TRUE(DesktopFitted);
    EXPECT_EQ(main_->geometry(), screen);
    EXPECT_EQ(Panel()->geometry(), QRect(QPoint(0, 0), screen.size()));
    EXPECT_TRUE(WindowIsAbove(main_.get()));
    EXPECT_FALSE(main_->PlayerTitle->isVisible());
    EXPECT_FALSE(main_->PlayerControl->isVisible());

    // The reveal zones: the title bar near the top, the controls near the bottom.
    main_->PlayerWindow->PanelWindowMouseMove(100, 20);
    EXPECT_TRUE(main_->PlayerTitle->isVisible());
    EXPECT_FALSE(main_->PlayerControl->isVisible());
    main_->PlayerWindow->PanelWindowMouseMove(100, screen.height() - 30);
    EXPECT_FALSE(main_->PlayerTitle->isVisible());
    EXPECT_TRUE(main_->PlayerControl->isVisible());
    main_->PlayerWindow->PanelWindowMouseMove(100, 400);
    EXPECT_FALSE(main_->PlayerControl->isVisible());

    main_->PlayerWindow->SubmenuSizeFullScreenClick();
    Wait(300);
    EXPECT_FALSE(FullScreen);
    EXPECT_FALSE(DesktopFitted);
    EXPECT_EQ(main_->geometry(), before);
    EXPECT_FALSE(WindowIsAbove(main_.get()));
    EXPECT_TRUE(main_->PlayerTitle->isVisible());
    EXPECT_EQ(main_->width() - Panel()->width(), 12);
    EXPECT_EQ(Panel()->winId(), panelId);
}

TEST_F(ShellWindows, AlwaysOnTopIsLeftAloneByFullScreen)
{
    PlayerInfo.GENERALALWAYSTOP = true;
    main_->SetTopmost();
    main_->PlayerWindow->SubmenuSizeFullScreenClick();
    main_->PlayerWindow->SubmenuSizeFullScreenClick();
    Wait(300);
    EXPECT_TRUE(WindowIsAbove(main_.get()));
    PlayerInfo.GENERALALWAYSTOP = false;
}

TEST_F(ShellWindows, EdgeResizeStopsAtTheMinimumSize)
{
    main_->setGeometry(200, 200, 600, 450);
    Wait(300);
    QWidget* left = main_->PlayerWindow->ImageLeft;
    const QPoint grip = left->mapToGlobal(QPoint(1, 100));
    QTest::mouseMove(left, QPoint(1, 100));
    QCursor::setPos(grip);
    Wait(100);
    // Dragging the left border to x = 400 would leave 400 pixels: allowed.
    QCursor::setPos(400, grip.y());
    QMouseEvent drag(QEvent::MouseMove, QPointF(1, 100), QPointF(400, grip.y()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    main_->PlayerWindow->ImageLeftMouseMove(&drag);
    Wait(100);
    EXPECT_EQ(main_->geometry(), QRect(400, 200, 400, 450));
    // Further right would leave less than 350: refused, the bounds stay.
    QCursor::setPos(500, grip.y());
    main_->PlayerWindow->ImageLeftMouseMove(&drag);
    Wait(100);
    EXPECT_EQ(main_->geometry(), QRect(400, 200, 400, 450));
}

TEST_F(ShellWindows, MessageOverTheVideoAndInTheStatusText)
{
    ShowVideo(640, 480, 16.0 / 9.0);
    main_->PlayerWindow->ResizeToVideo(1);
    Wait(200);
    ASSERT_EQ(Panel()->size(), QSize(640, 480));
    QLabel* caption = main_->PlayerWindow->CaptionWindow;
    QLabel* status = main_->PlayerControl->LabelStatus;

    main_->PlayerWindow->ShowCommandCaption("[ 재생 ]");
    EXPECT_TRUE(caption->isVisible());
    // Placed over the panel (in the player window, so it shows when idle too).
    EXPECT_EQ(caption->pos() - Panel()->pos(), QPoint(5, 65));
    EXPECT_EQ(caption->text(), QString::fromUtf8("[ 재생 ]"));
    EXPECT_TRUE(caption->testAttribute(Qt::WA_NativeWindow));
    EXPECT_EQ(caption->font().pointSize(), PlayerInfo.SUBMSGFONTSIZE);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QString::fromUtf8("[ 재생 ]"));

    // A second message within 3 s replaces the first and stays a full 3 s.
    Wait(2000);
    main_->PlayerWindow->ShowCommandCaption("[ 정지 ]");
    Wait(2000);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QString::fromUtf8("[ 정지 ]"));
    Wait(1300);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(status->isVisible());

    // No aspect yet: the top-left corner.
    VideoInfo.Aspect = 0;
    main_->PlayerWindow->ShowCommandCaption("[ 재생 ]");
    EXPECT_EQ(caption->pos() - Panel()->pos(), QPoint(5, 5));

    // Messages off: nothing at all.
    PlayerInfo.GENERALMSGSHOW = false;
    main_->PlayerWindow->ShowCommandCaption("[ 재생 ]");
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(main_->PlayerWindow->TimerCommandCaption->isActive());
    PlayerInfo.GENERALMSGSHOW = true;
}

// The player draws into a window of the panel placed at the picture's
// rectangle: the aspect from the player or forced by the settings, fitted,
// covering or stretched by the shape setting; the message follows it.
TEST_F(ShellWindows, VideoWindowIsThePicturesRectangle)
{
    ShowVideo(640, 480);
    main_->PlayerWindow->ResizeToVideo(1);
    Wait(200);
    ASSERT_EQ(Panel()->size(), QSize(640, 480));
    QWidget* video = main_->PlayerWindow->VideoWindow;
    EXPECT_EQ(video->parentWidget(), Panel());
    EXPECT_EQ(main_->PlayerWindow->VideoWindowId(), static_cast<unsigned long>(video->winId()));

    struct Case {
        const char* Name;
        int Shape;   // "ASPECT"
        int Index;   // "ASPECTINDEX"
        QRect Expected;
    };
    const Case cases[] = {
        {"the player's 16:9, fitted", 0, 0, {0, 60, 640, 360}},
        {"2.35 forced by the settings", 0, 4, {0, 104, 640, 272}},
        {"4:3 forced: fills the 4:3 panel", 0, 1, {0, 0, 640, 480}},
        {"covering keeps the shape, cut at the sides", 1, 0, {-106, 0, 853, 480}},
        {"not keeping the aspect stretches it", 2, 0, {0, 0, 640, 480}},
    };
    VideoInfo.Aspect = 16.0 / 9.0;
    for (const Case& c : cases) {
        PlayerInfo.ASPECT = c.Shape;
        PlayerInfo.ASPECTINDEX = c.Index;
        main_->PlayerWindow->PlacePicture();
        EXPECT_EQ(video->geometry(), c.Expected) << c.Name;
    }
    PlayerInfo.ASPECT = 0;
    PlayerInfo.ASPECTINDEX = 0;

    // A new panel size moves the picture, and the message with it.
    main_->PlayerWindow->PlacePicture();
    main_->PlayerWindow->ShowCommandCaption("[ 재생 ]");
    // The message lies over the panel; it is placed in the panel's frame.
    const auto captionInPanel = [&] { return main_->PlayerWindow->CaptionWindow->pos() - Panel()->pos(); };
    EXPECT_EQ(captionInPanel(), QPoint(5, 65));
    main_->resize(800 + 12, 480 + 88);
    Wait(300);
    ASSERT_EQ(Panel()->size(), QSize(800, 480));
    EXPECT_EQ(video->geometry(), QRect(0, 15, 800, 450));
    EXPECT_EQ(captionInPanel(), QPoint(5, 20));
    main_->PlayerWindow->ClearCommandCaption();
}

TEST_F(ShellWindows, LoadingCaptionBlinksInTheStatusText)
{
    QLabel* status = main_->PlayerControl->LabelStatus;
    main_->PlayerWindow->StartLoadingCaption();
    Wait(600);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QString::fromUtf8("[ 로딩중... ]"));
    Wait(500);
    EXPECT_FALSE(status->isVisible());
    main_->PlayerWindow->StopLoadingCaption();
    Wait(600);
    EXPECT_FALSE(status->isVisible());
}

TEST_F(ShellWindows, PausedResizeSendsTheRectangleThenPause)
{
    InstallRecordingPlayer();
    QFile::remove(RecordFile());
    ShowVideo(640, 480);
    // Any readable file: the recording player only logs what it is sent.
    OpenMedia(QCoreApplication::applicationFilePath().toStdString());
    Wait(300);
    ASSERT_TRUE(PlayerRunning());

    PlayerState = psPlaying;
    main_->setGeometry(100, 100, 612, 450);
    Wait(300);
    PlayerState = psPaused;
    main_->setGeometry(100, 100, 600, 450);
    Wait(300);
    PlayerState = psPlaying;
    ClosePlayer();
    Wait(200);
    const QStringList sent = RecordedCommands();
    const int at = sent.indexOf("change_rectangle 0:1:2:3 588:362:0:0");
    ASSERT_GE(at, 0) << sent.join(" | ").toStdString();
    ASSERT_LT(at + 1, sent.size());
    EXPECT_EQ(sent[at + 1], "pause");
    EXPECT_FALSE(sent.contains("change_rectangle 0:1:2:3 600:362:0:0"));
    // The paused player is asked once for the frame at the new size; while
    // playing it draws the next frame by itself.
    EXPECT_EQ(sent.count("frame_step"), 1) << sent.join(" | ").toStdString();
}

TEST_F(ShellWindows, ClosingStoresTheBoundsAndWritesTheSettings)
{
    main_->setGeometry(150, 120, 640, 480);
    Wait(300);
    const QString ini = QString::fromStdString(ConfigIni->FileName());
    main_->close();
    main_.reset();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.contains("LEFT=150")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOP=120"));
    EXPECT_TRUE(text.contains("WIDTH=640"));
    EXPECT_TRUE(text.contains("HEIGHT=480"));

    // The next start comes back with the saved bounds.
    main_ = std::make_unique<TfrmMain>();
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    Wait(400);
    EXPECT_EQ(main_->geometry(), QRect(150, 120, 640, 480));

    // Closing in full screen stores the bounds the window goes back to, not
    // the screen's (which would come back as a borderless screen-sized window).
    main_->PlayerWindow->SubmenuSizeFullScreenClick();
    Wait(300);
    main_->close();
    main_.reset();
    FullScreen = false;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString again = QString::fromUtf8(f.readAll());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const char* kept : {"LEFT=150", "TOP=120", "WIDTH=640", "HEIGHT=480"})
        EXPECT_TRUE(again.contains(kept)) << kept << "\n" << again.toStdString();
    EXPECT_FALSE(again.contains(QString("WIDTH=%1").arg(screen.width()))) << again.toStdString();
}


// A playlist of real files with playable names.
std::vector<std::string> MakeClips(const QStringList& names)
{
    const QString folder = TestHome() + "/clips/";
    QDir().mkpath(folder);
    std::vector<std::string> paths;
    for (const QString& name : names) {
        QFile f(folder + name);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        paths.push_back((folder + name).toStdString());
    }
    return paths;
}

// Records what the order of play asks of the engine; starts no player.
class RecordingEngine : public PlaybackEngine {
public:
    void ClosePlayer() override {}
    void OpenMedia(const std::string& location) override
    {
        Opened.push_back(location);
        if (OnOpen)
            OnOpen();
    }
    void TogglePause() override {}
    void StopPlayback() override { ++Stops; }
    int State() const override { return psPlaying; }
    std::vector<std::string> Opened;
    int Stops = 0;
    std::function<void()> OnOpen;
};

// Files named on the command line are added and the first played once the
// window has been asked to map; its mapping does not wait for the player.
TEST_F(ShellWindows, CommandLineFilePlaysOnceTheWindowIsUp)
{
    main_->close();
    main_.reset();
    RecordingEngine engine;
    SetPlayerEngine(&engine);
    ShellClearList();
    const auto clips = MakeClips({"first.avi", "second.avi"});
    main_ = std::make_unique<TfrmMain>(std::vector<std::string>{clips[0], clips[1]});
    bool windowMappedAtOpen = false;
    engine.OnOpen = [&] {
        windowMappedAtOpen = main_->windowHandle() && main_->windowHandle()->isVisible();
    };
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    Wait(100);
    EXPECT_TRUE(windowMappedAtOpen) << "the file was opened before the window was asked to map";
    EXPECT_EQ(engine.Opened, std::vector<std::string>{clips[0]});
    EXPECT_EQ(PlayListPaths, (std::vector<std::string>{clips[0], clips[1]}));
    SetPlayerEngine(nullptr);
    ShellClearList();
}

TEST_F(ShellWindows, StatusLinesMoveTheElapsedTimeLabelOnScreen)
{
    QLabel* label = main_->PlayerTrackbar->LabelTime;
    ASSERT_EQ(label->text(), "00:00:00");
    const QImage before = label->grab().toImage();
    FileInfo.Length = 60;
    struct Case {
        bool video;
        const char* line;
        const char* shown;
    };
    // The player's own status lines, as MPlayer writes them for a video and
    // for a file without one.
    const Case cases[] = {
        {true, "A:   6.2 V:   6.2 A-V:  0.006 ct:  0.000   0/  0 ??% ??% ??,?% 0 0 \x1b[J", "00:00:06"},
        {true, "A:3725.0 V:3725.0 A-V:  0.000 ct:  0.000   0/  0 ??% ??% ??,?% 0 0 ", "01:02:05"},
        {false, "A:  12.0 (12.0) of 60.0 (01:00.0)  0.4% ", "00:00:12"},
    };
    for (const Case& c : cases) {
        HasVideo = c.video;
        HandlePlayerLine(c.line);
        EXPECT_EQ(label->text(), QString(c.shown)) << c.line;
    }
    Wait(100);
    // The label really shows the new time, not only holds it.
    EXPECT_NE(label->grab().toImage(), before);
    HasVideo = false;
}

TEST_F(ShellWindows, EngineSelectionReachesThePlaylistControl)
{
    ShellClearList();
    ShellAddPaths(MakeClips({"a.avi", "b.avi", "c.avi"}));
    TFileListBox* list = EnsurePlayListForm()->Window->JvListBoxFileList;
    ASSERT_EQ(list->ItemCount(), 3);
    Ui().SetPlaylistSelected(-1, true);
    EXPECT_EQ(list->SelectedIndexes(), (std::vector<int>{0, 1, 2}));
    Ui().SetPlaylistSelected(1, false);
    EXPECT_EQ(list->SelectedIndexes(), (std::vector<int>{0, 2}));
    Ui().SetPlaylistSelected(-1, false);
    EXPECT_TRUE(list->SelectedIndexes().empty());
    ShellClearList();
}

TEST_F(ShellWindows, EndOfFileFollowsTheRepeatSwitch)
{
    RecordingEngine engine;
    SetPlayerEngine(&engine);
    ShellClearList();
    const auto clips = MakeClips({"one.avi", "two.avi"});
    ShellAddPaths(clips);
    PlayIndex = 1;
    PlayingIndex = 1;
    PlayerInfo.PLAYLOOP = true;
    // The end of a file that was playing (an end before that is a failed open).
    PlayerState = psPlaying;
    HandlePlayerLine("ID_EXIT=EOF");
    EXPECT_EQ(engine.Opened, std::vector<std::string>{clips[0]});
    EXPECT_EQ(PlayIndex, 0);

    // Without repeat the end of the last entry stops.
    PlayerInfo.PLAYLOOP = false;
    engine.Opened.clear();
    PlayIndex = 1;
    PlayingIndex = 1;
    PlayerState = psPlaying;
    HandlePlayerLine("ID_EXIT=EOF");
    EXPECT_TRUE(engine.Opened.empty());
    EXPECT_EQ(engine.Stops, 1);
    SetPlayerEngine(nullptr);
    ShellClearList();
}

TEST_F(ShellWindows, ClosingStoresThePlaylistBoundsAndTheNextStartShowsIt)
{
    TfrmPlayList* form = EnsurePlayListForm();
    form->setGeometry(700, 100, 420, 260);
    form->show();
    Wait(300);
    const QString ini = QString::fromStdString(ConfigIni->FileName());
    main_->close();
    main_.reset();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QString section = text.mid(text.indexOf("[PLAYLIST]"));
    EXPECT_TRUE(section.contains(QRegularExpression("\\[PLAYLIST\\]\\s+LEFT=700\\s+TOP=100\\s+HEIGHT=260\\s+WIDTH=420\\s+VISIBLE=1")))
        << section.left(120).toStdString();

    form->hide();
    main_ = std::make_unique<TfrmMain>();
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    Wait(200);
    EXPECT_TRUE(EnsurePlayListForm()->isVisible());
    EnsurePlayListForm()->hide();
}

} // namespace
