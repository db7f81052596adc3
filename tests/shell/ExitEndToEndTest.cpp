// How the built player ends when it is not closed by its own button: kill,
// Ctrl+C and a hang-up close it as the button does, and a settings file that
// cannot be written never turns the end into an abort. Also what it shows of
// a file name made of markup.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string settingsFolder(const std::string& home)
{
    return home + "/data/TovanPlayer";
}

std::string settingsFile(const std::string& home)
{
    return settingsFolder(home) + "/TovanPlayer.ini";
}

// Ended, or a zombie no one has reaped yet: nothing runs any more.
bool processGone(pid_t pid)
{
    const std::string stat = desktop::readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
}

// Ends and reaps a server the test started, however the test leaves.
struct ServerEnd {
    pid_t Pid;
    ~ServerEnd() { Now(SIGKILL); }
    void Now(int signal)
    {
        if (Pid > 0 && ::kill(Pid, signal) == 0)
            ::waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
};

// A 30 s grey H.264 clip, made once.
std::string greyClip()
{
    return desktop::clip("grey-320x240-30s.mp4", {"-f", "lavfi", "-i", "color=c=0x808080:s=320x240:r=25:d=30",
                                                  "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

// Every one of the processes has ended within a few seconds.
bool allGone(const std::vector<pid_t>& pids)
{
    return desktop::waitUntil([&] {
        for (pid_t p : pids)
            if (!processGone(p))
                return false;
        return true;
    }, 5000);
}

// The volume strip: right end of the control bar, above the control panel.
desktop::Rect volumeStrip(const desktop::Rect& window)
{
    return {window.x + window.w - 100, window.y + window.h - 39 - 23, 100, 23};
}

TEST(ExitEndToEnd, SignalsCloseAsTheCloseButtonDoes)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = greyClip();
    ASSERT_FALSE(clip.empty());

    const struct {
        const char* Name;
        int Signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        desktop::Program player({.args = {clip}});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        std::vector<pid_t> players;
        ASSERT_TRUE(desktop::waitUntil([&] { return !(players = player.children()).empty(); }, 15000))
            << player.stderrText();

        // A setting changed with a key: the volume strip shows 95 instead of
        // 100. The key goes in once the picture plays (the window has taken
        // the clip's size by then), the window has the focus and the strip
        // has stopped changing, so neither the resize nor a late paint is
        // taken for the key.
        QImage shot;
        ASSERT_TRUE(desktop::waitUntil([&] {
            shot = desktop::grab(desktop::geometry(window));
            return desktop::colourShare(shot, qRgb(128, 128, 128), 12) > 0.3;
        }, 15000)) << "see " << desktop::saveShot(shot, std::string("exit-playing-") + c.Name);
        desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
        desktop::Rect strip;
        QImage before;
        ASSERT_TRUE(desktop::waitUntil([&] {
            const desktop::Rect was = volumeStrip(desktop::geometry(window));
            const QImage first = desktop::grab(was);
            ::usleep(300 * 1000);
            strip = volumeStrip(desktop::geometry(window));
            before = desktop::grab(strip);
            return strip.x == was.x && strip.y == was.y && before == first;
        }, 10000));
        desktop::key("Down");
        QImage after;
        ASSERT_TRUE(desktop::waitUntil([&] { return (after = desktop::grab(strip)) != before; }, 10000))
            << "see " << desktop::saveShot(after, std::string("exit-volume-") + c.Name);

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(player.pid(), c.Signal), 0);
        int status = -1;
        ASSERT_TRUE(player.waitExit(6000, &status)) << player.stderrText();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        EXPECT_EQ(status, 0) << player.stderrText();
        std::cout << c.Name << ": ended after " << took.count() << " ms\n";
        EXPECT_TRUE(allGone(players)) << "MPlayer left running";
        const std::string ini = desktop::readText(settingsFile(player.home()));
        EXPECT_NE(ini.find("\nVOLUME=95"), std::string::npos) << ini;
    }
}

// The X server going away while a file plays (the session ends, the server
// crashes): the program ends at once with its settings saved, and takes its
// MPlayer with it, instead of hanging on its worker threads or crashing.
TEST(ExitEndToEnd, TheEndOfTheXServerEndsThePlayerAndItsMPlayer)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = greyClip();
    ASSERT_FALSE(clip.empty());

    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // A server of its own, so the test's display lives on.
        int number = 60;
        while (::access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
            ++number;
        const std::string display = ":" + std::to_string(number);
        const pid_t server = desktop::spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        ASSERT_GT(server, 0);
        ServerEnd serverEnd{server};
        ASSERT_TRUE(desktop::waitUntil([&] {
            return ::access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0;
        }, 10000));

        desktop::Program player({.args = {clip}, .env = {{"DISPLAY", display}}});
        std::vector<pid_t> players;
        ASSERT_TRUE(desktop::waitUntil([&] { return !(players = player.children()).empty(); }, 15000))
            << player.stderrText();
        // Playing for a while: the workers hand output to the window thread.
        ::usleep(1500 * 1000);

        serverEnd.Now(SIGTERM);
        int status = -1;
        ASSERT_TRUE(player.waitExit(5000, &status)) << "still running after its X server ended\n"
                                                     << player.stderrText();
        EXPECT_LT(status, 128) << "ended by a signal\n" << player.stderrText();
        EXPECT_TRUE(allGone(players)) << "MPlayer left running";
        const std::string ini = desktop::readText(settingsFile(player.home()));
        EXPECT_NE(ini.find("\nVOLUME="), std::string::npos) << ini;
    }
}

TEST(ExitEndToEnd, UnwritableSettingsAreSaidAndKeptAndTheEndIsNormal)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const struct {
        const char* Name;
        bool FolderReadOnly;
    } cases[] = {{"read-only file", false}, {"read-only folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string home = desktop::makeHome();
        ASSERT_EQ(::mkdir(settingsFolder(home).c_str(), 0755), 0);
        const std::string original = "[VOLUME]\nVOLUME=40\n; the user's own line\n";
        std::ofstream(settingsFile(home)) << original;
        ASSERT_EQ(::chmod((c.FolderReadOnly ? settingsFolder(home) : settingsFile(home)).c_str(),
                          c.FolderReadOnly ? 0555 : 0444), 0);
        {
            desktop::Program player({.home = home});
            ASSERT_NE(player.mainWindow(), 0u) << player.stderrText();
            // The notice is a window of its own beside the main window.
            EXPECT_TRUE(desktop::waitUntil([&] { return player.windows().size() >= 2; }, 10000));
            desktop::Rect screen{0, 0, 1920, 1080};
            desktop::saveShot(desktop::grab(screen), std::string("unwritable-settings-") + (c.FolderReadOnly ? "folder" : "file"));

            ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
            int status = -1;
            ASSERT_TRUE(player.waitExit(6000, &status)) << player.stderrText();
            EXPECT_EQ(status, 0) << player.stderrText();
            const std::string err = player.stderrText();
            EXPECT_NE(err.find("Unable to write to " + settingsFile(home)), std::string::npos) << err;
            EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
        }
        EXPECT_EQ(desktop::readText(settingsFile(home)), original);
        ::chmod(settingsFolder(home).c_str(), 0755);
        desktop::removeHome(home);
    }
}

desktop::Rect titleBar(const desktop::Rect& window)
{
    return {window.x, window.y, window.w, 26};
}

TEST(ExitEndToEnd, FileNameOfMarkupShowsAsWritten)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = desktop::clip(
        "<font color=red size=7>X.avi", {"-f", "lavfi", "-i", "color=c=0x0000d0:s=320x240:r=25:d=20", "-c:v", "mpeg4"});
    ASSERT_FALSE(clip.empty());

    QImage idleTitle;
    {
        desktop::Program idle(desktop::Program::Options{});
        const unsigned long window = idle.mainWindow();
        ASSERT_NE(window, 0u) << idle.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] {
            const QImage shot = desktop::grab(titleBar(desktop::geometry(window)));
            const bool settled = !idleTitle.isNull() && shot == idleTitle;
            idleTitle = shot;
            return settled;
        }, 10000));
    }

    desktop::Program player({.args = {clip}});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    QImage shot;
    ASSERT_TRUE(desktop::waitUntil([&] {
        shot = desktop::grab(desktop::geometry(window));
        return desktop::colourShare(shot, qRgb(0, 0, 208)) > 0.2;
    }, 20000)) << "see " << desktop::saveShot(shot, "markup-name");
    desktop::saveShot(shot, "markup-name");
    const QImage title = desktop::grab(titleBar(desktop::geometry(window)));
    EXPECT_NE(title, idleTitle) << "the title shows the file";
    EXPECT_EQ(desktop::colourShare(title, qRgb(255, 0, 0), 90), 0.0) << "see " << desktop::saveShot(title, "markup-name-title");
}

} // namespace
