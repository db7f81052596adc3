/*
 * Test scaffolding for the player engine. RecordingUi implements EngineUi by logging each call as
 * a short text in events, or into captions, messageBoxes and the label fields. EngineFixture
 * attaches it with SetEngineUi before InitPlayerEngine. Each test gets its own folder under
 * TestRoot, with the fake player symlinked as PlayerProgramFile inside TextPath and
 * FAKE_PLAYER_DIR pointing at that folder, so ReadRuns can read back the fake's runs.log. WaitFor
 * runs the Qt event loop in short slices, so work posted to the GUI thread is handled while a test
 * polls a condition.
 */
#pragma once
#include "Engine.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "Records.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Records what the engine asks of the windows.
struct RecordingUi : EngineUi {
    unsigned long windowId = 4242;
    std::vector<std::string> events;   // one text per call, in order
    std::vector<std::string> captions;
    std::vector<std::string> messageBoxes;
    std::string timeLabel, lengthLabel;
    // Stays -1 until ShowPosition is first called.
    int lastShownPosition = -1;
    // Stays -1 until ResizeToVideo is first called.
    int resizeMode = -1;
    // The answer AskYesNo gives; a test sets it before the engine asks.
    char yesNoAnswer = 'Y';
    // Optional hooks that run after the play, pause or stop click is recorded, so a test can react
    // from inside the click.
    std::function<void()> onPlay, onStop, onPause;

    unsigned long VideoWindowId() override { return windowId; }
    void SetTimeLabel(const std::string& t) override { timeLabel = t; events.push_back("time " + t); }
    void SetLengthLabel(const std::string& t) override { lengthLabel = t; events.push_back("length " + t); }
    void SetFileLineTimer(bool on) override { events.push_back(on ? "timer on" : "timer off"); }
    void ShowPosition(int s) override { lastShownPosition = s; }
    void SetPlaylistSelected(int i, bool s) override
    {
        events.push_back("select " + std::to_string(i) + (s ? " on" : " off"));
    }
    void ShowCommandCaption(const std::string& c) override { captions.push_back(c); }
    void ClearCommandCaption() override { events.push_back("clear caption"); }
    void StartLoadingCaption() override { events.push_back("loading caption on"); }
    void StopLoadingCaption() override { events.push_back("loading caption off"); }
    void SetAudioAnimation(bool s) override { events.push_back(s ? "audio anim on" : "audio anim off"); }
    void SetLoadingAnimation(bool s) override { events.push_back(s ? "loading anim on" : "loading anim off"); }
    void FocusButtonPlayClick() override { events.push_back("play"); if (onPlay) onPlay(); }
    void FocusButtonPauseClick() override { events.push_back("pause"); if (onPause) onPause(); }
    void FocusButtonStopClick() override { events.push_back("stop"); if (onStop) onStop(); }
    void ResizeToVideo(int mode) override { resizeMode = mode; events.push_back("resize " + std::to_string(mode)); }
    void SetTopmost() override { events.push_back("topmost"); }
    void SetNotTopmost() override { events.push_back("not topmost"); }
    void MessageBox(const std::string& m) override { messageBoxes.push_back(m); }
    // Logs the failure code as a number followed by the source, e.g. "failed 2 /tmp/a.avi" for
    // code 2.
    void OpenFailed(TOpenFailure r, const std::string& source) override
    {
        events.push_back("failed " + std::to_string(r) + " " + source);
    }
    void PlayerEnded() override { events.push_back("ended"); }
    // The question is recorded before the answer is returned, so a test can check both the
    // question and what followed it.
    char AskYesNo(const std::string& m) override { events.push_back("ask " + m); return yesNoAnswer; }

    // Needs an exact match, so "select 3" never matches "select 3 on".
    bool has(const std::string& e) const
    {
        for (const auto& x : events)
            if (x == e)
                return true;
        return false;
    }
};

// Runs the GUI thread's event loop until the condition holds or time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked first, so one that already holds returns true even with a timeout
    // of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Wakes at once for a worker's hand-over, at the latest after 2 ms.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        // Runs this thread's queued events and posted calls; the condition is checked again only
        // between these nested runs.
        loop.exec();
    }
    return true;
}

// Lets the events of the given time run.
inline void Pump(int ms)
{
    // A condition that never holds makes WaitFor run the loop for the whole time; its false result
    // is ignored.
    WaitFor([] { return false; }, ms);
}

inline std::string TestRoot()
{
    // The test main sets this to its private home; without it the files go to /tmp.
    const char* r = std::getenv("TOVAN_TEST_ROOT");
    return r ? r : "/tmp";
}

inline void WriteText(const std::string& path, const std::string& text)
{
    // Creates or truncates the file; a failure to open it passes silently.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    // A missing log gives an empty string, which ReadRuns turns into no runs.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// What the fake player logged, per run in the order the runs started.
struct FakeRun {
    int pid = 0;
    std::vector<std::string> args;   // argv[0] included
    // Each command line the run received, in the order received.
    std::vector<std::string> commands;
    std::string cwd, mplayerHome;
    int nice = 0;
    // Stays -1 until the FDS line is read; the fake writes that line last in its header, so
    // ReadRuns drops runs still at -1.
    int leakedFds = -1;
    bool sawStdinEof = false;
};

inline std::vector<FakeRun> ReadRuns(const std::string& dir)
{
    std::vector<FakeRun> runs;
    // Maps a pid to its entry in runs, so interleaved lines of runs that overlap land on the right
    // run.
    std::map<int, size_t> index;
    std::istringstream in(ReadText(dir + "/runs.log"));
    std::string line;
    while (std::getline(in, line)) {
        size_t sp = line.find(' ');
        // A line without a space carries no pid and is skipped.
        if (sp == std::string::npos)
            continue;
        int pid = std::atoi(line.substr(0, sp).c_str());
        std::string rest = line.substr(sp + 1);
        // START opens a new entry; a pid used again by a later run is pointed at the newer entry.
        if (rest == "START") {
            index[pid] = runs.size();
            runs.push_back(FakeRun{});
            runs.back().pid = pid;
            continue;
        }
        // Lines of a pid whose START was not seen are dropped.
        if (!index.count(pid))
            continue;
        FakeRun& r = runs[index[pid]];
        // Cuts off the key and the space after it: value("CWD") on "CWD /tmp/a" gives "/tmp/a".
        auto value = [&](const char* key) { return rest.substr(std::string(key).size() + 1); };
        // rfind from position 0 only matches a prefix.
        if (rest.rfind("ARG ", 0) == 0) r.args.push_back(value("ARG"));
        else if (rest.rfind("CMD ", 0) == 0) r.commands.push_back(value("CMD"));
        else if (rest.rfind("CWD ", 0) == 0) r.cwd = value("CWD");
        else if (rest.rfind("MPLAYER_HOME ", 0) == 0) r.mplayerHome = value("MPLAYER_HOME");
        else if (rest.rfind("NICE ", 0) == 0) r.nice = std::atoi(value("NICE").c_str());
        else if (rest.rfind("FDS ", 0) == 0) r.leakedFds = std::atoi(value("FDS").c_str());
        else if (rest == "STDIN-EOF") r.sawStdinEof = true;
    }
    // A run that is still writing its header is not there yet.
    std::erase_if(runs, [](const FakeRun& r) { return r.leakedFds < 0; });
    return runs;
}

// A fresh TextPath per test with the fake player as the player program, and
// a recording window stand-in.
class EngineFixture : public testing::Test {
protected:
    RecordingUi ui;
    std::string dir;   // the fake player's log folder

    void SetUp() override
    {
        // Counts across all tests of the process, giving case1, case2 and so on under one root.
        static int counter = 0;
        dir = TestRoot() + "/case" + std::to_string(++counter);
        ResetAllRecords();
        ProgramName = "TovanPlayer";
        // The space in the folder name is why the mkdir command below quotes the path.
        TextPath = dir + "/text data/";
        ASSERT_EQ(0, std::system(("mkdir -p '" + TextPath + "'").c_str()));
        PlayerProgramFile = "TovanPlayer.dll";
        // The per-test folder is new, so the link cannot already exist and symlink returns 0.
        ASSERT_EQ(0, symlink(FAKE_PLAYER_PATH, (TextPath + PlayerProgramFile).c_str()));
        // The environment is shared by the whole process, so switches a previous test set are
        // cleared here.
        setenv("FAKE_PLAYER_DIR", dir.c_str(), 1);
        unsetenv("FAKE_PLAYER_SCRIPT");
        unsetenv("FAKE_PLAYER_HANG_ON_QUIT");
        unsetenv("FAKE_PLAYER_ANSWER_DELAY_MS");
        SetEngineUi(&ui);
        QueryOsVersion();
        InitPlayerEngine();
        PlayerInfo.PLAYSCREENSAVER = false;   // tests of the screen saver set it
    }

    void TearDown() override
    {
        // The player is closed before the engine shuts down, and the UI is detached last, so calls
        // made during shutdown still reach ui.
        ClosePlayer();
        ShutdownPlayerEngine();
        SetEngineUi(nullptr);
    }

    void Script(const std::string& text)
    {
        // The fake reads its script once at start, so only runs started after this call see it.
        WriteText(dir + "/script.txt", text);
        setenv("FAKE_PLAYER_SCRIPT", (dir + "/script.txt").c_str(), 1);
    }

    std::vector<FakeRun> Runs() const { return ReadRuns(dir); }

    // Opens the file and waits until the player reports its video output.
    void OpenAndWaitPlaying(const std::string& file)
    {
        OpenMedia(file);
        // On a timeout ASSERT_TRUE leaves only this helper, not the calling test; the message
        // gives the state reached.
        ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; })) << "state " << int(PlayerState);
    }

    // The commands the latest run has logged so far.
    std::vector<std::string> Commands() const
    {
        auto runs = Runs();
        // Empty while no run has finished writing its header.
        return runs.empty() ? std::vector<std::string>{} : runs.back().commands;
    }

    bool WaitForCommand(const std::string& command, int timeoutMs = 5000) const
    {
        return WaitFor([&] {
            // Reads the whole log again on each pass, so commands logged after the wait began are
            // seen.
            for (const auto& c : Commands())
                if (c == command)
                    return true;
            return false;
        }, timeoutMs);
    }

    // A media file that exists, so the source counts as a local file.
    std::string MediaFile(const std::string& name = "clip one.avi")
    {
        std::string path = dir + "/" + name;
        // 4096 bytes, so the file exists and is not empty; the fake player never reads it.
        WriteText(path, std::string(4096, 'm'));
        return path;
    }
};
