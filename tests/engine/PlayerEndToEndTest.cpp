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

// Pixels inside `area` that differ between two shots of the same window.
int differing(const QImage& a, const QImage& b, QRect area = {})
{
    if (a.size() != b.size())
        return a.width() * a.height();
    if (area.isNull())
        area = a.rect();
    area &= a.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += !near(a.pixel(x, y), b.pixel(x, y), 24);
    return n;
}

// The bounding box of the pixels close to the colour.
QRect boxOf(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), colour))
                box |= QRect(x, y, 1, 1);
    return box;
}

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
TEST(engine_e2e, HostileFileNameRunsNoOption)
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
TEST(engine_e2e, CapturesHoldTheFrameShown)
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

} // namespace
