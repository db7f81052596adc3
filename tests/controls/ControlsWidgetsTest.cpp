#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AnimationFrames.h"
#include "AnimationWidget.h"
#include "CommandChannel.h"
#include "EdgeResize.h"
#include "Engine.h"
#include "EngineThreads.h"
#include "EngineUi.h"
#include "FocusButton.h"
#include "PlayerControl.h"
#include "PlayerControlBar.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "PlayerVolume.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SkinImage.h"
#include "Skins.h"
#include "TempHome.h"

namespace {

// Records what the controls ask of the windows.
struct RecordingUi : EngineUi {
    // Captions, pause clicks and loading requests are kept in call order, so a test can compare
    // the whole sequence and see a missing or extra call.
    std::vector<std::string> captions;
    int pauseClicks = 0;
    std::vector<bool> loading;
    void ShowCommandCaption(const std::string& text) override { captions.push_back(text); }
    void FocusButtonPauseClick() override { ++pauseClicks; }
    void SetLoadingAnimation(bool show) override { loading.push_back(show); }
};

// A stand-in player: a child that only sleeps, and a pipe in place of its
// standard input, so the engine's own SendCommand writes where the test reads.
class FakePlayer {
public:
    // The pipe is close-on-exec, so the child drops both ends once it runs sleep. The read end is
    // non-blocking, so Commands returns when the pipe is empty instead of waiting.
    FakePlayer()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        readEnd_ = fds[0];
        ::fcntl(readEnd_, F_SETFL, O_NONBLOCK);
        child_ = ::fork();
        // In the child, if sleep cannot be started it leaves at once with status 127, without
        // running any of the parent's cleanup.
        if (child_ == 0) {
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The write end is handed to the launch record's Input together with the child's pid; only
        // the read end stays with this object.
        PlayerLaunch = std::make_shared<TPlayerLaunch>();
        PlayerLaunch->Process = child_;
        PlayerLaunch->Input.reset(fds[1]);
        PlayerStarted = true;
    }
    ~FakePlayer()
    {
        // The launch record is dropped before the child is killed, and waitpid then reaps the
        // child so none is left behind between tests.
        PlayerLaunch.reset();
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        ::close(readEnd_);
    }
    // The commands written since the last call, one per line.
    std::vector<std::string> Commands()
    {
        std::string data;
        char buffer[4096];
        ssize_t n;
        // Once the non-blocking pipe is empty, read returns -1 and the loop ends.
        while ((n = ::read(readEnd_, buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<size_t>(n));
        std::vector<std::string> lines;
        size_t start = 0, end;
        // Text after the last newline is not returned, and it is lost because the read has already
        // taken it from the pipe.
        while ((end = data.find('\n', start)) != std::string::npos) {
            lines.push_back(data.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

private:
    int readEnd_ = -1;
    pid_t child_ = -1;
};

using Lines = std::vector<std::string>;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from reset shared records with the player playing, and the recording
        // interface receives the controls' calls until TearDown removes it.
        ResetAllRecords();
        PlayerState = psPlaying;
        SetEngineUi(&ui);
    }
    void TearDown() override { SetEngineUi(nullptr); }

    // The buttons argument is the set held during the move: Qt::NoButton stands for hovering,
    // Qt::LeftButton for a drag.
    void Move(QWidget* w, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Whether the widget accepted the press tells if it kept it. An ignored press travels on to
    // the parent, which is how the main window's drag receives it.
    bool Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }

    TempHome home;
    RecordingUi ui;
    FakePlayer player;
};

// The seek bar with a 262-pixel time line and the 10-pixel thumb.
class TrackbarTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // 121 pixels go to everything but the time line, so the line gets exactly 262. The length
        // is set before ResetProgress, and SetAvailable(100) makes the whole line seekable.
        bar.resize(121 + 262, 23);
        bar.show();
        FileInfo.Length = 3600;
        bar.ResetProgress();
        bar.SetAvailable(100);
        // L is read from the laid-out line, and the asserts stop the test if the sizes differ from
        // the 262 and 10 that every number below uses.
        L = bar.ImageTimeLine->x();
        ASSERT_EQ(bar.ImageTimeLine->width(), 262);
        ASSERT_EQ(bar.ImageTimeThumb->width(), 10);
    }
    TfrmPlayerTrackbar bar;
    int L = 0;
};

TEST_F(TrackbarTest, ClickSeeksWithTheThumbCentredOnTheClick)
{
    // The centred thumb lands at L + 126: Round(126 / 252 x 3600) = 1800.
    Press(bar.ImageTimeLine, {131, 2});
    // The press is at x 131 of the line itself; less half the thumb, 5, that leaves 126.
    EXPECT_EQ(bar.ImageTimeThumb->x(), L + 126);
    EXPECT_EQ(player.Commands(), Lines{"set_property time_pos 1800"});
    EXPECT_EQ(ui.captions, Lines{"[ 탐색 / 키프레임 / 00:30:00 (50.0%) ]"});
    EXPECT_EQ(SeekMessageKind, 0);
}

TEST_F(TrackbarTest, TimeLabelsHoldTheirWidestTextsSideBySide)
{
    // The boxes are fixed, not measured from the text: a box narrower or
    // lower than its text would cut it.
    for (QLabel* label : {bar.LabelTime, bar.LabelLength})
        for (const char* text : {"00:00:00", "88:88:88", "23:59:59"}) {
            label->setText(text);
            EXPECT_LE(label->sizeHint().width(), label->width()) << text;
            EXPECT_LE(label->sizeHint().height(), label->height()) << text;
        }
    EXPECT_LE(bar.LabelGap->sizeHint().width(), bar.LabelGap->width());
    // No box may run past the next one's left edge, in the order time, gap, length, time line.
    EXPECT_LE(bar.LabelTime->geometry().right(), bar.LabelGap->x());
    EXPECT_LE(bar.LabelGap->geometry().right(), bar.LabelLength->x());
    EXPECT_LE(bar.LabelLength->geometry().right(), bar.ImageTimeLine->x());
    EXPECT_LE(bar.LabelTime->geometry().bottom(), bar.height());
}

TEST_F(TrackbarTest, ClickLeftOfTheLineSeeksToTheStart)
{
    // SeekTo takes a position in the bar's own coordinates; L - 40 clamps to the line's left end
    // and 0 seconds.
    bar.SeekTo(L - 40);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L);
    EXPECT_EQ(player.Commands(), Lines{"set_property time_pos 0"});
    EXPECT_EQ(ui.captions, Lines{"[ 탐색 / 키프레임 / 00:00:00 (0.0%) ]"});
}

TEST_F(TrackbarTest, OtherButtonsOnTheLineAreIgnored)
{
    Press(bar.ImageTimeLine, {131, 2}, Qt::RightButton);
    EXPECT_TRUE(player.Commands().empty());
}

TEST_F(TrackbarTest, SeekWhilePausedKeepsThePause)
{
    // 63 / 252 × 3600 = 900. While paused, the seek is followed by a pause command.
    PlayerState = psPaused;
    bar.SeekTo(L + 63);
    EXPECT_EQ(player.Commands(), (Lines{"set_property time_pos 900", "pause"}));
}

TEST_F(TrackbarTest, DraggingTheThumbSeeksOnEveryMove)
{
    bar.SeekTo(L);
    // Drains the command sent by placing the thumb at L, so only the drag's commands are compared.
    player.Commands();
    ASSERT_TRUE(Press(bar.ImageTimeThumb, {5, 3})) << "the thumb keeps its press: no window drag";
    // Each move is sent at the same point in the thumb's own coordinates, which move along with
    // it. 26 / 252 × 3600 = 371.4 -> 371, 52 gives 742.9 -> 743 and 78 gives 1114.3 -> 1114.
    for (int step = 0; step < 3; ++step)
        Move(bar.ImageTimeThumb, {5 + 21, 3}, Qt::LeftButton);
    // Each move carries the thumb 26 pixels further: 26, 52, 78 of 252 pixels.
    EXPECT_EQ(player.Commands(), (Lines{"set_property time_pos 371", "set_property time_pos 743",
                                        "set_property time_pos 1114"}));
    Move(bar.ImageTimeThumb, {30, 3}, Qt::NoButton);
    EXPECT_TRUE(player.Commands().empty()) << "a move without the button does not seek";
}

TEST_F(TrackbarTest, GrowingFileLimitsTheThumbAndRestartsPastThePlayablePart)
{
    // The file is 40 × 1024 bytes. Against an ExpectedSize of 100 with restarting active, the
    // first tick sets the available line to 40 %, which is 105 pixels.
    QTemporaryDir dir;
    const QString file = dir.filePath("growing.avi");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(40 * 1024, 'x'));
    f.close();
    FileInfo.FileName = file.toStdString();
    RestartInfo.Active = true;
    RestartInfo.ExpectedSize = 100;
    RestartInfo.PlayableLength = 3600;

    bar.TimerFileLineTimer();
    EXPECT_EQ(bar.ImageFileLine->width(), 105);  // 40 % of 262
    EXPECT_TRUE(bar.TimerFileLine->isActive()) << "the line keeps growing";

    // L + 250 clamps to L + 105 - 10 = L + 95, and 95 / 252 × 3600 = 1357.1 -> 1357.
    bar.SeekTo(L + 250);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L + 105 - 10) << "the thumb stops at the available part";
    EXPECT_EQ(player.Commands(), Lines{"set_property time_pos 1357"});

    // Past the playable part the player is restarted at the target instead.
    RestartInfo.PlayableLength = 600;
    // Captions are cleared so the check below sees only what the restart path adds.
    ui.captions.clear();
    // L + 63 is 900 seconds, beyond the 600 playable ones. So the loading animation is requested
    // once and quit is sent, with neither a seek nor a caption.
    bar.SeekTo(L + 63);
    EXPECT_EQ(ui.loading, std::vector<bool>{true});
    const Lines sent = player.Commands();
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), "quit") != sent.end()) << "the player was restarted";
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), "set_property time_pos 900") == sent.end())
        << "no seek command for a restart";
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(TrackbarTest, OrdinaryFileMakesTheWholeLineAvailableOnTheFirstTick)
{
    // With ResetAllRecords in SetUp no restart is active, so one tick fills the line and stops its
    // timer.
    bar.ResetProgress();
    EXPECT_EQ(bar.ImageFileLine->width(), 0);
    bar.TimerFileLine->start();
    bar.TimerFileLineTimer();
    EXPECT_EQ(bar.ImageFileLine->width(), 262);
    EXPECT_FALSE(bar.TimerFileLine->isActive());
}

TEST_F(TrackbarTest, SeekBeforeTheFirstTickGoesToTheStart)
{
    bar.ResetProgress();
    // After ResetProgress nothing is available yet, so any target clamps to L and 0 seconds.
    bar.SeekTo(L + 126);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L);
    EXPECT_EQ(player.Commands(), Lines{"set_property time_pos 0"});
}

TEST_F(TrackbarTest, SeekWithoutALengthMovesTheThumbOnly)
{
    // With no length the thumb still follows the click, but nothing is sent or captioned.
    FileInfo.Length = 0;
    bar.SeekTo(L + 126);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L + 126);
    EXPECT_TRUE(player.Commands().empty());
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(TrackbarTest, ShowPositionMovesTheThumbAndSendsNothing)
{
    // ShowPosition maps seconds to the thumb the same way, 1800 to L + 126, and writes no command.
    bar.ShowPosition(1800);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L + 126);
    bar.ShowPosition(0);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L);
    FileInfo.Length = 0;
    bar.ShowPosition(100);
    EXPECT_EQ(bar.ImageTimeThumb->x(), L) << "before the length is known";
    EXPECT_TRUE(player.Commands().empty());
}

TEST_F(TrackbarTest, ResizeFollowsTheCentreStrip)
{
    // The resize moves both lines to the centre strip and gives the time line all but 121 pixels.
    // It also restarts the file line timer, whose next tick fills 379.
    bar.resize(500, 23);
    EXPECT_EQ(bar.ImageTimeLine->x(), bar.ImageCenter->x());
    EXPECT_EQ(bar.ImageTimeLine->width(), 500 - 121);
    EXPECT_EQ(bar.ImageFileLine->x(), bar.ImageCenter->x());
    EXPECT_TRUE(bar.TimerFileLine->isActive());
    bar.TimerFileLineTimer();
    EXPECT_EQ(bar.ImageFileLine->width(), 379);
}

// The volume strip as designed: L 28, W 60, T 10.
class VolumeTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The strip is built after SetUp has reset the records, so it starts from their defaults;
        // any commands it sends while being created are drained.
        volume = std::make_unique<TfrmPlayerVolume>();
        volume->show();
        player.Commands();
    }
    std::unique_ptr<TfrmPlayerVolume> volume;
};

TEST_F(VolumeTest, ClickCentresTheThumbAndSetsTheVolume)
{
    Press(volume->ImageVolumeLine, {30, 2});  // thumb left at L + 25
    EXPECT_EQ(volume->ImageVolumeThumb->x(), 28 + 25);
    // The filled line equals the thumb's offset from L, 25 of the 50 usable pixels, which is
    // volume 50. A volume change sends one command and shows no caption.
    EXPECT_EQ(volume->ImageVolumeUseLine->width(), 25);
    EXPECT_EQ(PlayerInfo.VOLUME, 50);
    EXPECT_EQ(player.Commands(), Lines{"set_property volume 50"});
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(VolumeTest, DragToEitherEnd)
{
    Press(volume->ImageVolumeThumb, {2, 2});
    // The moves keep the left button held. 200 clamps the thumb to 78 and -200 to 28, the two ends
    // of the 50-pixel run.
    Move(volume->ImageVolumeThumb, {200, 2}, Qt::LeftButton);
    EXPECT_EQ(PlayerInfo.VOLUME, 100);
    Move(volume->ImageVolumeThumb, {-200, 2}, Qt::LeftButton);
    EXPECT_EQ(PlayerInfo.VOLUME, 0);
    EXPECT_EQ(volume->ImageVolumeUseLine->width(), 0);
    EXPECT_EQ(player.Commands(), (Lines{"set_property volume 100", "set_property volume 0"}));
}

TEST_F(VolumeTest, MuteWhilePausedKeepsThePause)
{
    PlayerState = psPaused;
    // Muting while paused sends the mute and then pause, and swaps the volume button for the mute
    // button.
    volume->FocusButtonVolumeClick();
    EXPECT_EQ(player.Commands(), (Lines{"set_property mute 1", "pause"}));
    EXPECT_TRUE(PlayerInfo.VOLUMEMUTE);
    EXPECT_TRUE(volume->FocusButtonMute->isVisibleTo(volume.get()));
    EXPECT_FALSE(volume->FocusButtonVolume->isVisibleTo(volume.get()));
    EXPECT_EQ(ui.captions, Lines{"[ 소리 없음 ]"});
}

TEST_F(VolumeTest, RestoreSendsTheStoredVolume)
{
    // Unmuting sends the stored volume, 80, rather than a mute-off command, and shows the volume
    // button again.
    volume->SetVolume(80);
    volume->FocusButtonVolumeClick();
    player.Commands();
    volume->FocusButtonMuteClick();
    EXPECT_EQ(player.Commands(), Lines{"set_property volume 80"});
    EXPECT_FALSE(PlayerInfo.VOLUMEMUTE);
    EXPECT_TRUE(volume->FocusButtonVolume->isVisibleTo(volume.get()));
    EXPECT_EQ(ui.captions.back(), "[ 소리 있음 ]");
}

TEST_F(VolumeTest, ThumbWhileMutedKeepsTheMutedButton)
{
    volume->FocusButtonVolumeClick();
    player.Commands();
    // SetVolumeFromThumb takes the thumb's left edge. 38 is 10 of 50 pixels, so volume 20 is sent
    // even while muted, and the mute state and button stay.
    volume->SetVolumeFromThumb(28 + 10);
    EXPECT_EQ(player.Commands(), Lines{"set_property volume 20"});
    EXPECT_TRUE(PlayerInfo.VOLUMEMUTE);
    EXPECT_TRUE(volume->FocusButtonMute->isVisibleTo(volume.get()));
}

TEST_F(VolumeTest, SetVolumeStoresTheValueUnchanged)
{
    PlayerState = psPaused;
    // SetVolume stores the value as given and places the thumb from it, so 100 puts it at 78.
    // While paused, the volume command is followed by pause.
    volume->SetVolume(100);
    EXPECT_EQ(PlayerInfo.VOLUME, 100);
    EXPECT_EQ(volume->ImageVolumeThumb->x(), 78);
    EXPECT_EQ(player.Commands(), (Lines{"set_property volume 100", "pause"}));
    volume->SetVolume(33);  // 16.5 -> 16 pixels, the volume stays 33
    EXPECT_EQ(PlayerInfo.VOLUME, 33);
    EXPECT_EQ(volume->ImageVolumeThumb->x(), 28 + 16);
}

TEST_F(VolumeTest, CreationFollowsTheStoredState)
{
    // The constructor reads the stored volume and mute flag: volume 50 puts the thumb at 28 + 25 =
    // 53, and mute shows the mute button.
    PlayerInfo.VOLUME = 50;
    PlayerInfo.VOLUMEMUTE = true;
    TfrmPlayerVolume muted;
    EXPECT_TRUE(muted.FocusButtonMute->isVisibleTo(&muted));
    EXPECT_FALSE(muted.FocusButtonVolume->isVisibleTo(&muted));
    EXPECT_EQ(muted.ImageVolumeThumb->x(), 53);
}

// Counts the presses that reach the main window (its window drag).
struct MainWindowStandIn : QWidget {
    int presses = 0;
    QPoint lastPress;
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        // The position is in the main window's coordinates, which the edge test compares with the
        // strip's point mapped into this window.
        lastPress = e->position().toPoint();
    }
};

// A main window with the title bar on top and the control panel at the bottom.
class ChromeTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The 350-pixel minimum is what makes the last resize in the corner drag test fall short
        // and be ignored.
        main.setMinimumSize(350, 350);
        main.setGeometry(100, 120, 600, 450);
        title = new TfrmPlayerTitle(&main);
        title->setGeometry(0, 0, 600, 26);
        control = new TfrmPlayerControl(&main);
        // The control panel takes the bottom 39 pixels from y 411, so its right strip's lower
        // corner is the window's.
        control->setGeometry(0, 450 - 39, 600, 39);
        main.show();
    }
    MainWindowStandIn main;
    TfrmPlayerTitle* title = nullptr;
    TfrmPlayerControl* control = nullptr;
};

TEST_F(ChromeTest, TitleDoubleClickFitsToTheWorkAreaAndRestores)
{
    // The fitted window must take the screen's available geometry exactly, the area left after
    // what the desktop reserves.
    const QRect work = main.screen()->availableGeometry();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPoint(50, 12), QPoint(50, 12), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // The double click goes to the title's centre strip and fits the window, swapping the maximize
    // buttons. TitleDblClick then restores the 100, 120, 600 × 450 geometry the window had before.
    QApplication::sendEvent(title->ImageCenter, &dbl);
    EXPECT_EQ(main.geometry(), work);
    EXPECT_TRUE(DesktopFitted);
    EXPECT_TRUE(title->FocusButtonMaximize->isVisibleTo(title));
    EXPECT_FALSE(title->FocusButtonMaximize2->isVisibleTo(title));

    title->TitleDblClick();
    EXPECT_EQ(main.geometry(), QRect(100, 120, 600, 450));
    EXPECT_FALSE(DesktopFitted);
    EXPECT_FALSE(title->FocusButtonMaximize->isVisibleTo(title));
    EXPECT_TRUE(title->FocusButtonMaximize2->isVisibleTo(title));
    EXPECT_EQ(ui.captions, (Lines{"[ 바탕화면에 맞추기 ]", "[ 복원 ]"}));
}

TEST_F(ChromeTest, DesktopFitInFullScreenOnlyLeavesFullScreen)
{
    int switches = 0;
    // FullScreenSwitch is replaced by a counter, so the test sees the request without any real
    // full screen.
    title->FullScreenSwitch = [&] { ++switches; };
    FullScreen = true;
    title->FocusButtonMaximizeClick();
    EXPECT_EQ(switches, 1);
    EXPECT_FALSE(DesktopFitted);
    EXPECT_EQ(main.geometry(), QRect(100, 120, 600, 450));
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(ChromeTest, MinimisePausesOnlyAPlayingFile)
{
    const struct { TPlayerState state; bool setting; int pauses; } cases[] = {
        {psPlaying, true, 1}, {psPaused, true, 0}, {psStopped, true, 0}, {psPlaying, false, 0},
    };
    // Each case restores the window first, so the click minimises it again. A pause click goes out
    // only when playing with GENERALMINIMIZEPAUSE on, and the window is minimised in every case.
    for (const auto& c : cases) {
        ui.pauseClicks = 0;
        PlayerState = c.state;
        PlayerInfo.GENERALMINIMIZEPAUSE = c.setting;
        main.showNormal();
        title->FocusButtonMinimize->click();
        EXPECT_EQ(ui.pauseClicks, c.pauses) << int(c.state) << " " << c.setting;
        EXPECT_TRUE(main.isMinimized());
    }
}

TEST_F(ChromeTest, PanelLayoutAtANarrowerWidth)
{
    // At width 380 the open and playlist buttons keep 67 and 40 pixels to the right edge, and the
    // right strip is flush right. The centre strip and status label fill what lies between the
    // side strips.
    control->resize(380, 39);
    EXPECT_EQ(control->FocusButtonOpen->x(), 380 - 67);
    EXPECT_EQ(control->FocusButtonPlayList->x(), 380 - 40);
    EXPECT_EQ(control->ImageRight->x(), 380 - control->ImageRight->width());
    EXPECT_EQ(control->ImageCenter->x(), control->ImageLeft->width());
    EXPECT_EQ(control->ImageCenter->width(),
              380 - control->ImageLeft->width() - control->ImageRight->width());
    EXPECT_EQ(control->LabelStatus->x(), control->ImageCenter->x());
    EXPECT_EQ(control->LabelStatus->width(), control->ImageCenter->width());
    // The title's buttons keep their distance to the right edge.
    title->resize(380, 26);
    EXPECT_EQ(title->FocusButtonClose->x(), 380 - 24);
    EXPECT_EQ(title->FocusButtonFull->x(), 380 - 75);
    // The title label leaves 122 pixels on the left and 82 on the right.
    EXPECT_EQ(title->LabelTitle->width(), 380 - 122 - 82);
}

TEST_F(ChromeTest, PlayButtonAndStatusText)
{
    const struct { TPlayerState state; bool pauseShown; } cases[] = {
        {psPlaying, true}, {psPaused, false}, {psStopped, false}, {psOpening, false}, {psClosed, false},
    };
    for (const auto& c : cases) {
        // Only psPlaying shows the pause button; each other state listed shows play.
        control->SetPlayButton(c.state);
        EXPECT_EQ(control->FocusButtonPause->isVisible(), c.pauseShown) << int(c.state);
        EXPECT_EQ(control->FocusButtonPlay->isVisible(), !c.pauseShown) << int(c.state);
    }
    EXPECT_FALSE(control->LabelStatus->isVisible()) << "hidden when the panel is shown";
    // A message set before the panel first appears on screen survives the show.
    TfrmPlayerControl late;
    late.ShowStatus("[ 재생 ]");
    late.show();
    EXPECT_TRUE(late.LabelStatus->isVisible());
    control->ShowStatus("[ 재생 ]");
    EXPECT_TRUE(control->LabelStatus->isVisible());
    EXPECT_EQ(control->LabelStatus->text(), QString("[ 재생 ]"));
    control->HideStatus();
    EXPECT_FALSE(control->LabelStatus->isVisible());
}

TEST_F(ChromeTest, EdgeStripsShowCursorsAndPassOtherPressesOn)
{
    // A hover at (3, 3) on the title's left strip is in the top left corner zone, so both the
    // shared ResizeCursorKind and the widget's cursor change.
    Move(title->ImageLeft, {3, 3}, Qt::NoButton);
    EXPECT_EQ(ResizeCursorKind, ckSizeNWSE);
    EXPECT_EQ(title->ImageLeft->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_TRUE(Press(title->ImageLeft, {3, 3})) << "an edge press stays for the resize";

    // Three pixels from the top edge: the default cursor, and the press goes
    // on to the window, whose move waits for the pointer to travel (so a
    // double click on the title still arrives).
    Move(title->ImageCenter, {40, 3}, Qt::NoButton);
    EXPECT_EQ(ResizeCursorKind, ckNone);
    EXPECT_EQ(title->ImageCenter->cursor().shape(), Qt::ArrowCursor);
    Press(title->ImageCenter, {40, 3});
    EXPECT_EQ(main.presses, 1);
    EXPECT_EQ(main.lastPress, title->ImageCenter->mapTo(&main, QPoint(40, 3)));

    // The control panel's middle strip hands a press on as well.
    Move(control->ImageCenter, {40, 10}, Qt::NoButton);
    Press(control->ImageCenter, {40, 10});
    EXPECT_EQ(main.presses, 2);

    const int w = control->ImageRight->width(), h = control->ImageRight->height();
    // Eight pixels from both edges of the lower right strip is inside its corner zone.
    Move(control->ImageRight, {w - 8, h - 8}, Qt::NoButton);
    EXPECT_EQ(ResizeCursorKind, ckSizeNWSE);
}

TEST_F(ChromeTest, NoEdgesInFullScreen)
{
    FullScreen = true;
    // In full screen no strip reports an edge, and clearing the flag brings the corner back on the
    // next hover.
    Move(title->ImageLeft, {1, 1}, Qt::NoButton);
    EXPECT_EQ(ResizeCursorKind, ckNone);
    EXPECT_EQ(title->ImageLeft->cursor().shape(), Qt::ArrowCursor);
    FullScreen = false;
    Move(title->ImageLeft, {1, 1}, Qt::NoButton);
    EXPECT_EQ(ResizeCursorKind, ckSizeNWSE);
}

TEST_F(ChromeTest, DragFromTheLowerRightCornerResizesBothWays)
{
    const int w = control->ImageRight->width(), h = control->ImageRight->height();
    Move(control->ImageRight, {w - 8, h - 8}, Qt::NoButton);
    ASSERT_EQ(ResizeCursorKind, ckSizeNWSE);
    // The pointer is put at global (800, 620); with the window's origin at (100, 120) that asks
    // for 700 × 500. Platforms that cannot move the pointer skip the rest.
    QCursor::setPos(100 + 700, 120 + 500);
    if (QCursor::pos() != QPoint(800, 620))
        GTEST_SKIP() << "this platform does not move the pointer";
    // Held: the cursor kind stays, even though the pointer left the zone.
    Move(control->ImageRight, {2, 2}, Qt::LeftButton);
    EXPECT_EQ(main.geometry(), QRect(100, 120, 700, 500));
    // Below the minimum size the move is ignored.
    QCursor::setPos(100 + 200, 120 + 500);
    // x 300 would make the width 200, under the 350 minimum, so the whole move is ignored, height
    // included.
    Move(control->ImageRight, {2, 2}, Qt::LeftButton);
    EXPECT_EQ(main.geometry(), QRect(100, 120, 700, 500));
}

TEST(FocusButton, ImagesFollowTheState)
{
    // The button starts at 16 × 16 and SetPicture resizes it to the 27 × 27 picture. Each state is
    // then told apart by the colour of one pixel.
    TFocusButton button;
    button.resize(16, 16);
    QPixmap normal(27, 27), hover(27, 27), pressed(27, 27);
    normal.fill(Qt::red);
    hover.fill(Qt::green);
    pressed.fill(Qt::blue);
    button.SetNormal(normal);
    button.SetHover(hover);
    button.SetPressed(pressed);
    button.SetDisabledImage(normal);
    button.SetPicture(normal);
    EXPECT_EQ(button.size(), QSize(27, 27)) << "sized to its picture";
    EXPECT_EQ(button.CurrentImage().toImage().pixelColor(1, 1), QColor(Qt::red));
    // An enter event gives hover and setDown gives pressed. A disabled button shows the disabled
    // image, here the red normal one.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.CurrentImage().toImage().pixelColor(1, 1), QColor(Qt::green));
    button.setDown(true);
    EXPECT_EQ(button.CurrentImage().toImage().pixelColor(1, 1), QColor(Qt::blue));
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentImage().toImage().pixelColor(1, 1), QColor(Qt::red));
}

// Skins copied into a temporary program folder.
class SkinTest : public ControlsTest {
protected:
    // Copying the Default skin into a temporary program folder lets tests delete and damage files
    // without touching the sources. All four forms are shown before any load.
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(app.isValid());
        AppPath = app.path().toStdString() + "/";
        const QString from = QString(TOVAN_SOURCE_DIR) + "/skins/Default";
        for (const char* sub : {"BG", "BT"}) {
            QDir().mkpath(app.filePath(QString("Skins/Default/") + sub));
            for (const QString& name : QDir(from + "/" + sub).entryList(QDir::Files))
                QFile::copy(from + "/" + sub + "/" + name,
                            app.filePath(QString("Skins/Default/") + sub + "/" + name));
        }
        SetSkinFolders("Default");
        for (QWidget* form : std::initializer_list<QWidget*>{&title, &control, &bar, &volume})
            form->show();
    }
    QString Bg(const char* name) { return app.filePath(QString("Skins/Default/BG/") + name); }
    QString Bt(const char* name) { return app.filePath(QString("Skins/Default/BT/") + name); }

    // Runs LoadSkin and returns what it wrote on stderr.
    std::string LoadSkinCapturingStderr()
    {
        // stderr is flushed before fd 2 is redirected, so nothing buffered earlier ends up in the
        // file. It is flushed again before fd 2 is restored, so all of LoadSkin's output does. dup
        // keeps the original descriptor to put back.
        std::fflush(stderr);
        QTemporaryDir dir;
        const std::string path = dir.filePath("stderr").toStdString();
        int saved = ::dup(2);
        int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
        LoadSkin();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
    // Steps one character past each find, so overlapping occurrences count too.
    static int Count(const std::string& text, const std::string& word)
    {
        int n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    }

    QTemporaryDir app;
    TfrmPlayerTitle title;
    TfrmPlayerControl control;
    TfrmPlayerTrackbar bar;
    TfrmPlayerVolume volume;
};

TEST_F(SkinTest, DefaultSkinLoadsEveryPicture)
{
    const std::string errors = LoadSkinCapturingStderr();
    // The Default skin loads with nothing written on stderr.
    EXPECT_EQ(errors, "");
    for (TSkinImage* image : {title.ImageLeft, title.ImageCenter, title.ImageRight, control.ImageLeft,
                              bar.ImageTimeLine, bar.ImageTimeThumb, volume.ImageVolumeLine})
        EXPECT_FALSE(image->Picture().isNull());
    EXPECT_FALSE(control.FocusButtonPlay->Hover().isNull());
    EXPECT_NE(control.FocusButtonPlay->Hover().toImage(), control.FocusButtonPlay->Normal().toImage())
        << "hover differs from normal";
    EXPECT_EQ(title.LabelTitle->palette().color(QPalette::WindowText), QColor(204, 204, 204));
    EXPECT_EQ(bar.LabelLength->palette().color(QPalette::WindowText), QColor(205, 140, 33));
    EXPECT_EQ(control.LabelStatus->palette().color(QPalette::WindowText), QColor(255, 186, 66));
    // Fitted strips take the picture's width.
    EXPECT_EQ(title.ImageLeft->width(), QImage(Bg("bg_top_left.jpg")).width());
}

TEST_F(SkinTest, AWiderLeftStripMovesTheStatusText)
{
    // A 200-pixel-wide control panel left picture replaces the copied one. After LoadSkin the
    // centre strip and the status label start where it ends.
    QImage wide(200, 39, QImage::Format_RGB32);
    wide.fill(QColor(40, 40, 44));
    ASSERT_TRUE(wide.save(Bg("bg_bottom2_left.jpg"), "JPEG"));
    control.resize(500, 39);
    LoadSkin();
    EXPECT_EQ(control.ImageLeft->width(), 200);
    EXPECT_EQ(control.ImageCenter->x(), 200);
    EXPECT_EQ(control.LabelStatus->x(), 200);
}

TEST_F(SkinTest, MissingAndDamagedFilesAreNamedOnceAndTheRestLoads)
{
    ASSERT_TRUE(QFile::remove(Bt("bt_close_default.bmp")));  // three pictures of two rows
    QFile damaged(Bg("bg_top_center.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    // The playlist's close button is registered so its row loads too, which is why the missing
    // file serves two rows. The pointer is cleared right after the load because the button is
    // local.
    TPlayListTitleSkin playlistTitle;
    TFocusButton playlistClose;
    playlistClose.resize(16, 16);
    SkinTargets.PlayListTitle.FocusButtonClose = &playlistClose;

    const std::string errors = LoadSkinCapturingStderr();
    SkinTargets.PlayListTitle.FocusButtonClose = nullptr;
    // Each bad file is named once and nothing else is written: two lines in all.
    EXPECT_EQ(Count(errors, "bt_close_default.bmp"), 1) << errors;
    EXPECT_EQ(Count(errors, "bg_top_center.jpg"), 1) << errors;
    EXPECT_EQ(Count(errors, "\n"), 2) << errors;

    // Empty pictures of the design size; the hover picture still came from its file.
    EXPECT_EQ(title.FocusButtonClose->size(), QSize(16, 16));
    EXPECT_EQ(title.FocusButtonClose->Normal().size(), QSize(16, 16));
    // The hover file still exists, so only the normal picture is the empty, transparent one.
    EXPECT_FALSE(title.FocusButtonClose->Hover().toImage().pixelColor(8, 8).alpha() == 0);
    EXPECT_EQ(title.FocusButtonClose->Normal().toImage().pixelColor(8, 8).alpha(), 0);
    EXPECT_EQ(title.ImageCenter->Picture().toImage().pixelColor(1, 1).alpha(), 0);
    // Everything after the bad files loaded too.
    EXPECT_FALSE(control.FocusButtonPlayList->Hover().isNull());
    EXPECT_FALSE(volume.ImageVolumeThumb->Picture().isNull());
}

// The pictures decoded ahead at start are the ones LoadSkin would decode, and a
// file that cannot be read is still named once.
TEST_F(SkinTest, PicturesDecodedAheadLoadAsTheyWouldAndBadFilesAreStillNamed)
{
    ASSERT_TRUE(QFile::remove(Bt("bt_close_default.bmp")));
    QFile damaged(Bg("bg_top_center.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    // Captures, as images, pictures from damaged, missing and untouched rows, so the two loads can
    // be compared.
    const auto pictures = [this] {
        return std::vector<QImage>{title.ImageLeft->Picture().toImage(), title.ImageCenter->Picture().toImage(),
                                   control.FocusButtonPlay->Hover().toImage(),
                                   title.FocusButtonClose->Normal().toImage(), volume.ImageVolumeThumb->Picture().toImage()};
    };
    // The first load, without prefetching, gives the reference. Three pictures are then cleared so
    // the second load must set them again.
    const std::string plainErrors = LoadSkinCapturingStderr();
    const std::vector<QImage> plain = pictures();
    for (TSkinImage* image : {title.ImageLeft, title.ImageCenter, volume.ImageVolumeThumb})
        image->SetPicture(QPixmap());

    // The load after prefetching must write the same errors and give the same pictures as the
    // plain load.
    PrefetchSkinPictures();
    const std::string aheadErrors = LoadSkinCapturingStderr();
    EXPECT_EQ(aheadErrors, plainErrors);
    EXPECT_EQ(Count(aheadErrors, "bt_close_default.bmp"), 1) << aheadErrors;
    EXPECT_EQ(Count(aheadErrors, "bg_top_center.jpg"), 1) << aheadErrors;
    EXPECT_EQ(pictures(), plain);
    EXPECT_FALSE(title.ImageLeft->Picture().isNull());
}

// A partial skin, and a skin name with no folder at all: every missing picture
// comes from the Default skin, with one line on stderr for the whole load.
TEST_F(SkinTest, MissingPicturesOfAnotherSkinComeFromTheDefaultSkin)
{
    struct Case {
        const char* name;
        bool hasFolder;
    };
    // Partial has a folder with only a red top left picture; Nowhere has no folder at all.
    for (const Case& c : {Case{"Partial", true}, Case{"Nowhere", false}}) {
        QImage own(40, 39, QImage::Format_RGB32);
        own.fill(QColor(200, 0, 0));
        if (c.hasFolder) {
            ASSERT_TRUE(QDir().mkpath(app.filePath(QString("Skins/%1/BG").arg(c.name))));
            ASSERT_TRUE(own.save(app.filePath(QString("Skins/%1/BG/bg_top_left.jpg").arg(c.name)), "JPEG"));
        }
        // The skin is set back to Default right after the load, so later cases and loads start
        // from it.
        SetSkinFolders(c.name);
        const std::string errors = LoadSkinCapturingStderr();
        SetSkinFolders("Default");
        // The whole fallback load writes one line, and that line names the Default skin.
        EXPECT_EQ(Count(errors, "\n"), 1) << c.name << ": " << errors;
        EXPECT_NE(errors.find("Default"), std::string::npos) << errors;

        const QImage left = title.ImageLeft->Picture().toImage();
        const QImage defaultLeft(Bg("bg_top_left.jpg"));
        // A red value above 150 allows for JPEG losses while still telling the skin's red picture
        // from the default one.
        if (c.hasFolder)
            EXPECT_GT(left.pixelColor(5, 5).red(), 150) << "the skin's own picture is kept";
        else
            EXPECT_EQ(left.size(), defaultLeft.size());
        // Both sides are converted to one format, so a BMP's own pixel format cannot make equal
        // pixels compare unequal.
        EXPECT_EQ(control.FocusButtonPlay->Normal().toImage().convertToFormat(QImage::Format_RGB32),
                  QImage(Bt("bt_play_default.bmp")).convertToFormat(QImage::Format_RGB32))
            << c.name;
        EXPECT_EQ(title.ImageCenter->Picture().toImage().size(), QImage(Bg("bg_top_center.jpg")).size());
    }
}

TEST_F(SkinTest, RandomSwitchShowsItsStateOnAllFivePictures)
{
    TFocusButton random;
    // The random switch is registered for the load and cleared at the end because the button is
    // local.
    SkinTargets.PlayListControl.FocusButtonRandom = &random;
    for (bool on : {true, false}) {
        PlayerInfo.PLAYRANDOM = on;
        // With the switch on, the _click picture goes into all five slots; with it off, the
        // _default one does.
        LoadRandomSwitchImage();
        const QImage expected(Bt(on ? "bt_playlist_06_click.bmp" : "bt_playlist_06_default.bmp"));
        ASSERT_FALSE(expected.isNull());
        for (const QPixmap* p : {&random.Picture(), &random.Normal(), &random.Hover(), &random.Pressed(),
                                 &random.DisabledImage()})
            EXPECT_EQ(p->toImage().convertToFormat(expected.format()), expected) << on;
    }
    SkinTargets.PlayListControl.FocusButtonRandom = nullptr;
}

TEST_F(SkinTest, OtherWindowsLoadTheirRows)
{
    TSkinImage image;
    TFocusButton ok;
    // The update dialog's button uses a no-click row, so its pressed picture is its hover picture.
    LoadUpdateDialogSkin(&image, &ok);
    EXPECT_EQ(image.Picture().size(), QImage(Bg("update2_bg.jpg")).size());
    EXPECT_EQ(ok.Pressed().toImage(), ok.Hover().toImage()) << "no-click row";
}

TEST(ControlBar, VolumeAtTheRightSeekBarTakesTheRest)
{
    // The volume strip and seek bar are created as children after the bar is shown. The resize to
    // 600 lays them out with the volume strip 100 wide at the right and the seek bar taking the
    // rest.
    TfrmPlayerControlBar bar;
    bar.resize(588, 23);
    bar.show();
    auto* volume = new TfrmPlayerVolume(&bar);
    auto* seek = new TfrmPlayerTrackbar(&bar);
    bar.resize(600, 23);
    EXPECT_EQ(volume->geometry(), QRect(500, 0, 100, 23));
    EXPECT_EQ(seek->geometry(), QRect(0, 0, 500, 23));
}

TEST(Animation, PlacementAndPlayback)
{
    TempHome home;
    // AppPath points at the source data folder, where the animation files are read from.
    AppPath = std::string(TOVAN_SOURCE_DIR) + "/data/";
    QWidget panel;
    panel.resize(588, 362);
    panel.show();
    TAnimationWidget loading(&panel);
    ASSERT_TRUE(loading.SetAnimation("loading"));
    // PlaceLoading centres the 80 × 80 picture and starts playback, and PlaceAudio takes the panel
    // less 10 on each side. Stop hides and halts the animation, and an unknown name makes
    // SetAnimation fail.
    loading.PlaceLoading(panel.width(), panel.height());
    EXPECT_EQ(loading.geometry(), QRect(254, 141, 80, 80));
    EXPECT_TRUE(loading.isVisible());
    EXPECT_TRUE(loading.IsPlaying());
    TAnimationWidget audio(&panel);
    ASSERT_TRUE(audio.SetAnimation("glimmet_radio"));
    audio.PlaceAudio(panel.width(), panel.height());
    EXPECT_EQ(audio.geometry(), QRect(10, 10, 568, 342));
    loading.Stop();
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(loading.IsPlaying());
    EXPECT_FALSE(audio.SetAnimation("no_such_animation"));
}

// The picture is drawn centred at the largest whole-number scale that fits,
// and shrunk (keeping its shape) only when it does not fit at all.
TEST(Animation, FrameScaleAndPlace)
{
    TempHome home;
    AppPath = std::string(TOVAN_SOURCE_DIR) + "/data/";
    const QSize picture = QImageReader(QString::fromStdString(AppPath + "glimmet_radio.gif")).size();
    ASSERT_EQ(picture, QSize(300, 150));
    struct Case {
        QSize panel;
        QRect frame;   // inside the animation's own area (panel less 10 on every side)
    };
    // The area is the panel less 20 each way. 588 × 362 leaves 568 × 342, where twice the size no
    // longer fits, so scale 1 centred at (134, 96). 1280 × 1000 leaves 1260 × 980, where 4 × gives
    // 1200 × 600 at (30, 190). 220 × 170 leaves 200 × 150, so the picture shrinks to 200 × 100 at
    // (0, 25).
    const Case cases[] = {
        {{588, 362}, {134, 96, 300, 150}},   // the usual window: natural size
        {{338, 250}, {9, 40, 300, 150}},     // the smallest window still fits
        {{1280, 1000}, {30, 190, 1200, 600}},  // full screen: four times
        {{220, 170}, {0, 25, 200, 100}},     // smaller than the picture: shrunk
    };
    for (const Case& c : cases) {
        QWidget panel;
        panel.resize(c.panel);
        TAnimationWidget audio(&panel);
        ASSERT_TRUE(audio.SetAnimation("glimmet_radio"));
        audio.PlaceAudio(c.panel.width(), c.panel.height());
        EXPECT_EQ(audio.FrameRect(), c.frame) << c.panel.width() << "x" << c.panel.height();
    }
}

// Drawn here by Qt's painter (the X server's part is tested on the server).
TEST(Animation, ShownFramesMatchTheFile)
{
    TempHome home;
    AppPath = std::string(TOVAN_SOURCE_DIR) + "/data/";
    // Unlike the X server test, no step waiting for the window to be exposed is passed.
    for (const AnimationFramesCase& c : AnimationFramesCases())
        ExpectShownFramesMatchTheFile(c);
}

}  // namespace
