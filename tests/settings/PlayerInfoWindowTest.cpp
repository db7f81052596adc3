#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <functional>

#include "Engine.h"
#include "FocusButton.h"
#include "PlayInfo.h"
#include "PlayerInfoWindow.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SkinImage.h"
#include "SkinPaths.h"
#include "SystemInfo.h"
#include "TempHome.h"

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void useDefaultSkin()
{
    SkinPath = TOVAN_SKIN_DIR "/";
    SkinBGPath = SkinPath + "BG/";
    SkinBTPath = SkinPath + "BT/";
}

void fillPlayingRecords()
{
    ResetMediaInfo();
    VideoInfo.Decoder = "ffmpeg2";
    VideoInfo.Codec = "ffh264";
    VideoInfo.Width = 720;
    VideoInfo.Height = 480;
    VideoInfo.Aspect = 1.5;
    VideoInfo.Fps = 29.97;
    AudioInfo.Decoder = "ffmpeg";
    AudioInfo.Codec = "ffaac";
    AudioInfo.Rate = 48000;
    AudioInfo.Channels = 2;
    AudioInfo.Bitrate = 128000;
    PosInfo.PositionText = "00:00:10";
    PosInfo.LengthText = "00:42:00";
}

std::vector<QLabel*> valueLabels(const TfrmPlayInfo& form)
{
    return {form.LabelVideoDecoder,    form.LabelVideoCodec,    form.LabelVideoSize,
            form.LabelVideoAspect,     form.LabelVideoFramerate, form.LabelLength,
            form.LabelAudioDecoder,    form.LabelAudioCodec,    form.LabelAudioSamplerate,
            form.LabelAudioChannels,   form.LabelAudioBirate,   form.LabelAudioTrack,
            form.LabelSubtitleTrack};
}

class PlayInfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useDefaultSkin();
        fillPlayingRecords();
    }
    void TearDown() override { PlayerState = psClosed; }
    TempHome home;
};

}  // namespace

TEST_F(PlayInfoWindowTest, EveryStateButPlayingAndPausedShowsEmptyLabels)
{
    for (TPlayerState state : {psClosed, psIdle, psOpening, psStopped, psFailed}) {
        PlayerState = state;
        TfrmPlayInfo form;
        form.show();
        for (QLabel* label : valueLabels(form))
            EXPECT_TRUE(label->text().isEmpty()) << int(state) << " " << label->text().toStdString();
        EXPECT_FALSE(form.TimerLength->isActive()) << int(state);
    }
}

TEST_F(PlayInfoWindowTest, PlayingOrPausedShowsTheRecords)
{
    for (TPlayerState state : {psPlaying, psPaused}) {
        PlayerState = state;
        TfrmPlayInfo form;
        form.show();
        EXPECT_EQ(form.LabelVideoDecoder->text(), "ffmpeg2");
        EXPECT_EQ(form.LabelVideoCodec->text(), "ffh264");
        EXPECT_EQ(form.LabelVideoSize->text(), "720 x 480");
        EXPECT_EQ(form.LabelVideoAspect->text(), "1.5");
        EXPECT_EQ(form.LabelVideoFramerate->text(), QStringLiteral("29.97 프레임/초"));
        EXPECT_EQ(form.LabelAudioDecoder->text(), "ffmpeg");
        EXPECT_EQ(form.LabelAudioCodec->text(), "ffaac");
        EXPECT_EQ(form.LabelAudioSamplerate->text(), QStringLiteral("48000 샘플/초"));
        EXPECT_EQ(form.LabelAudioChannels->text(), QStringLiteral("2 채널"));
        EXPECT_EQ(form.LabelAudioBirate->text(), QStringLiteral("128 KBit/초"));
        EXPECT_TRUE(form.TimerLength->isActive());
    }
}

TEST_F(PlayInfoWindowTest, PositionLineFollowsPlaybackEvery100ms)
{
    PlayerState = psPlaying;
    TfrmPlayInfo form;
    form.show();
    EXPECT_EQ(form.TimerLength->interval(), 100);
    ASSERT_TRUE(waitUntil([&] { return form.LabelLength->text() == "00:00:10 / 00:42:00"; }));

    // The parser moves the position with each status line; the window follows
    // without being shown again.
    PosInfo.PositionText = "00:00:11";
    ASSERT_TRUE(waitUntil([&] { return form.LabelLength->text() == "00:00:11 / 00:42:00"; }, 500));
    PosInfo.PositionText = "00:00:12";
    ASSERT_TRUE(waitUntil([&] { return form.LabelLength->text() == "00:00:12 / 00:42:00"; }, 500));
}

TEST_F(PlayInfoWindowTest, CloseButtonStopsTheTimerAndCloses)
{
    PlayerState = psPlaying;
    TfrmPlayInfo form;
    form.show();
    ASSERT_TRUE(form.TimerLength->isActive());
    form.FocusButtonClose->click();
    EXPECT_FALSE(form.TimerLength->isActive());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PlayInfoWindowTest, LayoutAndSkinPictures)
{
    TfrmPlayInfo form;
    EXPECT_EQ(form.size(), QSize(430, 474));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xF7, 0xF7, 0xF7));
    EXPECT_EQ(form.GroupBoxVideo->geometry(), QRect(10, 39, 410, 175));
    EXPECT_EQ(form.GroupBoxAudio->geometry(), QRect(10, 227, 410, 200));
    EXPECT_EQ(form.FocusButtonClose->pos(), QPoint(306, 447));
    EXPECT_FALSE(form.FocusButtonClose->Normal().isNull());
    EXPECT_FALSE(form.FocusButtonClose->Hover().isNull());
    // No "_click" picture in this row: pressed shows the hover picture.
    EXPECT_EQ(form.FocusButtonClose->Pressed().toImage(), form.FocusButtonClose->Hover().toImage());
    for (QLabel* label : valueLabels(form))
        EXPECT_EQ(label->width(), 297);
}

namespace {

class PlayerInfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useDefaultSkin();
        AppPath = home.path() + "/app/";
        TextPath = home.path() + "/user/";
        ASSERT_TRUE(makeFolders(TextPath));
    }
    void writeText(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(makeFolders(TextPath + "Text"));
        std::ofstream(TextPath + "Text/" + name, std::ios::binary) << content;
    }
    TempHome home;
};

// Receives the addresses QDesktopServices would hand to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST_F(PlayerInfoWindowTest, WithoutTextFolderTheBoxesAreEmptyButTheCaptionsStay)
{
    TfrmPlayerInfo form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("토반 플레이어 정보"));
    EXPECT_EQ(form.size(), QSize(387, 277));
    QTabWidget* tabs = form.JvgPageProgramInfo;
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("토반 플레이어"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("프로그램 정보"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("변경사항"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("단축키 목록"));
    EXPECT_EQ(tabs->currentWidget(), form.TabSheetLogo);
    EXPECT_EQ(form.LabelQuestion->text(), QStringLiteral("프로그램 관련 문의"));
    EXPECT_TRUE(form.LabelMail->text().contains(QLatin1String(ContactMailAddress)));
    EXPECT_FALSE(form.ImageLogo->Picture().isNull());
    EXPECT_TRUE(form.MemoProgramInfo->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoHistory->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoShortcut->toPlainText().isEmpty());
}

TEST_F(PlayerInfoWindowTest, BoxesShowTheTextFilesWithTheBrandLineRewritten)
{
    writeText("Program.txt", "설명 첫 줄\n설명 둘째 줄\n");
    writeText("History.txt",
              "   - 루모 플레이어 (0.8)\n2008.11.03\n   - 루모 플레이어 (0.9.7)\n");
    writeText("Shortcut.txt", "Space\t재생/일시정지\r\nF4\t정지\r\n");

    TfrmPlayerInfo form;
    EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("설명 첫 줄\n설명 둘째 줄"));
    EXPECT_EQ(form.MemoHistory->toPlainText(),
              QStringLiteral("   - 루모 플레이어 (0.8)\n2008.11.03\n   - 토반 플레이어 1.0"));
    EXPECT_EQ(form.MemoShortcut->toPlainText(), QStringLiteral("Space\t재생/일시정지\nF4\t정지"));
    for (QPlainTextEdit* memo : {form.MemoProgramInfo, form.MemoHistory, form.MemoShortcut})
        EXPECT_TRUE(memo->isReadOnly());
}

TEST_F(PlayerInfoWindowTest, EveryOpeningReadsTheFilesAgain)
{
    writeText("Program.txt", "처음\n");
    {
        TfrmPlayerInfo form;
        EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("처음"));
    }
    writeText("Program.txt", "바뀐 설명\n");
    TfrmPlayerInfo form;
    EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("바뀐 설명"));
}

TEST_F(PlayerInfoWindowTest, MailLinkOpensANewMailToTheContact)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    TfrmPlayerInfo form;
    emit form.LabelMail->linkActivated(QStringLiteral("mailto:%1").arg(ContactMailAddress));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("mailto:support@tovanplayer.co.kr")));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "WindowsTest.moc"
