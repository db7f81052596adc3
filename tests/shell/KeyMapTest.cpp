// Keys, wheel and menu of the main window against the fake player: for each
// key with its modifiers, the exact commands the player receives on its input
// and the message shown in the status text.
#include "EngineTestSupport.h"

#include "CommandChannel.h"
#include "CommandsLogic.h"
#include "ConfigIni.h"
#include "Engine.h"
#include "FocusButton.h"
#include "MainWindow.h"
#include "PlayListLink.h"
#include "PlayerControl.h"
#include "PlayerVolume.h"
#include "PlayerWindow.h"
#include "Records.h"
#include "X11Window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// The test program's private home, made by the test main.
QString TestHome()
{
    // An unset variable gives an empty string here, which would put LogDir() at "/fake" at the
    // root of the file system.
    return qEnvironmentVariable("TOVAN_TEST_ROOT");
}

std::string LogDir()
{
    // The fake player's log folder: ReadRuns reads its runs from here, and StartPlaying and the
    // real-player test put their clips here too.
    return (TestHome() + "/fake").toStdString();
}

// The fake player in the program's data folder, under the player's name,
// logging into LogDir().
class FakePlayerInstalled : public testing::Environment {
public:
    // Runs once before any test. The exported variable is inherited by every player the engine
    // starts, which is how the fake player learns where to log.
    void SetUp() override
    {
        qputenv("FAKE_PLAYER_DIR", QByteArray::fromStdString(LogDir()));
        QDir().mkpath(QString::fromStdString(LogDir()));
        const QString data = TestHome() + "/data/" + QCoreApplication::applicationName() + "/";
        QDir().mkpath(data);
        // QFile::link does not overwrite an existing entry, so a link left from an earlier run
        // stays as it is. The real-player test swaps this same link for MPlayer and puts it back.
        QFile::link(FAKE_PLAYER_PATH, data + QCoreApplication::applicationName() + ".dll");
    }
};
// The call happens at static initialisation, before the test main runs any test; the framework
// takes ownership of the environment, and the pointer is kept only to force that call.
testing::Environment* const Installed = testing::AddGlobalTestEnvironment(new FakePlayerInstalled);

// The player state a key case sets in the shared PlayerState before its key is pressed.
enum Start { Playing, Paused };

// One row of the key table. Setup, when given, puts PlayerInfo values in place before the key so
// the expected numbers are fixed; Commands is the exact list, in order, that the key must add to
// the fake player's input.
struct KeyCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    Start State;
    std::function<void()> Setup;
    std::vector<std::string> Commands;
    std::string Message;   // "" none; a trailing "*" matches the start only
};

class KeyMap : public ::testing::Test {
protected:
    // The shared records are reset and the old run log removed first, so tests such as the aspect
    // one can expect ReadRuns to be empty until they start a player themselves.
    void SetUp() override
    {
        if (!X11Available())
            GTEST_SKIP() << "needs an X display";
        ResetAllRecords();
        QFile::remove(QString::fromStdString(LogDir() + "/runs.log"));
        main_ = std::make_unique<TfrmMain>();
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
        // A short wait after exposure lets the window finish its first layout before keys arrive.
        QTest::qWait(200);
    }
    void TearDown() override
    {
        // FullScreen is a global outside the window; a test that stops while in full screen would
        // otherwise hand it to the next test.
        if (main_) {
            main_->close();
            main_.reset();
        }
        FullScreen = false;
    }

    // Starts the fake player on a file through the playlist and Play.
    void StartPlaying()
    {
        // The file holds only 4096 filler bytes; the key tests look at the commands the player
        // receives, not at any picture.
        const std::string file = LogDir() + "/clip.avi";
        WriteText(file, std::string(4096, 'm'));
        ShellClearList();
        ShellAddFile(file);
        main_->PlayerControl->FocusButtonPlayClick();
        ASSERT_TRUE(WaitFor([] { return !ReadRuns(LogDir()).empty() && PlayerRunning(); }));
        // The state is set here rather than waited for, so the key cases start from Playing
        // whatever the fake player reports.
        PlayerState = psPlaying;
        // The engine asks the new player a few things of its own first.
        size_t seen = 0;
        // Polls every 300 ms, for at most 6 s, until the count stops growing; the early polls
        // never end it. Example: counts 3, 5, 5 over the first three polls give seen 3, then 5,
        // then a break at the third poll.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(300);
            const size_t now = Commands().size();
            if (now == seen && i > 1)
                break;
            seen = now;
        }
    }

    // Only the latest run counts, so after a restart (as the aspect keys cause) the list starts
    // over with the new player's commands.
    std::vector<std::string> Commands() const
    {
        auto runs = ReadRuns(LogDir());
        return runs.empty() ? std::vector<std::string>{} : runs.back().commands;
    }

    // The commands that arrive after `from`, once `count` are there and a
    // moment has passed for any extra one.
    std::vector<std::string> NewCommands(size_t from, size_t count)
    {
        // The extra 150 ms wait means an unwanted extra command makes the comparison fail. With
        // count 0 the wait ends at once, and the 150 ms window alone checks that nothing was sent.
        // std::min gives an empty result when the latest run has fewer commands than `from`.
        WaitFor([&] { return Commands().size() >= from + count; }, 3000);
        QTest::qWait(150);
        auto all = Commands();
        return {all.begin() + std::min(from, all.size()), all.end()};
    }

    QLabel* Status() { return main_->PlayerControl->LabelStatus; }
    // A hidden label reads as "", so rows that expect no message pass whether the label is hidden
    // or simply empty.
    std::string StatusText() { return Status()->isHidden() ? "" : Status()->text().toStdString(); }
    TfrmPlayerWindow& P() { return *main_->PlayerWindow; }

    // Key_Back is where Qt's media and volume key codes begin; arrows, letters and function keys
    // lie below it. The press and release are sent synchronously to the main window, so the
    // command is already queued when Press returns.
    void Press(int key, Qt::KeyboardModifiers mods)
    {
        // QTest types only keys with a character or a plain function; the
        // media and volume keys come as the events the platform sends.
        if (key >= Qt::Key_Back) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, mods);
                QApplication::sendEvent(main_.get(), &event);
            }
            return;
        }
        QTest::keyClick(main_.get(), static_cast<Qt::Key>(key), mods);
    }

    std::unique_ptr<TfrmMain> main_;
};

TEST_F(KeyMap, EachKeySendsItsCommandsAndShowsItsMessage)
{
    StartPlaying();
    const auto none = Qt::NoModifier;
    // Rows marked paused expect a trailing "pause" after their command, while Space and the play
    // keys send "pause" alone. Values stop at their limits: Down at 3 sends volume 0, not -2, Up
    // at 100 stays 100, and R at 99 stops at 100. Subtitle scale may go below zero: Alt+PgDown
    // from 0.05 sends -0.05 and size 0 becomes -1. Pad keys with NumLock on send nothing, while
    // the pad's arrows act as the main ones.
    const std::vector<KeyCase> cases = {
        {"Right", Qt::Key_Right, none, Playing, {}, {"seek 10", "get_property time_pos"}, "[ 10초 앞으로 / 키프레임 / *"},
        {"Right paused", Qt::Key_Right, none, Paused, {}, {"seek 10", "get_property time_pos", "pause"}, "[ 10초 앞으로 *"},
        {"Left", Qt::Key_Left, none, Playing, {}, {"seek -10", "get_property time_pos"}, "[ 10초 뒤로 *"},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, Paused, {}, {"seek -60", "get_property time_pos", "pause"}, "[ 60초 뒤로 *"},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, Playing, {}, {"seek 60", "get_property time_pos"}, "[ 60초 앞으로 *"},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, Playing, {}, {"seek -300", "get_property time_pos"}, "[ 300초 뒤로 *"},
        {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, Playing, {}, {"seek -300", "get_property time_pos"}, "[ 300초 뒤로 *"},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, Paused, {}, {"seek 300", "get_property time_pos", "pause"}, "[ 300초 앞으로 *"},
        {"Backspace paused", Qt::Key_Backspace, none, Paused, {}, {"set_property time_pos 0", "pause"}, "[ 맨 처음으로 ]"},
        {"X at 0.1 paused", Qt::Key_X, none, Paused, [] { PlayerInfo.Speed = 0.1; }, {"set_property speed 0.1"}, "[ 0.1 배속으로 재생 ]"},
        {"C paused", Qt::Key_C, none, Paused, [] { PlayerInfo.Speed = 1; }, {"set_property speed 1.1"}, "[ 1.1 배속으로 재생 ]"},
        {"Z", Qt::Key_Z, none, Playing, [] { PlayerInfo.Speed = 3; }, {"set_property speed 1"}, "[ 1 배속으로 재생 ]"},
        {"Up at 100", Qt::Key_Up, none, Playing, [] { PlayerInfo.VOLUME = 100; }, {"set_property volume 100"}, "[ 볼륨 100% ]"},
        {"Down at 3 paused", Qt::Key_Down, none, Paused, [] { PlayerInfo.VOLUME = 3; }, {"set_property volume 0", "pause"}, "[ 볼륨 0% ]"},
        {"R at 99", Qt::Key_R, none, Playing, [] { PlayerInfo.BRIGHTNESS = 99; }, {"set_property brightness 100"}, "[ 명도 : 100 ]"},
        {"E at -100 paused", Qt::Key_E, none, Paused, [] { PlayerInfo.BRIGHTNESS = -100; }, {"set_property brightness -100", "pause"}, "[ 명도 : -100 ]"},
        {"T", Qt::Key_T, none, Playing, [] { PlayerInfo.CONTRAST = 0; }, {"set_property contrast -2"}, "[ 대비 : -2 ]"},
        {"Y", Qt::Key_Y, none, Playing, [] { PlayerInfo.CONTRAST = 0; }, {"set_property contrast 2"}, "[ 대비 : 2 ]"},
        {"U", Qt::Key_U, none, Playing, [] { PlayerInfo.SATURATION = 10; }, {"set_property saturation 8"}, "[ 채도 : 8 ]"},
        {"I", Qt::Key_I, none, Playing, [] { PlayerInfo.SATURATION = 10; }, {"set_property saturation 12"}, "[ 채도 : 12 ]"},
        {"O", Qt::Key_O, none, Playing, [] { PlayerInfo.HUE = 0; }, {"set_property hue -2"}, "[ 색상 : -2 ]"},
        {"P", Qt::Key_P, none, Playing, [] { PlayerInfo.HUE = 0; }, {"set_property hue 2"}, "[ 색상 : 2 ]"},
        {"Q paused", Qt::Key_Q, none, Paused,
         [] { PlayerInfo.DEFAULTBRIGHTNESS = 1; PlayerInfo.DEFAULTCONTRAST = 2; PlayerInfo.DEFAULTSATURATION = 3; PlayerInfo.DEFAULTHUE = 4; },
         {"set_property brightness 1", "set_property contrast 2", "set_property saturation 3", "set_property hue 4", "pause"}, "[ 기본값으로... ]"},
        {"Alt+H paused", Qt::Key_H, Qt::AltModifier, Paused, [] { PlayerInfo.GENERALSUBSHOW = true; }, {"set_property sub_visibility 0", "pause"}, "[ 자막 감추기 ]"},
        {"Alt+H again", Qt::Key_H, Qt::AltModifier, Playing, {}, {"set_property sub_visibility 1"}, "[ 자막 보이기 ]"},
        {"Alt+PgDown below zero", Qt::Key_PageDown, Qt::AltModifier, Playing,
         [] { PlayerInfo.SubScale = 0.05; PlayerInfo.SUBFONTSIZE = 0; }, {"set_property sub_scale -0.05"}, "[ 자막 크기 : -1 ]"},
        {"Alt+Shift+PgUp", Qt::Key_PageUp, Qt::AltModifier | Qt::ShiftModifier, Playing,
         [] { PlayerInfo.SubScale = 1; PlayerInfo.SUBFONTSIZE = 20; }, {"set_property sub_scale 1.1"}, "[ 자막 크기 : 21 ]"},
        {"[", Qt::Key_BracketLeft, none, Playing, [] { PlayerInfo.SubDelay = 0; }, {"set_property sub_delay -0.5"}, "[ 자막싱크 조절 : -0.5 초 ]"},
        {"]", Qt::Key_BracketRight, none, Paused, [] { PlayerInfo.SubDelay = 0; }, {"set_property sub_delay 0.5", "pause"}, "[ 자막싱크 조절 : 0.5 초 ]"},
        {"/", Qt::Key_Slash, none, Paused, [] { PlayerInfo.SubDelay = 2; }, {"set_property sub_delay 0", "pause"}, "[ 자막 기본값 ]"},
        {"Shift+[ as {", Qt::Key_BraceLeft, Qt::ShiftModifier, Playing, [] { PlayerInfo.AudioDelay = 0; }, {"set_property audio_delay 0.1"}, "[ 소리 싱크 조절 : 0.1 ]"},
        {"Shift+] as }", Qt::Key_BraceRight, Qt::ShiftModifier, Paused, [] { PlayerInfo.AudioDelay = 0; }, {"set_property audio_delay -0.1", "pause"}, "[ 소리 싱크 조절 : -0.1 ]"},
        {"Shift+/ as ?", Qt::Key_Question, Qt::ShiftModifier, Playing, [] { PlayerInfo.AudioDelay = 1; }, {"set_property audio_delay 0"}, "[ 소리 싱크 기본값 ]"},
        {"numeric-pad /", Qt::Key_Slash, Qt::KeypadModifier, Playing, {}, {}, ""},
        {"Shift+numeric-pad /", Qt::Key_Slash, Qt::KeypadModifier | Qt::ShiftModifier, Playing, {}, {}, ""},
        {"numeric-pad 1", Qt::Key_1, Qt::KeypadModifier, Playing, {}, {}, ""},
        // NumLock off: the pad's arrows and page keys act as the main ones.
        {"numeric-pad Left", Qt::Key_Left, Qt::KeypadModifier, Playing, {}, {"seek -10", "get_property time_pos"}, "[ 10초 뒤로 *"},
        {"Ctrl+numeric-pad Right", Qt::Key_Right, Qt::KeypadModifier | Qt::ControlModifier, Playing, {}, {"seek 60", "get_property time_pos"}, "[ 60초 앞으로 *"},
        {"numeric-pad Up", Qt::Key_Up, Qt::KeypadModifier, Playing, [] { PlayerInfo.VOLUME = 50; }, {"set_property volume 55"}, "[ 볼륨 55% ]"},
        {"numeric-pad Down paused", Qt::Key_Down, Qt::KeypadModifier, Paused, [] { PlayerInfo.VOLUME = 50; }, {"set_property volume 45", "pause"}, "[ 볼륨 45% ]"},
        {"Alt+numeric-pad PgUp", Qt::Key_PageUp, Qt::KeypadModifier | Qt::AltModifier, Playing,
         [] { PlayerInfo.SubScale = 1; PlayerInfo.SUBFONTSIZE = 20; }, {"set_property sub_scale 1.1"}, "[ 자막 크기 : 21 ]"},
        {"numeric-pad Home", Qt::Key_Home, Qt::KeypadModifier, Playing, {}, {}, ""},
        {"numeric-pad Delete", Qt::Key_Delete, Qt::KeypadModifier, Playing, {}, {}, ""},
        {"F3", Qt::Key_F3, none, Playing, {}, {}, ""},
        {"F9", Qt::Key_F9, none, Playing, {}, {}, ""},
        {"F11", Qt::Key_F11, none, Playing, {}, {}, ""},
        {"F12", Qt::Key_F12, none, Playing, {}, {}, ""},
        {"Alt+O", Qt::Key_O, Qt::AltModifier, Playing, {}, {}, ""},
        {"Esc windowed", Qt::Key_Escape, none, Playing, {}, {}, ""},
        {"Ctrl+E paused", Qt::Key_E, Qt::ControlModifier, Paused, {}, {"screenshot 0", "pause"}, "[ 현재 화면 저장 ]"},
        {"M", Qt::Key_M, none, Paused, {}, {"set_property mute 1", "pause"}, "[ 소리 없음 ]"},
        {"M again", Qt::Key_M, none, Playing, [] { PlayerInfo.VOLUME = 80; }, {"set_property volume 80"}, "[ 소리 있음 ]"},
        {"Space playing", Qt::Key_Space, none, Playing, {}, {"pause"}, "[ 일시정지 ]"},
        {"Space paused", Qt::Key_Space, none, Paused, {}, {"pause"}, "[ 재생 ]"},
        {"play key playing", Qt::Key_MediaPlay, none, Playing, {}, {"pause"}, "[ 일시정지 ]"},
        {"play/pause key paused", Qt::Key_MediaTogglePlayPause, none, Paused, {}, {"pause"}, "[ 재생 ]"},
        {"pause key paused", Qt::Key_MediaPause, none, Paused, {}, {}, ""},
        {"pause key playing", Qt::Key_MediaPause, none, Playing, {}, {"pause"}, "[ 일시정지 ]"},
        {"volume-up key", Qt::Key_VolumeUp, none, Playing, [] { PlayerInfo.VOLUME = 50; }, {"set_property volume 55"}, "[ 볼륨 55% ]"},
        {"volume-down key paused", Qt::Key_VolumeDown, none, Paused, [] { PlayerInfo.VOLUME = 50; },
         {"set_property volume 45", "pause"}, "[ 볼륨 45% ]"},
        {"mute key", Qt::Key_VolumeMute, none, Playing, {}, {"set_property mute 1"}, "[ 소리 없음 ]"},
        {"mute key again", Qt::Key_VolumeMute, none, Playing, [] { PlayerInfo.VOLUME = 80; }, {"set_property volume 80"}, "[ 소리 있음 ]"},
        {"next key at the only entry", Qt::Key_MediaNext, none, Playing, {}, {}, ""},
        {"previous key at the only entry", Qt::Key_MediaPrevious, none, Playing, {}, {}, ""},
        {"stop key", Qt::Key_MediaStop, none, Playing, {}, {"quit"}, "[ 정지 ]"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Setting the state by hand lets Playing and Paused rows alternate without waiting on the
        // player.
        PlayerState = c.State == Playing ? psPlaying : psPaused;
        if (c.Setup)
            c.Setup();
        // Cleared before each key, so a message left by the previous row cannot satisfy this one.
        P().ClearCommandCaption();
        const size_t before = Commands().size();
        Press(c.Key, c.Mods);
        EXPECT_EQ(NewCommands(before, c.Commands.size()), c.Commands);
        if (c.Message.empty()) {
            EXPECT_EQ(StatusText(), "");
        } else if (c.Message.back() == '*') {
            // Only the text before "*" is checked, as a prefix (rfind at position 0). The rest of
            // those seek messages is not compared, and WaitFor lets the text appear late.
            const std::string start = c.Message.substr(0, c.Message.size() - 1);
            ASSERT_TRUE(WaitFor([&] { return StatusText().rfind(start, 0) == 0; }, 3000)) << StatusText();
        } else {
            EXPECT_EQ(StatusText(), c.Message);
        }
    }
    // No row, Esc and Return-like keys included, may leave the window in full screen.
    EXPECT_FALSE(FullScreen);
}

TEST_F(KeyMap, RepeatedStepsFollowTheirRules)
{
    StartPlaying();
    // Ten steps of 0.1 from 1 end at exactly 2, and the command must read "2", so rounding must
    // not show up in the sent text.
    PlayerInfo.Speed = 1;
    for (int i = 0; i < 10; ++i)
        Press(Qt::Key_C, Qt::NoModifier);
    EXPECT_TRUE(WaitFor([&] { return !Commands().empty() && Commands().back() == "set_property speed 2"; }, 3000));
    EXPECT_EQ(StatusText(), "[ 2 배속으로 재생 ]");

    // Four Alt+PgDown steps take the scale from 0.2 through 0.1, 0, -0.1 to -0.2, and the font
    // size from 1 to -3, one unit for each step.
    PlayerInfo.SubScale = 0.2;
    PlayerInfo.SUBFONTSIZE = 1;
    const size_t before = Commands().size();
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_PageDown, Qt::AltModifier);
    const auto sent = NewCommands(before, 4);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], "set_property sub_scale 0.1");
    EXPECT_EQ(sent[3], "set_property sub_scale -0.2");
    EXPECT_EQ(PlayerInfo.SUBFONTSIZE, -3);
    EXPECT_EQ(StatusText(), "[ 자막 크기 : -3 ]");
}

TEST_F(KeyMap, WheelStepsTheVolume)
{
    StartPlaying();
    PlayerInfo.VOLUME = 0;
    const size_t before = Commands().size();
    const QPointF at(50, 50);
    // One notch of 120 with Shift from volume 0 must still send volume 0, since the volume stops
    // at zero.
    QWheelEvent down(at, main_->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(main_.get(), &down);
    EXPECT_EQ(NewCommands(before, 1), std::vector<std::string>{"set_property volume 0"});
    EXPECT_EQ(StatusText(), "[ 볼륨 0% ]");
    QWheelEvent up(at, main_->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(main_.get(), &up);
    // The notch up without modifiers raises the volume by 5, checked in PlayerInfo rather than in
    // the commands.
    EXPECT_EQ(PlayerInfo.VOLUME, 5);
    EXPECT_EQ(StatusText(), "[ 볼륨 5% ]");
}

TEST_F(KeyMap, AspectKeysActOnReleaseOnceAndRestartOnlyWhilePlaying)
{
    // Stopped: the choice is stored, no player starts.
    PlayerInfo.ASPECT = 0;
    // No StartPlaying here, so the player is stopped and no run exists. The press alone changes
    // nothing; the mode changes on release.
    QTest::keyPress(main_.get(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(PlayerInfo.ASPECT, 0);
    // Key repeat: release and press pairs marked as repeats.
    for (int i = 0; i < 3; ++i) {
        // Auto-repeat arrives as release and press pairs flagged as repeats; none of them may
        // count as the release that acts.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::ControlModifier, QString(), true);
        QApplication::sendEvent(main_.get(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier, QString(), true);
        QApplication::sendEvent(main_.get(), &press);
    }
    EXPECT_EQ(PlayerInfo.ASPECT, 0);
    // Only the real release acts, and only once: the mode moves from 0 to 1.
    QTest::keyRelease(main_.get(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(PlayerInfo.ASPECT, 1);
    // Press sends both events, so Ctrl+F8 and Ctrl+F6 act at once and set index 2, then 0.
    Press(Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(PlayerInfo.ASPECTINDEX, 2);
    Press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(PlayerInfo.ASPECTINDEX, 0);
    QTest::qWait(200);
    // No run was logged, which shows that changing the aspect while stopped starts no player.
    EXPECT_TRUE(ReadRuns(LogDir()).empty());

    // Playing: the player starts anew at the current position.
    StartPlaying();
    const size_t runs = ReadRuns(LogDir()).size();
    // The position is set by hand so the restart can be checked for resuming at 42 of a 100-second
    // file.
    PosInfo.Position = 42;
    FileInfo.Length = 100;
    Press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(PlayerInfo.ASPECTINDEX, 4);
    // Ctrl+F10 must start exactly one new run, which then receives the seek to 42 as its own
    // command.
    ASSERT_TRUE(WaitFor([&] { return ReadRuns(LogDir()).size() == runs + 1; }));
    EXPECT_TRUE(WaitFor([&] {
        auto c = Commands();
        return std::find(c.begin(), c.end(), "set_property time_pos 42") != c.end();
    }));
    EXPECT_EQ(RestartInfo.ResumePosition, 42);
    // The menu item sets the mode from its tag.
    P().MenuItem("SubmenuAspectNo")->trigger();
    EXPECT_EQ(PlayerInfo.ASPECT, 2);
}

// Runs `open` and reports the class of the modal window it shows, closing it.
std::string ModalShownBy(const std::function<void()>& open, const char* screenshot = nullptr)
{
    std::string shown;
    // Opening a modal blocks in its own event loop, so a timer polls every 50 ms from inside that
    // loop, notes the class and closes the window, letting open() return. If nothing modal
    // appears, the result stays empty.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->metaObject()->className();
            const char* dir = std::getenv("TOVAN_SCREENSHOT_DIR");
            if (screenshot && dir) {
                // The short wait lets the window paint before grabWindow(0) saves the whole
                // screen; this happens only when both a file name and the screenshot folder are
                // given.
                QTest::qWait(300);
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString(dir) + "/" + screenshot);
            }
            // Rejecting a dialog ends its exec loop; any other modal widget is just closed.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    });
    poll.start(50);
    open();
    return shown;
}

TEST_F(KeyMap, F1AndCtrlF1OpenTheirWindowsOnRelease)
{
    // Pressing alone must show nothing; the info window opens only when Ctrl+F1 is released.
    QTest::keyPress(main_.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ModalShownBy([&] { QTest::keyRelease(main_.get(), Qt::Key_F1, Qt::ControlModifier); }, "play-info.png"),
              "TfrmPlayInfo");
    // Shift+F1 and Alt+F1 open the same program-information window, and Ctrl+U opens the address
    // dialog.
    EXPECT_EQ(ModalShownBy([&] { Press(Qt::Key_F1, Qt::ShiftModifier); }, "program-info.png"), "TfrmPlayerInfo");
    EXPECT_EQ(ModalShownBy([&] { Press(Qt::Key_F1, Qt::AltModifier); }), "TfrmPlayerInfo");
    EXPECT_EQ(ModalShownBy([&] { Press(Qt::Key_U, Qt::ControlModifier); }), "TfrmSelectURL");
}

TEST_F(KeyMap, AddressDialogReplacesTheListAndPlays)
{
    // The timer fires inside the dialog's modal loop, which SubmenuOpenURLClick starts below. A
    // failed ASSERT here returns only from the lambda, not from the test.
    QTimer::singleShot(300, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("주소 열기"));
        EXPECT_EQ(d->size(), QSize(475, 73));
        auto* edit = d->findChild<QLineEdit*>("JvEditURL");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->width(), 409);
        // Leading and trailing spaces, the tab and the newline must all be gone from the single
        // list entry the dialog leaves.
        edit->setText(" \thttp://127.0.0.1:9/none.avi \n");
        d->findChild<QPushButton*>("JvXPButtonOK")->click();
    });
    P().SubmenuOpenURLClick();
    ASSERT_EQ(PlayListPaths.size(), 1u);
    EXPECT_EQ(PlayListPaths[0], "http://127.0.0.1:9/none.avi");
    EXPECT_EQ(SourceKind, skAddress);
    // The fake player logs its arguments, and the address must be the last one it was given.
    ASSERT_TRUE(WaitFor([] { return !ReadRuns(LogDir()).empty(); }));
    EXPECT_EQ(ReadRuns(LogDir()).back().args.back(), "http://127.0.0.1:9/none.avi");
}

TEST_F(KeyMap, FullScreenEscAndWindowOrder)
{
    // Esc in a window stays windowed. Return and the pad's Enter each toggle full screen.
    Press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(FullScreen);
    Press(Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(FullScreen);
    // The numeric pad's Enter is Enter.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(FullScreen);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(FullScreen);
    // "항상 위에" does nothing in full screen; "재생시에만 위에" toggles.
    P().ClearCommandCaption();
    // In full screen Ctrl+A changes nothing and shows no message, while Ctrl+T turns playing-only
    // on top on.
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(PlayerInfo.GENERALALWAYSTOP);
    EXPECT_EQ(StatusText(), "");
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(PlayerInfo.GENERALPLAYINGTOP);
    EXPECT_EQ(StatusText(), "[ 재생시에만 위에 - 켜짐 ]");
    Press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(FullScreen);
    // Once windowed again, Ctrl+A turns always-on-top on and clears playing-only on top, so only
    // one of the two is on.
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(PlayerInfo.GENERALALWAYSTOP);
    EXPECT_FALSE(PlayerInfo.GENERALPLAYINGTOP);
    EXPECT_EQ(StatusText(), "[ 항상 위에 - 켜짐 ]");
    // Key 1 sets the window size and reports 50 %.
    Press(Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(StatusText(), "[ 크기 50 % ]");
}

TEST_F(KeyMap, F4StopsAndAltF4Closes)
{
    StartPlaying();
    // F4 stops playing but keeps the window; Alt+F4 then hides it, and the short wait lets the
    // close go through first.
    Press(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(PlayerState, psStopped);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(StatusText(), "[ 정지 ]");
    Press(Qt::Key_F4, Qt::AltModifier);
    QTest::qWait(100);
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(KeyMap, MenuHoldsEveryItemAndRefreshesOnOpening)
{
    struct Item { const char* Name; const char* Caption; const char* Shortcut; };
    const Item items[] = {
        {"PopupFileOpen", "파일 열기&", "F2"},
        {"SubmenuOpenURL", "주소 열기", "Ctrl+U"},
        {"PopupFileClose", "닫기&", "F4"},
        {"SubmenuControlPlay", "재생/일시정지", "Space"},
        {"SubmenuControlPrev", "이전 파일", "PgUp"},
        {"SubmenuSubTitleFontSizeUp", "글자 크게", "Alt+PgUp"},
        {"SubmenuSubTitleDelayHome", "기본 싱크", "Num+/"},
        {"SubmenuColorBrightnessDown", "명도 5% 감소 ", "E"},
        {"SubmenuColorCaptureFolder", "저장 폴더 열기", ""},
        {"SubmenuAudioDelayFast", "0.1초 빠르게", "Shift+["},
        {"SubmenuAudioDelayHome", "기본 오디오 싱크", "Shift+Num+/"},
        {"SubmenuAspectSize235", "2.35 : 1", "Ctrl+F10"},
        {"SubmenuSizeFullScreen", "전체 화면", "Return"},
        {"PopupFullScreen", "전체화면&", "Return"},
        {"PopupUpdate", "업데이트&", ""},
        {"PopupClose", "프로그램 종료&", "Alt+F4"},
    };
    // Shortcuts are compared as portable text, so "Num+/" and "Shift+Num+/" name the numeric-pad
    // slash.
    for (const Item& i : items) {
        QAction* a = P().MenuItem(i.Name);
        ASSERT_NE(a, nullptr) << i.Name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.Caption)) << i.Name;
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString(i.Shortcut)) << i.Name;
    }
    EXPECT_FALSE(P().MenuItem("SubmenuOpenFileSubTitle")->isVisible());
    // The aspect menu items carry their mode as data; 1.85 : 1 is mode 3.
    EXPECT_EQ(P().MenuItem("SubmenuAspectSize185")->data().toInt(), 3);

    // These states are set before the menu opens, so the captions checked below can only come from
    // the refresh done when it opens.
    PlayerInfo.VOLUMEMUTE = true;
    PlayerInfo.GENERALSUBSHOW = false;
    PlayerInfo.GENERALPLAYINGTOP = true;
    PlayerInfo.GENERALALWAYSTOP = false;
    DesktopFitted = true;
    P().PopupMenu()->popup(main_->geometry().center());
    QTest::qWait(300);
    // With sound muted, the mute item offers the text that turning sound back on shows in the
    // status label.
    EXPECT_EQ(P().MenuItem("SubmenuSoundMute")->text(), QString::fromUtf8("소리 있음"));
    EXPECT_EQ(P().MenuItem("SubmenuSubTitleShow")->text(), QString::fromUtf8("자막 보이기"));
    EXPECT_EQ(P().MenuItem("SubmenuSizeLarge")->text(), QString::fromUtf8("복원"));
    EXPECT_TRUE(P().MenuItem("SubmenuETCPlayingTop")->isChecked());
    EXPECT_FALSE(P().MenuItem("SubmenuETCAlwaysTop")->isChecked());
    auto* dvd = P().PopupMenu()->findChild<QMenu*>("SubmenuOpenDVD");
    ASSERT_NE(dvd, nullptr);
    // The DVD submenu holds one action for each optical drive found, and none when there is no
    // drive.
    EXPECT_EQ(dvd->actions().size(), static_cast<qsizetype>(OpticalDrives().size()));
    // A key while the menu is open is not the menu's business.
    const int volume = PlayerInfo.VOLUME;
    // Up sent to the open menu must leave the volume alone, so the main window's key handling does
    // not see it.
    QTest::keyClick(P().PopupMenu(), Qt::Key_Up);
    EXPECT_EQ(PlayerInfo.VOLUME, volume);
    if (const char* shot = std::getenv("TOVAN_SCREENSHOT_DIR")) {
        P().PopupMenu()->findChild<QMenu*>("PopupControl")->popup(
            P().PopupMenu()->geometry().topRight() + QPoint(0, 60));
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shot) + "/context-menu.png");
    }
    P().PopupMenu()->close();
    // DesktopFitted is global and is put back so later tests see the window unfitted.
    DesktopFitted = false;
}

TEST_F(KeyMap, CaptureFolderGoesToTheFileManagerAsOneArgument)
{
    std::string opened;
    // The folder goes to the replaced opener as one string, with its spaces and semicolon
    // untouched.
    P().OpenFolder = [&](const std::string& path) { opened = path; };
    PlayerInfo.CAPTURE_PATH = "/tmp/a folder; rm -rf x/";
    P().MenuItem("SubmenuColorCaptureFolder")->trigger();
    EXPECT_EQ(opened, "/tmp/a folder; rm -rf x/");
}

bool HaveProgram(const char* name)
{
    // `command -v` exits with 0 only when the shell finds the name. The name goes in unquoted;
    // callers pass fixed names only.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Real X key events while MPlayer draws into the panel: the program acts on
// them, and MPlayer's own bindings (Right +10 s, Up +60 s, Space pause) do not
// act a second time.
TEST_F(KeyMap, RealPlayerKeysActThroughTheProgramOnly)
{
    if (!HaveProgram("mplayer") || !HaveProgram("ffmpeg") || !HaveProgram("xdotool"))
        GTEST_SKIP() << "needs mplayer, ffmpeg and xdotool";
    const std::string clip = LogDir() + "/long.avi";
    // A 240-second test pattern at 10 frames a second with a sine tone, long enough for the seeks
    // below. The path is wrapped in single quotes for the shell.
    ASSERT_EQ(0, std::system(("ffmpeg -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=10 "
                              "-f lavfi -i sine -t 240 -c:v mpeg4 -c:a mp2 '" + clip + "'").c_str()));
    const QString data = TestHome() + "/data/" + QCoreApplication::applicationName() + "/";
    const QString program = data + QCoreApplication::applicationName() + ".dll";
    // The fake player's link is swapped for the real MPlayer, and Restore's destructor puts the
    // fake one back even when an ASSERT leaves the test early.
    QFile::remove(program);
    ASSERT_TRUE(QFile::link("/usr/bin/mplayer", program));
    struct Restore {
        QString program;
        ~Restore()
        {
            QFile::remove(program);
            QFile::link(FAKE_PLAYER_PATH, program);
        }
    } restore{program};

    // Volume 50, so the program's own Up gives exactly 55.
    PlayerInfo.VOLUME = 50;
    ShellClearList();
    ShellAddFile(clip);
    main_->PlayerControl->FocusButtonPlayClick();
    // Waiting for at least 2 seconds of reported position shows that the real player runs and
    // reports its time.
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying && PosInfo.Position >= 2; }, 15000));
    // The window is activated and the pointer placed over the panel where MPlayer draws, so the X
    // key events arrive as a user's would.
    main_->activateWindow();
    QWidget* panel = P().PanelWindow;
    QCursor::setPos(panel->mapToGlobal(panel->rect().center()));
    QTest::qWait(300);
    // --clearmodifiers releases any held modifier for the key; system returns 0 when xdotool
    // succeeds.
    const auto key = [](const char* name) {
        return std::system((std::string("xdotool key --clearmodifiers ") + name).c_str());
    };

    const int before = PosInfo.Position;
    ASSERT_EQ(0, key("Right"));
    QTest::qWait(1500);
    // The program seeks 10 s. If MPlayer also sought on its own the jump would be 20 s or more;
    // e.g. from 3 the position must land between 12 and 17.
    EXPECT_GE(PosInfo.Position, before + 9);
    EXPECT_LE(PosInfo.Position, before + 14) << "the player sought on its own as well";

    const int beforeUp = PosInfo.Position;
    ASSERT_EQ(0, key("Up"));
    QTest::qWait(1500);
    // The program turns Up into volume 55; MPlayer's own Up would seek 60 s, which the bound of 4
    // s catches.
    EXPECT_EQ(PlayerInfo.VOLUME, 55);
    EXPECT_LE(PosInfo.Position, beforeUp + 4) << "the player sought 60 s on its own";

    ASSERT_EQ(0, key("space"));
    QTest::qWait(800);
    EXPECT_EQ(PlayerState, psPaused);
    const int paused = PosInfo.Position;
    QTest::qWait(2000);
    // A second pause from MPlayer would undo the program's own, and the position would go on
    // growing over these 2 seconds.
    EXPECT_LE(PosInfo.Position, paused + 1) << "the player went on playing";
    if (const char* shot = std::getenv("TOVAN_SCREENSHOT_DIR"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shot) + "/playing.png");
    // Stopping ends MPlayer before Restore puts the fake player's link back and TearDown closes
    // the window.
    main_->PlayerControl->FocusButtonStopClick();
}

} // namespace
