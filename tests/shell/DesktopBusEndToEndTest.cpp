// The built player as the desktop sees it, on a private session bus: MPRIS
// through playerctl, the screen-saver inhibit through a stand-in service,
// and one running player taking over a later start's file.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

void reap(pid_t pid)
{
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// A program running in the background; killed and reaped with the object.
class Background {
public:
    Background(const std::vector<std::string>& argv, std::string outFile)
        : out_(std::move(outFile))
        , pid_(desktop::spawn(argv, out_))
    {
    }
    ~Background()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
        reap(pid_);
    }
    std::string output() const { return desktop::readText(out_); }

private:
    std::string out_;
    pid_t pid_;
};

// The standard output of a short command, without its last line end.
std::string outputOf(const std::vector<std::string>& argv, const std::string& scratch)
{
    ::unlink(scratch.c_str());
    reap(desktop::spawn(argv, scratch));
    std::string text = desktop::readText(scratch);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A private session bus for the test and every program it starts.
class PrivateBus {
public:
    PrivateBus()
    {
        char tmpl[] = "/tmp/tovan-bus-XXXXXX";
        if (!::mkdtemp(tmpl))
            return;
        folder_ = tmpl;
        address_ = "unix:path=" + folder_ + "/bus";
        daemon_ = std::make_unique<Background>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_},
            folder_ + "/daemon.log");
        ready_ = desktop::waitUntil([&] { return ::access((folder_ + "/bus").c_str(), F_OK) == 0; }, 10000);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus()
    {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        daemon_.reset();
        if (!folder_.empty())
            std::system(("rm -rf " + folder_).c_str());
    }
    bool ready() const { return ready_; }
    const std::string& folder() const { return folder_; }

    // playerctl's answer about our player.
    std::string playerctl(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv = {"playerctl", "-p", "tovanplayer"};
        argv.insert(argv.end(), args.begin(), args.end());
        return outputOf(argv, folder_ + "/playerctl.out");
    }

private:
    std::string folder_, address_;
    std::unique_ptr<Background> daemon_;
    bool ready_ = false;
};

// A private home shared by several starts; removed after them.
struct SharedHome {
    std::string path = desktop::makeHome();
    ~SharedHome() { desktop::removeHome(path); }
    // Settings the program reads at its start.
    void settings(const std::string& text) const
    {
        ::mkdir((path + "/data/TovanPlayer").c_str(), 0700);
        std::ofstream(path + "/data/TovanPlayer/TovanPlayer.ini") << text;
    }
};

std::string testClip()
{
    // A moving pattern: while it plays, no two pictures a moment apart agree.
    return desktop::clip("testsrc-320x240-30s.mp4", {"-f", "lavfi", "-i", "testsrc=s=320x240:r=25:d=30", "-c:v",
                                                     "libx264", "-pix_fmt", "yuv420p"});
}

std::string otherClip()
{
    return desktop::clip("blue-320x240-30s.mp4", {"-f", "lavfi", "-i", "color=c=0x0000c0:s=320x240:r=25:d=30",
                                                  "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

// Every test runs on its own private bus, with the moving clip made.
class DesktopBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop::displayAvailable())
            GTEST_SKIP() << "needs an X display";
        bus_ = std::make_unique<PrivateBus>();
        ASSERT_TRUE(bus_->ready());
        clip_ = testClip();
        ASSERT_FALSE(clip_.empty());
    }
    std::unique_ptr<PrivateBus> bus_;
    std::string clip_;
};

// The video area of the main window: inside the side borders, between the
// title bar and the two control bars.
QImage videoArea(unsigned long window)
{
    desktop::Rect r = desktop::geometry(window);
    r = {r.x + 6, r.y + 26, r.w - 12, r.h - 26 - 62};
    return desktop::grab(r);
}

// The picture has stopped changing: two grabs half a second apart agree.
bool pictureSettled(unsigned long window, QImage& last)
{
    const QImage a = videoArea(window);
    desktop::waitUntil([] { return false; }, 500);
    last = videoArea(window);
    return !a.isNull() && a == last;
}

TEST_F(DesktopBus, PlayerctlListsPausesAndResumesThePlayer)
{
    PrivateBus& bus = *bus_;
    const std::string& clip = clip_;

    // Without on-screen messages nothing but the video draws in its area.
    SharedHome home;
    home.settings("[CONFIGGENERAL]\nGENERALMSGSHOW=0\n");
    Background monitor({"dbus-monitor", "--session", "type='signal',member='PropertiesChanged'"},
                       bus.folder() + "/monitor.out");
    desktop::Program player({.args = {clip}, .home = home.path});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"status"}) == "Playing"; }, 20000))
        << bus.playerctl({"status"}) << player.stderrText();
    EXPECT_NE(outputOf({"playerctl", "-l"}, bus.folder() + "/list.out").find("tovanplayer"), std::string::npos);
    const std::string expected = desktop::baseName(clip) + "|file://" + clip + "|30000000";
    EXPECT_TRUE(desktop::waitUntil([&] {
        return bus.playerctl({"metadata", "--format", "{{xesam:title}}|{{xesam:url}}|{{mpris:length}}"}) == expected;
    }, 10000)) << bus.playerctl({"metadata"});

    // Changes are announced: a follower sees each status once.
    Background follower({"playerctl", "-p", "tovanplayer", "--follow", "status"}, bus.folder() + "/follow.out");
    ASSERT_TRUE(desktop::waitUntil([&] { return lines(follower.output()) == std::vector<std::string>{"Playing"}; }, 10000))
        << follower.output();
    // Status lines arrive many times a second; none of them is announced.
    const auto announcements = [&] {
        const std::string text = monitor.output();
        size_t count = 0;
        for (size_t at = text.find("member=PropertiesChanged"); at != std::string::npos;
             at = text.find("member=PropertiesChanged", at + 1))
            ++count;
        return count;
    };
    desktop::waitUntil([] { return false; }, 1000);   // the last change's announcement is out
    const size_t announced = announcements();
    EXPECT_GE(announced, 1u);
    desktop::waitUntil([] { return false; }, 2000);
    EXPECT_EQ(announcements(), announced) << monitor.output();

    bus.playerctl({"pause"});
    ASSERT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"status"}) == "Paused"; }, 10000));
    // Paused for real: the picture settles (the pause message goes after 3 s)
    // and the position stays.
    QImage still;
    ASSERT_TRUE(desktop::waitUntil([&] { return pictureSettled(window, still); }, 10000))
        << desktop::saveShot(still, "mpris-paused");
    const std::string pausedAt = bus.playerctl({"position"});
    QImage moved;
    EXPECT_FALSE(desktop::waitUntil([&] { return (moved = videoArea(window)) != still; }, 2000))
        << desktop::saveShot(still, "mpris-paused") << " " << desktop::saveShot(moved, "mpris-paused-moved");
    EXPECT_EQ(bus.playerctl({"position"}), pausedAt);

    bus.playerctl({"play"});
    ASSERT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"status"}) == "Playing"; }, 10000));
    EXPECT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"position"}) != pausedAt; }, 10000));
    EXPECT_TRUE(desktop::waitUntil([&] { return videoArea(window) != still; }, 10000));

    bus.playerctl({"play-pause"});
    EXPECT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"status"}) == "Paused"; }, 10000));
    bus.playerctl({"stop"});
    EXPECT_TRUE(desktop::waitUntil([&] { return bus.playerctl({"status"}) == "Stopped"; }, 10000));
    EXPECT_TRUE(desktop::waitUntil([&] { return player.children().empty(); }, 10000));
    EXPECT_TRUE(desktop::waitUntil([&] {
        return lines(follower.output()) == std::vector<std::string>{"Playing", "Paused", "Playing", "Paused", "Stopped"};
    }, 10000)) << follower.output();
}

unsigned long activeWindow()
{
    FILE* out = ::popen("xdotool getactivewindow 2>/dev/null", "r");
    if (!out)
        return 0;
    unsigned long window = 0;
    if (std::fscanf(out, "%lu", &window) != 1)
        window = 0;
    ::pclose(out);
    return window;
}

TEST_F(DesktopBus, MediaKeysActOnTheFocusedPlayer)
{
    PrivateBus& bus = *bus_;
    const std::string& clip = clip_;
    desktop::Program player({.args = {clip}});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    // Keys pressed in the first moments of playing are lost, Space as much
    // as the media keys; the keys are tested once the file plays on.
    ASSERT_TRUE(desktop::waitUntil([&] { return std::atof(bus.playerctl({"position"}).c_str()) >= 3; }, 20000));
    desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
    // The pointer rests on the title bar, away from the video.
    const desktop::Rect r = desktop::geometry(window);
    desktop::xdotool({"mousemove", std::to_string(r.x + r.w / 2), std::to_string(r.y + 8)});

    struct Case {
        const char* Key;
        const char* Status;
        const char* Volume;   // as playerctl prints it
    };
    const Case cases[] = {
        {"XF86AudioPlay", "Paused", "1.000000"},
        {"XF86AudioPlay", "Playing", "1.000000"},
        {"XF86AudioLowerVolume", "Playing", "0.950000"},
        {"XF86AudioMute", "Playing", "0.000000"},
        {"XF86AudioMute", "Playing", "0.950000"},
        {"XF86AudioRaiseVolume", "Playing", "1.000000"},
        {"XF86AudioStop", "Stopped", "1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        desktop::key(c.Key);
        EXPECT_TRUE(desktop::waitUntil([&] {
            return bus.playerctl({"status"}) == c.Status && bus.playerctl({"volume"}) == c.Volume;
        }, 10000)) << bus.playerctl({"status"}) << " " << bus.playerctl({"volume"});
    }
}

TEST_F(DesktopBus, ScreenSaverIsInhibitedOnlyWhileAFilePlays)
{
    PrivateBus& bus = *bus_;
    const std::string& clip = clip_;
    const std::string log = bus.folder() + "/inhibits.log";
    Background saver({desktop::programPath("fake_screensaver"), log}, bus.folder() + "/saver.out");
    ASSERT_TRUE(desktop::waitUntil([&] { return saver.output().find("ready") != std::string::npos; }, 10000))
        << saver.output();
    const auto inhibits = [&] { return lines(desktop::readText(log)); };
    using Lines = std::vector<std::string>;

    {
        desktop::Program player({.args = {clip}});
        ASSERT_NE(player.mainWindow(), 0u) << player.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return inhibits() == Lines{"Inhibit 1"}; }, 20000)) << desktop::readText(log);
        bus.playerctl({"pause"});
        EXPECT_TRUE(desktop::waitUntil([&] { return inhibits() == Lines{"Inhibit 1", "UnInhibit 1"}; }, 10000))
            << desktop::readText(log);
        bus.playerctl({"play"});
        EXPECT_TRUE(desktop::waitUntil([&] { return inhibits().size() == 3; }, 10000)) << desktop::readText(log);
        // The program ends through its own close path.
        outputOf({"dbus-send", "--session", "--type=method_call", "--dest=org.mpris.MediaPlayer2.tovanplayer",
                  "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"},
                 bus.folder() + "/quit.out");
        int status = -1;
        EXPECT_TRUE(player.waitExit(15000, &status));
        EXPECT_EQ(status, 0);
        EXPECT_EQ(inhibits(), (Lines{"Inhibit 1", "UnInhibit 1", "Inhibit 2", "UnInhibit 2"}));
    }
    {
        desktop::Program player({.args = {clip}});
        ASSERT_NE(player.mainWindow(), 0u) << player.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return inhibits().size() == 5; }, 20000)) << desktop::readText(log);
        EXPECT_EQ(inhibits().back(), "Inhibit 3");
        // MPlayer dies under a playing program.
        for (pid_t child : player.children())
            ::kill(child, SIGKILL);
        EXPECT_TRUE(desktop::waitUntil([&] { return inhibits().size() == 6; }, 10000)) << desktop::readText(log);
        EXPECT_EQ(inhibits().back(), "UnInhibit 3");
    }
}

// A start that ended without clean-up leaves its lock and socket behind.
void crashAPlayer(const std::string& home)
{
    desktop::Program crashed({.home = home});
    ASSERT_NE(crashed.mainWindow(), 0u) << crashed.stderrText();
    ::kill(crashed.pid(), SIGKILL);
    crashed.waitExit(10000);
}

bool holdsSocket(const std::string& folder)
{
    bool found = false;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            struct stat st;
            found = found || (::lstat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISSOCK(st.st_mode));
        }
        ::closedir(dir);
    }
    return found;
}

TEST_F(DesktopBus, ASecondStartHandsItsFileToTheRunningPlayer)
{
    const std::string& first = clip_;
    const std::string second = otherClip();
    ASSERT_FALSE(second.empty());
    struct Case {
        const char* Name;
        bool Crashed;           // a player was killed in this home before
        bool SeveralAllowed;    // "플레이어 다중 실행 허용"
    };
    const Case cases[] = {
        {"one player", false, false},
        {"after a crashed player", true, false},
        {"several players allowed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SharedHome shared;
        const std::string& home = shared.path;
        if (c.SeveralAllowed)
            shared.settings("[CONFIGGENERAL]\nGENERALMULTIEXECUTE=1\n");
        if (c.Crashed) {
            crashAPlayer(home);
            ASSERT_TRUE(holdsSocket(home + "/runtime/tovanplayer"));
        }
        {
            desktop::Program running({.args = {first}, .home = home});
            ASSERT_NE(running.mainWindow(), 0u) << running.stderrText();
            ASSERT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(running) == first; }, 20000))
                << running.stderrText();

            // Another program's window has the focus when the file comes.
            desktop::Program other({});
            const unsigned long otherWindow = other.mainWindow();
            ASSERT_NE(otherWindow, 0u);
            ASSERT_TRUE(desktop::waitUntil([&] { return activeWindow() == otherWindow; }, 10000));

            // A name relative to the second start's own folder, which the
            // running player does not share.
            const auto started = std::chrono::steady_clock::now();
            desktop::Program later(
                {.args = {c.SeveralAllowed ? second : desktop::baseName(second)}, .cwd = desktop::folderOf(second), .home = home});
            if (c.SeveralAllowed) {
                EXPECT_NE(later.mainWindow(), 0u);
                EXPECT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(later) == second; }, 20000));
                EXPECT_EQ(desktop::playingFile(running), first);
            } else {
                int status = -1;
                ASSERT_TRUE(later.waitExit(15000, &status)) << later.stderrText();
                const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started);
                std::printf("%s: the second start ended after %lld ms\n", c.Name,
                            static_cast<long long>(took.count()));
                EXPECT_EQ(status, 0);
                EXPECT_TRUE(later.windows().empty());
                EXPECT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(running) == second; }, 20000))
                    << desktop::playingFile(running) << "\n" << running.stderrText();
                EXPECT_TRUE(desktop::waitUntil([&] { return activeWindow() == running.mainWindow(); }, 10000));
            }
        }
    }
}

} // namespace
