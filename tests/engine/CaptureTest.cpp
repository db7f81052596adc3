/*
 * Tests how the engine handles the player's screenshot lines. The file name is cut from the line,
 * and the picture the player left in TextPath is moved or converted into the capture folder in the
 * chosen format. The player's file is removed unless the capture fails, in which case one caption
 * is shown. The fixture gives each test a fresh home, reset records, TextPath and a recording UI,
 * and captures are read back with the CaptureCheck.h helpers.
 */
#include "AtomicFile.h"
#include "Capture.h"
#include "CaptureCheck.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps every caption the engine shows, so tests can require none on success and exactly one on
// failure.
struct RecordingUi : EngineUi {
    std::vector<std::string> captions;
    void ShowCommandCaption(const std::string& text) override { captions.push_back(text); }
};

class CaptureTest : public ::testing::Test {
protected:
    TempHome home;
    RecordingUi ui;
    std::string caps;
    QImage picture = TestPicture(64, 48);

    void SetUp() override
    {
        ResetAllRecords();
        TextPath = home.path() + "/text/";
        caps = home.path() + "/Documents/Tovan/Capture/";   // missing until the first capture
        ASSERT_TRUE(makeFolders(TextPath));
        PlayerInfo.CAPTURE_PATH = caps;
        // ui dies with the fixture, so TearDown clears the engine's pointer to it before it goes.
        SetEngineUi(&ui);
    }
    void TearDown() override { SetEngineUi(nullptr); }

    // Writes the file the player would leave: the 64 x 48 test picture as PNG in TextPath under
    // that name.
    void playerWrites(const std::string& name)
    {
        ASSERT_TRUE(picture.save(QString::fromStdString(TextPath + name), "PNG"));
    }
};

TEST(ScreenshotLine, NameIsTheLastComponentBetweenTheQuotes)
{
    struct Case {
        const char* line;
        const char* name;
    };
    // Only the part after the last slash or backslash inside the quotes counts. A name of '..', a
    // trailing separator, an empty name, or a line without the closing ' ***' gives an empty name,
    // while a trailing carriage return is allowed.
    const Case cases[] = {
        {"*** screenshot 'shot0001.png' ***", "shot0001.png"},
        {"*** screenshot 'shot0002.png' ***\r", "shot0002.png"},
        {"*** screenshot '../../etc/shot0001.png' ***", "shot0001.png"},
        {"*** screenshot '/tmp/x/shot0003.png' ***", "shot0003.png"},
        {"*** screenshot 'a\\b\\shot0004.png' ***", "shot0004.png"},
        {"*** screenshot '..' ***", ""},
        {"*** screenshot 'dir/' ***", ""},
        {"*** screenshot '' ***", ""},
        {"*** screenshot 'shot0001.png'", ""},
        {"*** screenshot", ""},
        {"Screenshot failed", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotFileName(c.line), c.name) << c.line;
}

TEST_F(CaptureTest, EachFormatLandsInTheCaptureFolderAndRemovesThePlayersFile)
{
    struct Case {
        int format;
        const char* file;
        CaptureKind kind;
    };
    // Formats 0 to 3 give PNG, JPEG, Targa and BMP. Each case uses its own folder that does not
    // exist yet, so the handler must create it.
    const Case cases[] = {
        {0, "shot0001.png", CaptureKind::Png},
        {1, "shot0001.jpg", CaptureKind::Jpeg},
        {2, "shot0001.tga", CaptureKind::Targa},
        {3, "shot0001.bmp", CaptureKind::Bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string folder = caps + std::to_string(c.format) + "/";
        PlayerInfo.CAPTURE_PATH = folder;
        PlayerInfo.CAPTURE_FORMAT = c.format;
        playerWrites("shot0001.png");
        HandleScreenshotLine("*** screenshot 'shot0001.png' ***");
        EXPECT_FALSE(fileExists(TextPath + "shot0001.png"));
        ExpectCapture(folder + c.file, c.kind, picture);
    }
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(CaptureTest, FormatOutsideTheListSavesNothingButRemovesThePlayersFile)
{
    // Format 7 is outside 0 to 3: no capture folder is made, yet the player's file is still
    // deleted and nothing is shown.
    PlayerInfo.CAPTURE_FORMAT = 7;
    playerWrites("shot0001.png");
    HandleScreenshotLine("*** screenshot 'shot0001.png' ***");
    EXPECT_FALSE(fileExists(TextPath + "shot0001.png"));
    EXPECT_FALSE(folderExists(caps));
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(CaptureTest, ExistingCapturesAreNeverReplaced)
{
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        std::string folder = caps + std::to_string(format) + "/";
        std::string ext = format == 0 ? ".png" : ".jpg";
        ASSERT_TRUE(makeFolders(folder));
        // With shot0001 and shot0001-2 taken, the new capture must be named shot0001-3, and the
        // older files keep their text.
        ASSERT_TRUE(writeFileAtomically(folder + "shot0001" + ext, "first run"));
        ASSERT_TRUE(writeFileAtomically(folder + "shot0001-2" + ext, "second run"));
        PlayerInfo.CAPTURE_PATH = folder;
        PlayerInfo.CAPTURE_FORMAT = format;
        playerWrites("shot0001.png");
        HandleScreenshotLine("*** screenshot 'shot0001.png' ***");
        std::string kept;
        ASSERT_TRUE(readWholeFile(folder + "shot0001" + ext, kept));
        EXPECT_EQ(kept, "first run");
        ASSERT_TRUE(readWholeFile(folder + "shot0001-2" + ext, kept));
        EXPECT_EQ(kept, "second run");
        ExpectCapture(folder + "shot0001-3" + ext, format == 0 ? CaptureKind::Png : CaptureKind::Jpeg, picture);
        EXPECT_FALSE(fileExists(TextPath + "shot0001.png"));
    }
}

TEST_F(CaptureTest, CaptureFolderWithoutTrailingSlashStillReceivesTheFile)
{
    // Without a trailing slash the name is still joined with a separator, giving
    // /plain/shot0005.bmp.
    PlayerInfo.CAPTURE_PATH = home.path() + "/plain";
    PlayerInfo.CAPTURE_FORMAT = 3;
    playerWrites("shot0005.png");
    HandleScreenshotLine("*** screenshot 'shot0005.png' ***");
    ExpectCapture(home.path() + "/plain/shot0005.bmp", CaptureKind::Bmp, picture);
}

TEST_F(CaptureTest, PathInTheLineNeverReachesOutsideTextPath)
{
    // A file of the same name beside TextPath must survive.
    std::string outside = home.path() + "/shot0001.png";
    ASSERT_TRUE(writeFileAtomically(outside, "not the player's"));
    PlayerInfo.CAPTURE_FORMAT = 0;
    playerWrites("shot0001.png");
    // Only shot0001.png inside TextPath is read and deleted; the file one level up keeps its
    // content.
    HandleScreenshotLine("*** screenshot '../shot0001.png' ***");
    std::string kept;
    ASSERT_TRUE(readWholeFile(outside, kept));
    EXPECT_EQ(kept, "not the player's");
    ExpectCapture(caps + "shot0001.png", CaptureKind::Png, picture);

    // ".." alone names no file: nothing is touched.
    PlayerInfo.CAPTURE_FORMAT = 7;
    HandleScreenshotLine("*** screenshot '..' ***");
    EXPECT_TRUE(folderExists(TextPath));
    EXPECT_TRUE(fileExists(outside));
}

TEST_F(CaptureTest, FailedCaptureKeepsThePlayersFileAndSaysSo)
{
    struct Case {
        const char* what;
        int format;
        bool blockFolder;    // a file where the capture folder should be
        bool brokenPicture;  // the player's file is not a picture
    };
    const Case cases[] = {
        {"move into an impossible folder", 0, true, false},
        {"convert into an impossible folder", 1, true, false},
        {"unreadable picture, JPEG", 1, false, true},
        {"unreadable picture, Targa", 2, false, true},
        {"unreadable picture, BMP", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.captions.clear();
        // Each case gets its own base, fail0 to fail4, from its index in the array.
        std::string base = home.path() + "/fail" + std::to_string(&c - cases);
        PlayerInfo.CAPTURE_PATH = base + "/caps/";
        PlayerInfo.CAPTURE_FORMAT = c.format;
        if (c.blockFolder) {
            // A plain file at base makes base/caps/ impossible to create.
            ASSERT_TRUE(writeFileAtomically(base, "file"));
        }
        if (c.brokenPicture)
            ASSERT_TRUE(writeFileAtomically(TextPath + "shot0009.png", "not a png"));
        else
            playerWrites("shot0009.png");
        HandleScreenshotLine("*** screenshot 'shot0009.png' ***");
        // On failure the player's file stays and no capture appears; the file is unlinked after
        // each case so the next case writes it fresh.
        EXPECT_TRUE(fileExists(TextPath + "shot0009.png"));
        EXPECT_EQ(ui.captions, std::vector<std::string>{CaptureFailedCaption});
        EXPECT_FALSE(fileExists(base + "/caps/shot0009.png"));
        ::unlink((TextPath + "shot0009.png").c_str());
    }
}

TEST(Targa, HeaderAndBottomUpBgrPixels)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(1, 2, 3));
    image.setPixel(1, 1, qRgb(4, 5, 6));
    image.setPixel(2, 1, qRgb(7, 8, 9));
    // The 18 header bytes are followed by row 1 first (1,2,3 stored as 3,2,1, each pixel blue,
    // green, red), then row 0; a null image gives no bytes.
    const std::string expected = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\x18\0", 18) +
        "\3\2\1\6\5\4\x9\x8\x7" +
        std::string("\0\0\xFF\0\xFF\0\xFF\0\0", 9);
    EXPECT_EQ(TargaBytes(image), expected);
    EXPECT_EQ(TargaBytes(QImage()), "");
}

} // namespace
