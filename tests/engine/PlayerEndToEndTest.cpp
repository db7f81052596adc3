// The built player with the real MPlayer, driven from outside as a person
// would: what it passes to the player, what captures hold, what the window
// shows after playback ends or fails, and repeat.
#include "Desktop.h"

#include <QDir>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

using Strings = std::vector<std::string>;

void writeFile(const std::string& path, const std::string& text)
{
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    QDir().mkpath(QString::fromStdString(to.substr(0, to.rfind('/'))));
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) < tolerance && std::abs(qGreen(a) - qGreen(b)) < tolerance
        && std::abs(qBlue(a) - qBlue(b)) < tolerance;
}

double shareOf(const QImage& image, QRgb colour)
{
    if (image.isNull())
        return 0;
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += near(image.pixel(x, y), colour);
    return double(hits) / (double(image.width()) * image.height());
}

// The window's parts, placed from its edges: the same at every window size.
// The video area between the title bar and the control panel.
QRect videoArea(const QImage& s)
{
    return QRect(8, 30, s.width() - 16, s.height() - 100);
}
// Where a message is drawn over an empty video area (its top-left corner).
QRect messageCorner(const QImage& s)
{
    return QRect(8, 28, 280, 22).intersected(videoArea(s));
}
// The time labels and the transport buttons at the bottom left.
QRect labelsAndButtons(const QImage& s)
{
    return QRect(0, s.height() - 100, 125, 100);
}
// The time line, where the thumb moves.
QRect timeLine(const QImage& s)
{
    return QRect(125, s.height() - 62, s.width() - 235, 24);
}
// The status text beside the buttons.
QRect statusText(const QImage& s)
{
    return QRect(140, s.height() - 40, std::min(s.width() - 240, 200), 34);
}

// Pixels that differ between the same part of two shots (of windows that may
// differ in size).
int differing(const QImage& a, const QRect& ra, const QImage& b, const QRect& rb)
{
    const int w = std::min(ra.width(), rb.width()), h = std::min(ra.height(), rb.height());
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += !near(a.pixel(ra.x() + x, ra.y() + y), b.pixel(rb.x() + x, rb.y() + y), 24);
    return n;
}

int pixelsNear(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(image.pixel(x, y), colour);
    return n;
}

// Every column of the area looks like the first: nothing (no thumb) on it.
bool plainColumns(const QImage& image, const QRect& area)
{
    for (int x = area.left() + 1; x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (!near(image.pixel(x, y), image.pixel(area.left(), y), 24))
                return false;
    return true;
}

const QRgb LogoOrange = qRgb(255, 186, 65);

// The player in a home of its own, with settings written before it starts.
class Player {
public:
    Player(Strings args, const std::string& ini = {}, const std::string& playerConfig = {}, std::string cwd = {})
        : home_(desktop::makeHome())
    {
        const std::string text = home_ + "/data/TovanPlayer/";
        if (!ini.empty())
            writeFile(text + "TovanPlayer.ini", ini);
        if (!playerConfig.empty())
            writeFile(text + "mplayer/config", playerConfig);
        program_ = std::make_unique<desktop::Program>(
            desktop::Program::Options{.args = std::move(args), .cwd = std::move(cwd), .home = home_});
        window_ = program_->mainWindow();
        if (window_)
            desktop::xdotool({"windowactivate", "--sync", std::to_string(window_)});
    }
    ~Player()
    {
        program_.reset();
        desktop::removeHome(home_);
    }

    desktop::Program& program() { return *program_; }
    unsigned long window() const { return window_; }
    const std::string& home() const { return home_; }
    QImage shot() const { return desktop::grab(desktop::geometry(window_)); }
    std::string save(const QImage& image, const std::string& name) const { return desktop::saveShot(image, name); }
    bool showsColour(QRgb colour, double share, int timeoutMs = 20000, QImage* last = nullptr) const
    {
        QImage image;
        const bool ok = desktop::waitUntil([&] {
            image = shot();
            return shareOf(image, colour) > share;
        }, timeoutMs);
        if (last)
            *last = image;
        return ok;
    }
    QImage idleShot() const
    {
        // The pointer away from the buttons, so none shows its hover picture.
        desktop::xdotool({"mousemove", "0", "0"});
        return shot();
    }
    void key(const std::string& keysym) const
    {
        desktop::xdotool({"windowactivate", "--sync", std::to_string(window_)});
        desktop::key(keysym);
    }
    // True once no player process has run for the whole quiet period.
    bool playerStaysGone(int quietMs, int timeoutMs = 20000)
    {
        auto quietSince = std::chrono::steady_clock::now();
        return desktop::waitUntil([&] {
            if (!program_->children().empty())
                quietSince = std::chrono::steady_clock::now();
            return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(quietMs);
        }, timeoutMs);
    }

private:
    std::string home_;
    std::unique_ptr<desktop::Program> program_;
    unsigned long window_ = 0;
};

#define NEEDS_DISPLAY()                                                                                           \
    if (!desktop::displayAvailable())                                                                             \
    GTEST_SKIP() << "needs an X display"

std::string tempFolder(const std::string& name)
{
    const std::string folder = "/tmp/tovan-e2e-" + name + "-" + std::to_string(::getpid());
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    return folder;
}

std::string solidClip(const std::string& name, const char* colour, int seconds)
{
    return desktop::clip(name, {"-f", "lavfi", "-i",
                                std::string("color=c=") + colour + ":s=320x240:r=25:d=" + std::to_string(seconds),
                                "-c:v", "mpeg4", "-vtag", "xvid"});
}

// A file name that, split at its blanks, would tell MPlayer to copy the file
// "x" beside it over the victim: it must play as a file and write nothing.
TEST(PlayerEndToEnd, HostileFileNameRunsNoOption)
{
    NEEDS_DISPLAY();
    const std::string clip = solidClip("hostile-blue.avi", "blue", 30);
    ASSERT_FALSE(clip.empty());
    const std::string folder = tempFolder("hostile");
    const std::string victim = folder + "/victim";
    const std::string relative = "x -dvd-device a -dumpstream -dumpfile " + victim + " b/evil.avi";
    writeFile(folder + "/x", "attacker's data\n");
    copyFile(clip, folder + "/" + relative);
    struct Case {
        const char* name;
        std::string argument;
    };
    const Case cases[] = {{"absolute", folder + "/" + relative}, {"relative", relative}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player({c.argument}, {}, {}, folder);
        ASSERT_NE(player.window(), 0u) << player.program().stderrText();
        std::vector<pid_t> kids;
        ASSERT_TRUE(desktop::waitUntil([&] { return !(kids = player.program().children()).empty(); }, 20000));
        const Strings argv = desktop::commandLine(kids.front());
        ASSERT_FALSE(argv.empty());
        EXPECT_EQ(argv.back(), folder + "/" + relative);
        EXPECT_EQ(std::count(argv.begin(), argv.end(), "-dumpstream"), 0);
        QImage image;
        EXPECT_TRUE(player.showsColour(qRgb(0, 0, 255), 0.2, 20000, &image))
            << player.save(image, std::string("hostile-name-") + c.name);
        EXPECT_FALSE(exists(victim));
    }
    QDir(QString::fromStdString(folder)).removeRecursively();
}

// Four quadrants, red, green, blue and white, the same in every frame.
const char* const Quadrants =
    "color=c=red:s=320x240:r=25:d=30,drawbox=x=160:y=0:w=160:h=120:color=lime:t=fill,"
    "drawbox=x=0:y=120:w=160:h=120:color=blue:t=fill,drawbox=x=160:y=120:w=160:h=120:color=white:t=fill";

// The picture shows the four quadrants where they belong.
::testing::AssertionResult holdsQuadrants(const QImage& image)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "no picture";
    const int w = image.width(), h = image.height();
    const struct {
        int x, y;
        QRgb colour;
    } samples[] = {{w / 4, h / 4, qRgb(255, 0, 0)}, {3 * w / 4, h / 4, qRgb(0, 255, 0)},
                   {w / 4, 3 * h / 4, qRgb(0, 0, 255)}, {3 * w / 4, 3 * h / 4, qRgb(255, 255, 255)}};
    for (const auto& s : samples) {
        const QRgb p = image.pixel(s.x, s.y);
        if (!near(p, s.colour))
            return ::testing::AssertionFailure() << "pixel " << s.x << "," << s.y << " is " << qRed(p) << ","
                                                 << qGreen(p) << "," << qBlue(p);
    }
    return ::testing::AssertionSuccess();
}

// Every capture holds the frame on screen, for each codec people play, with
// subtitles shown and hidden.
TEST(PlayerEndToEnd, CapturesHoldTheFrameShown)
{
    NEEDS_DISPLAY();
    struct Codec {
        const char* file;
        Strings encoder;
    };
    const Codec codecs[] = {
        {"quad-xvid.avi", {"-c:v", "mpeg4", "-vtag", "xvid"}},
        {"quad-divx3.avi", {"-c:v", "msmpeg4"}},
        {"quad-wmv.wmv", {"-c:v", "wmv2"}},
        {"quad-flv.flv", {"-c:v", "flv1"}},
        {"quad-theora.ogv", {"-c:v", "libtheora"}},
        {"quad-mpeg2.mpg", {"-c:v", "mpeg2video"}},
        {"quad-h264.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
        {"quad-hevc.mkv", {"-c:v", "libx265", "-pix_fmt", "yuv420p"}},
        {"quad-vp9.mkv", {"-c:v", "libvpx-vp9"}},
    };
    for (const Codec& c : codecs) {
        SCOPED_TRACE(c.file);
        Strings args = {"-f", "lavfi", "-i", Quadrants};
        args.insert(args.end(), c.encoder.begin(), c.encoder.end());
        const std::string clip = desktop::clip(c.file, args);
        ASSERT_FALSE(clip.empty());
        // A subtitle beside the clip, which the player loads on its own.
        writeFile(clip.substr(0, clip.rfind('.')) + ".srt", "1\n00:00:00,000 --> 00:01:00,000\nSUBTITLE LINE\n\n");
        const std::string captures = tempFolder("captures");
        Player player({clip}, "[CAPTURE]\nPATH=" + captures + "/\nFORMAT=0\n");
        ASSERT_NE(player.window(), 0u) << player.program().stderrText();
        QImage screen;
        ASSERT_TRUE(player.showsColour(qRgb(0, 255, 0), 0.04, 20000, &screen)) << player.save(screen, c.file);
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n == 1 ? "subtitles shown" : "subtitles hidden");
            if (n == 2)
                player.key("alt+h");
            player.key("ctrl+e");
            QStringList files;
            EXPECT_TRUE(desktop::waitUntil([&] {
                files = QDir(QString::fromStdString(captures)).entryList({"*.png"}, QDir::Files, QDir::Name);
                return files.size() >= n;
            }, 15000)) << player.program().stderrText();
            if (files.size() < n)
                break;
            const QImage capture(QString::fromStdString(captures) + "/" + files[n - 1]);
            EXPECT_EQ(capture.size(), QSize(320, 240));
            EXPECT_TRUE(holdsQuadrants(capture)) << player.save(capture, std::string("capture-") + c.file + "-" + std::to_string(n));
        }
        QDir(QString::fromStdString(captures)).removeRecursively();
    }
}

// The idle screen as the program shows it after start-up.
QImage idleReference()
{
    Player idle({});
    return idle.window() ? idle.idleShot() : QImage();
}

// The window shows the idle screen: the logo and no picture, the time labels
// and buttons as after start-up, no thumb on the time line.
::testing::AssertionResult showsIdle(const QImage& s, const QImage& reference, QRgb clipColour)
{
    const int logo = pixelsNear(s, videoArea(s), LogoOrange);
    const int picture = pixelsNear(s, videoArea(s), clipColour);
    const int labels = differing(s, labelsAndButtons(s), reference, labelsAndButtons(reference));
    if (logo < 100 || picture > 50 || labels > 0 || !plainColumns(s, timeLine(s)))
        return ::testing::AssertionFailure() << "logo " << logo << ", picture " << picture << ", labels and buttons "
                                             << labels << " px off, thumb "
                                             << (plainColumns(s, timeLine(s)) ? "gone" : "shown");
    return ::testing::AssertionSuccess();
}

// A message shows over the video area's corner and in the status text.
bool showsMessage(const QImage& s, const QImage& reference)
{
    return differing(s, messageCorner(s), reference, messageCorner(reference)) > 20
        && differing(s, statusText(s), reference, statusText(reference)) > 20;
}

// A message longer than Play's own shows over the video area (whose pixels
// are otherwise the clip's or the idle screen's). The status text repeats it
// where the control panel is wide enough.
bool longMessage(const QImage& s, const QImage& reference, QRgb clipColour)
{
    const QRect tail(130, 28, 150, 22);
    int n = 0;
    for (int y = tail.top(); y <= tail.bottom(); ++y)
        for (int x = tail.left(); x <= tail.right(); ++x)
            n += !near(s.pixel(x, y), reference.pixel(x, y), 24) && !near(s.pixel(x, y), clipColour);
    return n > 20;
}

// After Stop, the end of the list, a failed open or the player's own end the
// idle screen is back at once, and the message of the moment leaves nothing
// behind once it is gone.
TEST(PlayerEndToEnd, IdleScreenComesBackAtOnce)
{
    NEEDS_DISPLAY();
    const std::string longClip = solidClip("idle-blue-30s.avi", "blue", 30);
    const std::string shortClip = solidClip("idle-blue-3s.avi", "blue", 3);
    const std::string folder = tempFolder("idle");
    writeFile(folder + "/text.mp4", "not a video\n");
    const QImage reference = idleReference();
    ASSERT_FALSE(reference.isNull());
    struct Case {
        const char* name;
        std::string clip;
        std::function<void(Player&)> event;   // empty: the clip ends or fails by itself
    };
    const Case cases[] = {
        {"stop", longClip, [](Player& p) { p.key("F4"); }},
        {"end of the list", shortClip, {}},
        {"failed open", folder + "/text.mp4", {}},
        {"player ended", longClip, [](Player& p) {
             for (pid_t kid : p.program().children())
                 ::kill(kid, SIGKILL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player({c.clip});
        ASSERT_NE(player.window(), 0u) << player.program().stderrText();
        QImage s;
        if (c.clip != folder + "/text.mp4") {
            ASSERT_TRUE(player.showsColour(qRgb(0, 0, 255), 0.3, 20000, &s)) << player.save(s, "idle-playing");
            if (c.event) {
                // Long enough for the labels to have moved.
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                c.event(player);
            }
        }
        EXPECT_TRUE(desktop::waitUntil([&] {
            s = player.idleShot();
            return showsIdle(s, reference, qRgb(0, 0, 255));
        }, c.event ? 3000 : 20000)) << showsIdle(s, reference, qRgb(0, 0, 255)) << " "
                                    << player.save(s, std::string("idle-at-once-") + c.name);
        // Whatever was said meanwhile goes, and leaves the idle screen as it
        // was after start-up; status lines printed late move nothing.
        EXPECT_TRUE(desktop::waitUntil([&] {
            s = player.idleShot();
            return !showsMessage(s, reference) && differing(s, messageCorner(s), reference, messageCorner(reference)) == 0;
        }, 8000)) << player.save(s, std::string("idle-later-") + c.name);
        EXPECT_TRUE(showsIdle(s, reference, qRgb(0, 0, 255))) << player.save(s, std::string("idle-later-") + c.name);
        EXPECT_TRUE(player.playerStaysGone(1500));
    }
    QDir(QString::fromStdString(folder)).removeRecursively();
}

// What cannot be played is said on screen and in the status text; a list
// goes on with its next entry and stops, never loops, once all have failed.
TEST(PlayerEndToEnd, FailuresAreShownAndTheListGoesOn)
{
    NEEDS_DISPLAY();
    const std::string green = desktop::clip("fail-green.mp4", {"-f", "lavfi", "-i", "color=c=lime:s=320x240:r=25:d=30",
                                                               "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const std::string shortGreen = desktop::clip("fail-green-3s.mp4", {"-f", "lavfi", "-i", "color=c=lime:s=320x240:r=25:d=3",
                                                                      "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const std::string tone = desktop::clip("fail-tone.mp3", {"-f", "lavfi", "-i", "sine=d=20", "-c:a", "libmp3lame"});
    const std::string greenWithSound = desktop::clip(
        "fail-green-sound.avi", {"-f", "lavfi", "-i", "color=c=lime:s=320x240:r=25:d=30", "-f", "lavfi", "-i",
                                 "sine=d=30", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-shortest"});
    const QImage reference = idleReference();
    ASSERT_FALSE(reference.isNull());
    // Sound through a device that does not exist, whatever the machine has.
    const std::string noSound = "ao=alsa:device=hw=99.99\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;   // name in the folder, copied from (empty: text)
        std::string ini, playerConfig;
        bool plays;          // a picture shows in the end
        bool deleteSecond;   // the second entry vanishes while the first plays
        bool openFolder;     // the folder is named, not its first file
    };
    const Case cases[] = {
        {"unplayable file alone", {{"clip.mp4", ""}}, "", "", false, false, false},
        {"unplayable, then a good entry", {{"show.01.mp4", ""}, {"show.02.mp4", green}}, "", "", true, false, false},
        {"every entry fails, with repeat", {{"show.01.mp4", ""}, {"show.02.mp4", ""}}, "[CONFIGPLAY]\nPLAYLOOP=1\n", "", false, false, false},
        {"entry gone by its turn", {{"show.01.mp4", shortGreen}, {"show.02.mp4", shortGreen}}, "", "", false, true, false},
        {"sound alone without a sound device", {{"tone.mp3", tone}}, "", noSound, false, false, false},
        {"video without a sound device", {{"clip.avi", greenWithSound}}, "", noSound, true, false, false},
        {"folder with no media", {{"notes.txt", ""}}, "", "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = tempFolder("fail");
        for (const auto& [name, from] : c.files) {
            if (from.empty())
                writeFile(folder + "/" + name, "not a video\n");
            else
                copyFile(from, folder + "/" + name);
        }
        Player player({c.openFolder ? folder : folder + "/" + c.files.front().first}, c.ini, c.playerConfig);
        ASSERT_NE(player.window(), 0u) << player.program().stderrText();
        QImage s;
        if (c.deleteSecond) {
            ASSERT_TRUE(player.showsColour(qRgb(0, 255, 0), 0.3, 20000, &s)) << player.save(s, "fail-first");
            ::unlink((folder + "/" + c.files[1].first).c_str());
        }
        // The failure's message, longer than Play's own "[ 재생 ]", shows over
        // the picture that plays on, or over the idle screen.
        if (c.plays) {
            EXPECT_TRUE(desktop::waitUntil([&] {
                s = player.idleShot();
                return shareOf(s, qRgb(0, 255, 0)) > 0.3 && longMessage(s, reference, qRgb(0, 255, 0));
            }, 20000)) << player.save(s, std::string("fail-plays-") + c.name);
        } else {
            EXPECT_TRUE(desktop::waitUntil([&] {
                s = player.idleShot();
                return showsIdle(s, reference, qRgb(0, 255, 0)) && longMessage(s, reference, qRgb(0, 255, 0));
            }, 20000)) << showsIdle(s, reference, qRgb(0, 255, 0)) << " " << player.save(s, std::string("fail-idle-") + c.name);
            // No player is started again and again.
            EXPECT_TRUE(player.playerStaysGone(3000));
            EXPECT_TRUE(desktop::waitUntil([&] {
                s = player.idleShot();
                return differing(s, messageCorner(s), reference, messageCorner(reference)) == 0;
            }, 8000)) << player.save(s, std::string("fail-gone-") + c.name);
            EXPECT_TRUE(showsIdle(s, reference, qRgb(0, 255, 0))) << player.save(s, std::string("fail-after-") + c.name);
        }
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
}

// Repeat with a one-entry list plays the entry again at its end.
TEST(PlayerEndToEnd, RepeatOfOneEntryPlaysItAgain)
{
    NEEDS_DISPLAY();
    const std::string clip = desktop::clip(
        "repeat-red-blue.avi", {"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                                "color=c=blue:s=320x240:r=25:d=2", "-filter_complex", "[0][1]concat=n=2:v=1",
                                "-c:v", "mpeg4"});
    ASSERT_FALSE(clip.empty());
    Player player({clip}, "[CONFIGPLAY]\nPLAYLOOP=1\n");
    ASSERT_NE(player.window(), 0u) << player.program().stderrText();
    // Red, blue, then red again: the second round.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    for (size_t i = 0; i < std::size(colours); ++i) {
        QImage s;
        EXPECT_TRUE(player.showsColour(colours[i], 0.3, 20000, &s)) << "step " << i << " " << player.save(s, "repeat");
    }
    EXPECT_FALSE(player.program().children().empty());
}

} // namespace
