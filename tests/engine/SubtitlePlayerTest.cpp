// The style file, the font file and the capture against the real MPlayer,
// launched by the engine and drawing into a real X11 window.
#include "AtomicFile.h"
#include "Capture.h"
#include "CaptureCheck.h"
#include "CommandChannel.h"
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
#include <QThread>

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

// Runs the GUI thread's events until the condition holds or time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    waitFor([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

class RealPlayerTest : public ::testing::Test {
protected:
    TempHome home;
    WindowUi ui;
    Display* display = nullptr;
    std::string clip;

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
        ui.window = XCreateSimpleWindow(display, root, 0, 0, VideoWidth, VideoHeight, 0, 0, 0);
        XMapRaised(display, ui.window);
        XSync(display, False);
        SetEngineUi(&ui);

        ResetAllRecords();
        TextPath = home.path() + "/text/";
        ASSERT_TRUE(makeFolders(TextPath));
        InstallFontKey();
        ProgramName = "TovanPlayer";
        PlayerProgramFile.clear();
        InitPlayerEngine();

        // A plain grey clip with a Korean subtitle beside it, in the code page
        // the player is told ("-subcp cp949").
        const std::string media = home.path() + "/media/";
        ASSERT_TRUE(makeFolders(media));
        clip = media + "clip.avi";
        const std::string make = "ffmpeg -loglevel error -y -f lavfi -i color=c=gray:s=" +
            std::to_string(VideoWidth) + "x" + std::to_string(VideoHeight) +
            ":r=25:d=30 -c:v mpeg4 -q:v 3 '" + clip + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        ASSERT_TRUE(writeFileAtomically(media + "clip.srt",
                                        utf8ToCp949("1\n00:00:00,000 --> 00:00:30,000\n가나다 자막\n")));
    }

    void TearDown() override
    {
        ShutdownPlayerEngine();
        SetEngineUi(nullptr);
        if (display) {
            XDestroyWindow(display, ui.window);
            XCloseDisplay(display);
        }
    }

    // What the video window shows now.
    QImage grabWindow()
    {
        const std::string file = home.path() + "/grab.png";
        const std::string cmd = "import -window " + std::to_string(ui.window) + " '" + file + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0)
            return {};
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    static void waitForPicture()
    {
        ASSERT_TRUE(waitFor([] { return PlayerState == psPlaying; })) << "the player did not start";
        pump(1200);
    }

    // Sends "screenshot 0" and waits until the capture is there.
    static void capture(const std::string& expected)
    {
        SendCommand("screenshot 0");
        EXPECT_TRUE(waitFor([&] { return fileExists(expected); }, 8000)) << expected;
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
    const Case cases[] = {
        {"red", 0x0000FF, reddish, greenish},
        {"green after the settings change", 0x00FF00, greenish, reddish},
    };
    PlayerInfo.SUBFONTSIZE = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the settings dialog applies a subtitle change: write, relaunch.
        PlayerInfo.SUBFONTCOLOR = c.colour;
        ASSERT_TRUE(WriteSubtitleStyle());
        if (&c == cases)
            OpenMedia(clip);
        else
            RestartPlayer();
        waitForPicture();
        QImage shot = grabWindow();
        ASSERT_FALSE(shot.isNull());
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
    OpenMedia(clip);
    waitForPicture();
    QImage shot = grabWindow();
    ASSERT_FALSE(shot.isNull());
    EXPECT_LT(countPixels(shot, reddish), 10);
}

TEST_F(RealPlayerTest, CapturesLandInEveryFormatAndNeverReplaceAnEarlierRun)
{
    const std::string caps = home.path() + "/Documents/Tovan/Capture/";   // missing: created
    PlayerInfo.CAPTURE_PATH = caps;
    ASSERT_TRUE(WriteSubtitleStyle());
    struct Step {
        int format;
        const char* capture;
        CaptureKind kind;
    };
    const Step steps[] = {
        {1, "shot0001.jpg", CaptureKind::Jpeg},   // the default format
        {0, "shot0002.png", CaptureKind::Png},
        {2, "shot0003.tga", CaptureKind::Targa},
        {3, "shot0004.bmp", CaptureKind::Bmp},
    };
    OpenMedia(clip);
    waitForPicture();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.capture);
        if (s.format != 1)
            PlayerInfo.CAPTURE_FORMAT = s.format;
        capture(caps + s.capture);
        QImage got = ReadCapture(caps + s.capture, s.kind);
        EXPECT_EQ(got.size(), QSize(VideoWidth, VideoHeight));
    }
    // Format 7 saves nothing; the next capture, handled after it, shows the
    // line was handled.
    PlayerInfo.CAPTURE_FORMAT = 7;
    SendCommand("screenshot 0");
    pump(1500);
    PlayerInfo.CAPTURE_FORMAT = 1;
    capture(caps + "shot0006.jpg");
    EXPECT_FALSE(fileExists(caps + "shot0005.png"));
    EXPECT_FALSE(fileExists(caps + "shot0005.jpg"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(fileExists(TextPath + "shot000" + std::to_string(i) + ".png")) << i;
    EXPECT_TRUE(ui.captions.empty());

    // The next run numbers its screenshots from 1 again.
    std::string firstRun;
    ASSERT_TRUE(readWholeFile(caps + "shot0001.jpg", firstRun));
    // As Play does: close, let the old launch's last hand-overs run, open.
    ClosePlayer();
    pump(50);
    OpenMedia(clip);
    waitForPicture();
    capture(caps + "shot0001-2.jpg");
    std::string after;
    ASSERT_TRUE(readWholeFile(caps + "shot0001.jpg", after));
    EXPECT_EQ(after, firstRun);
    QImage second = ReadCapture(caps + "shot0001-2.jpg", CaptureKind::Jpeg);
    EXPECT_EQ(second.size(), QSize(VideoWidth, VideoHeight));
}

} // namespace
