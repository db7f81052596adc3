// The playback information window on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "Engine.h"
#include "FocusButton.h"
#include "PlayInfo.h"
#include "Records.h"
#include "SkinImage.h"
#include "SkinPaths.h"
#include "TempHome.h"

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000)
{
    // Events are handled for up to 10 ms per pass, so the form's timers can fire while the test
    // waits. False means the condition never held within timeoutMs.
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
    // TOVAN_SKIN_DIR is a string literal joined at compile time. SkinPath ends in a slash so that
    // BG/ and BT/ can be appended to it.
    SkinPath = TOVAN_SKIN_DIR "/";
    SkinBGPath = SkinPath + "BG/";
    SkinBTPath = SkinPath + "BT/";
}

void fillPlayingRecords()
{
    // The records are program-wide, so they are reset before filling to keep values from an
    // earlier test out of the window.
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

// These are the thirteen labels that hold values, so each test can check them together.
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
    // PlayerState is program-wide, and putting it back to psClosed keeps one test's state out of
    // the next.
    void TearDown() override { PlayerState = psClosed; }
    TempHome home;
};

}  // namespace

TEST_F(PlayInfoWindowTest, EveryStateButPlayingAndPausedShowsEmptyLabels)
{
    // A new form is made for each state, and each is checked right after it is shown, with that
    // state set.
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
    // Paused counts as playing here: the labels fill and the position timer runs in both states.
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
    // The test waits for the label instead of reading it at once. Each 500 ms wait leaves room for
    // several 100 ms ticks after the position changes.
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
    // Clicking close must both stop the timer and hide the form, so no later tick updates labels
    // on a hidden window.
    form.FocusButtonClose->click();
    EXPECT_FALSE(form.TimerLength->isActive());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PlayInfoWindowTest, LayoutAndSkinPictures)
{
    // The form is never shown, so these sizes and places, including the 297 width of every value
    // label, already hold before it is first displayed.
    TfrmPlayInfo form;
    EXPECT_EQ(form.size(), QSize(430, 474));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xF7, 0xF7, 0xF7));
    EXPECT_EQ(form.GroupBoxVideo->geometry(), QRect(10, 39, 410, 175));
    EXPECT_EQ(form.GroupBoxAudio->geometry(), QRect(10, 227, 410, 200));
    EXPECT_EQ(form.FocusButtonClose->pos(), QPoint(306, 447));
    // Both pictures come from the default skin. QPixmap has no equality operator, so the pressed
    // and hover pictures are compared as QImages.
    EXPECT_FALSE(form.FocusButtonClose->Normal().isNull());
    EXPECT_FALSE(form.FocusButtonClose->Hover().isNull());
    // No "_click" picture in this row: pressed shows the hover picture.
    EXPECT_EQ(form.FocusButtonClose->Pressed().toImage(), form.FocusButtonClose->Hover().toImage());
    for (QLabel* label : valueLabels(form))
        EXPECT_EQ(label->width(), 297);
}
