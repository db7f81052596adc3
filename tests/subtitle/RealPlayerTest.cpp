// The style file, the font file and the capture against the real MPlayer,
// drawing into a real X11 window, with the command line the engine composes.
#include "AtomicFile.h"
#include "Capture.h"
#include "CaptureCheck.h"
#include "CommandLine.h"
#include "Cp949.h"
#include "Engine.h"
#include "EngineUi.h"
#include "FontFiles.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SubtitleStyle.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int VideoWidth = 320;
constexpr int VideoHeight = 240;

bool onPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct WindowUi : EngineUi {
    unsigned long window = 0;
    std::vector<std::string> captions;
    unsigned long VideoWindowId() override { return window; }
    void ShowCommandCaption(const std::string& text) override { captions.push_back(text); }
};

// The player as the engine starts it: the composed argv, current folder TextPath.
class Player {
public:
    explicit Player(const std::string& source)
    {
        std::vector<std::string> argv = CommandLineArgv(ComposeCommandLine(source));
        QStringList args;
        for (size_t i = 1; i < argv.size(); ++i)
            args << QString::fromStdString(argv[i]);
        // The audio device is not what these tests look at.
        args.prepend("null");
        args.prepend("-ao");
        // The player's shotNNNN.png screenshots land in this working folder, TextPath, which is
        // where the capture test expects them before the engine moves them and checks that none is
        // left behind.
        process_.setWorkingDirectory(QString::fromStdString(TextPath));
        // Standard error is kept apart, so readLine and waitForLine only ever see the player's
        // standard output.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start("mplayer", args);
    }
    // Sends "quit" first and kills the player only if it has not ended within 3 seconds; the
    // second wait collects the killed process so none outlives the test.
    ~Player()
    {
        if (process_.state() != QProcess::NotRunning) {
            send("quit");
            if (!process_.waitForFinished(3000)) {
                process_.kill();
                process_.waitForFinished(3000);
            }
        }
    }

    void send(const std::string& command)
    {
        // Commands go one per line to the player's standard input; waiting for the write lets the
        // command leave before the caller starts waiting for the player's answer.
        process_.write((command + "\n").c_str());
        process_.waitForBytesWritten(1000);
    }

    // The next output line starting with the prefix; empty after the timeout.
    std::string waitForLine(const std::string& prefix, int timeoutMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        // Lines that do not start with the prefix are read and dropped, so an earlier match can
        // never be found by a later call; a last line without a newline is never returned.
        while (timer.elapsed() < timeoutMs) {
            while (process_.canReadLine()) {
                std::string line = process_.readLine().toStdString();
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                if (line.starts_with(prefix))
                    return line;
            }
            // Once the player has ended and no whole line is left, waiting longer cannot help, so
            // the empty result comes back before the timeout.
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
                return {};
            // Blocks at most 100 ms, so the deadline is checked about ten times a second even when
            // the player is silent.
            process_.waitForReadyRead(100);
        }
        return {};
    }

private:
    QProcess process_;
};

class RealPlayerTest : public ::testing::Test {
protected:
    TempHome home;
    WindowUi ui;
    Display* display = nullptr;
    std::string clip;

    // A missing display or tool skips the test rather than failing it; the tools are the player,
    // ffmpeg to make the clip and ImageMagick's import to grab the window.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X11 display";
        for (const char* tool : {"mplayer", "ffmpeg", "import"})
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        Window root = DefaultRootWindow(display);
        // The window has the clip's size, so the video fills it and a capture of the frame comes
        // back 320x240.
        ui.window = XCreateSimpleWindow(display, root, 0, 0, VideoWidth, VideoHeight, 0, 0, 0);
        XMapRaised(display, ui.window);
        // Syncing makes the window exist on the server before the engine hands its id to the
        // player.
        XSync(display, False);
        SetEngineUi(&ui);

        ResetAllRecords();
        // Records are reset first so each test starts from the defaults; the player's folder and
        // every file the engine writes stay inside the temporary home.
        TextPath = home.path() + "/text/";
        ASSERT_TRUE(makeFolders(TextPath));
        FontsFolder = "/usr/share/fonts/";
        InstallFontKey();
        PlayerInfo.PLAYPRIORITY = 3;

        // A plain grey clip with a Korean subtitle beside it, in the code page
        // the player is told ("-subcp cp949").
        const std::string media = home.path() + "/media/";
        ASSERT_TRUE(makeFolders(media));
        clip = media + "clip.avi";
        // The 30-second length matches the subtitle's 00:00:00 to 00:00:30 span, so the subtitle
        // is on screen whenever a test grabs the window.
        const std::string make = "ffmpeg -loglevel error -y -f lavfi -i color=c=gray:s=" +
            std::to_string(VideoWidth) + "x" + std::to_string(VideoHeight) +
            ":r=25:d=30 -c:v mpeg4 -q:v 3 '" + clip + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        // The subtitle shares the clip's base name in the same folder.
        ASSERT_TRUE(writeFileAtomically(media + "clip.srt",
                                        utf8ToCp949("1\n00:00:00,000 --> 00:00:30,000\n가나다 자막\n")));
    }

    void TearDown() override
    {
        // The UI is detached before the window goes; a test skipped before the display opened
        // leaves display null and only this step runs.
        SetEngineUi(nullptr);
        if (display) {
            XDestroyWindow(display, ui.window);
            XCloseDisplay(display);
        }
    }

    // What the video window shows now.
    QImage grabWindow()
    {
        // ImageMagick captures the window by its id into a PNG; any failure gives a null image,
        // which every caller asserts against, and RGB32 makes qRed and its siblings read plain
        // channels.
        const std::string file = home.path() + "/grab.png";
        const std::string cmd = "import -window " + std::to_string(ui.window) + " '" + file + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0)
            return {};
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    static void startPlayback(Player& player)
    {
        ASSERT_FALSE(player.waitForLine("Starting playback").empty()) << "the player did not start";
        // "Starting playback" comes before frames are drawn; the pause lets the first frame and
        // its subtitle reach the window.
        QThread::msleep(1200);
    }
};

int countPixels(const QImage& image, bool (*is)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += is(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// A neutral grey has its three channels close together, so it can never be above 170 in one
// channel and below 90 in the others; only a strongly coloured pixel counts.
bool reddish(QRgb p)
{
    return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90;
}

bool greenish(QRgb p)
{
    return qGreen(p) > 170 && qRed(p) < 90 && qBlue(p) < 90;
}

TEST_F(RealPlayerTest, SubtitlesShowInTheStyleFilesColour)
{
    // The default face "굴림" is not installed: the font file must still carry Hangul.
    ASSERT_TRUE(FontRendersHangul(FindFontFile(PlayerInfo.SUBFONTNAME)));
    struct Case {
        const char* what;
        TColor colour;
        bool (*wanted)(QRgb);
        bool (*other)(QRgb);
    };
    // In these values the low byte gives red and the high byte blue: 0x0000FF is the red case.
    const Case cases[] = {
        {"red", 0x0000FF, reddish, greenish},
        {"green after the settings change", 0x00FF00, greenish, reddish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo.SUBFONTCOLOR = c.colour;
        PlayerInfo.SUBFONTSIZE = 40;
        // The style file is rewritten before each player starts, so the second case checks that a
        // new player picks up a changed colour.
        ASSERT_TRUE(WriteSubtitleStyle());
        Player player(clip);
        startPlayback(player);
        QImage shot = grabWindow();
        ASSERT_FALSE(shot.isNull());
        // More than 150 pixels of the wanted colour means text was drawn; fewer than 10 of the
        // other colour shows the old style did not linger.
        EXPECT_GT(countPixels(shot, c.wanted), 150);
        EXPECT_LT(countPixels(shot, c.other), 10);
    }
}

TEST_F(RealPlayerTest, SubtitlesOffTheStyleShowNothingColoured)
{
    // The same clip without its subtitle: no coloured pixels, so the check
    // above sees the subtitle and not something else.
    ::unlink((home.path() + "/media/clip.srt").c_str());
    PlayerInfo.SUBFONTCOLOR = 0x0000FF;
    ASSERT_TRUE(WriteSubtitleStyle());
    Player player(clip);
    startPlayback(player);
    QImage shot = grabWindow();
    ASSERT_FALSE(shot.isNull());
    // Same threshold as the colour test, so the pixels counted there come from the subtitle and
    // not from the clip.
    EXPECT_LT(countPixels(shot, reddish), 10);
}

TEST_F(RealPlayerTest, CapturesLandInEveryFormatAndNeverReplaceAnEarlierRun)
{
    const std::string caps = home.path() + "/Documents/Tovan/Capture/";   // missing: created
    PlayerInfo.CAPTURE_PATH = caps;
    ASSERT_TRUE(WriteSubtitleStyle());
    struct Step {
        int format;
        const char* playerFile;
        const char* capture;   // nullptr: nothing saved
        CaptureKind kind;
    };
    // Formats 0 to 3 give PNG, JPEG, Targa and BMP files under the player's number; format 7 saves
    // nothing.
    const Step steps[] = {
        {1, "shot0001.png", "shot0001.jpg", CaptureKind::Jpeg},   // the default format
        {0, "shot0002.png", "shot0002.png", CaptureKind::Png},
        {2, "shot0003.png", "shot0003.tga", CaptureKind::Targa},
        {3, "shot0004.png", "shot0004.bmp", CaptureKind::Bmp},
        {7, "shot0005.png", nullptr, CaptureKind::Png},
    };
    {
        Player player(clip);
        startPlayback(player);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.playerFile);
            // The first step leaves the format untouched, so it checks what a fresh record set
            // already selects.
            if (s.format != 1)
                PlayerInfo.CAPTURE_FORMAT = s.format;
            player.send("screenshot 0");
            std::string line = player.waitForLine("*** screenshot");
            ASSERT_EQ(line, std::string("*** screenshot '") + s.playerFile + "' ***");
            HandleScreenshotLine(line);
            // The engine takes the player's file out of TextPath in every step, including the step
            // that saves nothing.
            EXPECT_FALSE(fileExists(TextPath + s.playerFile));
            if (s.capture) {
                QImage got = ReadCapture(caps + s.capture, s.kind);
                EXPECT_EQ(got.size(), QSize(VideoWidth, VideoHeight));
            }
        }
    }
    EXPECT_FALSE(fileExists(caps + "shot0005.png"));
    // No step, including the unsaved one, shows a caption.
    EXPECT_TRUE(ui.captions.empty());

    // The next run numbers its screenshots from 1 again.
    std::string firstRun;
    // The first run's bytes are read after its player has ended, to compare after the second run.
    ASSERT_TRUE(readWholeFile(caps + "shot0001.jpg", firstRun));
    PlayerInfo.CAPTURE_FORMAT = 1;
    Player player(clip);
    startPlayback(player);
    player.send("screenshot 0");
    std::string line = player.waitForLine("*** screenshot");
    ASSERT_EQ(line, "*** screenshot 'shot0001.png' ***");
    HandleScreenshotLine(line);
    std::string after;
    ASSERT_TRUE(readWholeFile(caps + "shot0001.jpg", after));
    // The second run's shot0001 does not overwrite the earlier file but is saved as
    // "shot0001-2.jpg".
    EXPECT_EQ(after, firstRun);
    QImage second = ReadCapture(caps + "shot0001-2.jpg", CaptureKind::Jpeg);
    EXPECT_EQ(second.size(), QSize(VideoWidth, VideoHeight));
}

} // namespace

int main(int argc, char** argv)
{
    // The application object exists for the whole run, before any test creates a QProcess or
    // QImage.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
