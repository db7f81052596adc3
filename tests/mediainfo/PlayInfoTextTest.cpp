/*
 * Tests PlayInfoTexts, which turns video, audio, position and track records into one display
 * string per TPlayInfoField. Numbers carry the window's unit suffixes, and bit rates show as whole
 * kilobits. Empty records still give zero values rather than blanks. Track texts are built from
 * the track lists and the current choice.
 */
#include <gtest/gtest.h>

#include "PlayInfoText.h"

namespace {

// Decoder and codec are fixed, so each case varies only the numbers.
TVideoInfo videoOf(int width, int height, double aspect, double fps)
{
    TVideoInfo v;
    v.Decoder = "ffmpeg2";
    v.Codec = "ffh264";
    v.Width = width;
    v.Height = height;
    v.Aspect = aspect;
    v.Fps = fps;
    return v;
}

TAudioInfo audioOf(int rate, int channels, int bitrate)
{
    TAudioInfo a;
    a.Decoder = "mp3lib";
    a.Codec = "mpg123";
    a.Rate = rate;
    a.Channels = channels;
    a.Bitrate = bitrate;
    return a;
}

}  // namespace

TEST(PlayInfoText, ValuesAsTheWindowShowsThem)
{
    TPosInfo pos;
    pos.PositionText = "00:01:05";
    pos.LengthText = "01:32:10";
    // The tracks are left empty, since this test looks only at the media and position texts.
    const TPlayInfoTexts t =
        PlayInfoTexts(videoOf(720, 480, 1.7778, 23.976), audioOf(48000, 2, 128000), pos, {});
    EXPECT_EQ(t[piVideoDecoder], "ffmpeg2");
    EXPECT_EQ(t[piVideoCodec], "ffh264");
    EXPECT_EQ(t[piVideoSize], "720 x 480");
    EXPECT_EQ(t[piVideoAspect], "1.7778");
    EXPECT_EQ(t[piVideoFramerate], "23.976 프레임/초");
    EXPECT_EQ(t[piLength], "00:01:05 / 01:32:10");
    EXPECT_EQ(t[piAudioDecoder], "mp3lib");
    EXPECT_EQ(t[piAudioCodec], "mpg123");
    EXPECT_EQ(t[piAudioSamplerate], "48000 샘플/초");
    EXPECT_EQ(t[piAudioChannels], "2 채널");
    EXPECT_EQ(t[piAudioBitrate], "128 KBit/초");
}

TEST(PlayInfoText, NumbersAtTheirEdges)
{
    struct Case {
        TPlayInfoField field;
        TVideoInfo video;
        TAudioInfo audio;
        std::string expected;
    };
    // The bit rate is divided by 1000 and cut, so 127999 gives 127 and 999 gives 0. An aspect of
    // 4/3 prints with 15 significant digits, and whole numbers print with no decimal point.
    const std::vector<Case> cases = {
        {piAudioBitrate, {}, audioOf(44100, 2, 128000), "128 KBit/초"},
        {piAudioBitrate, {}, audioOf(44100, 2, 127999), "127 KBit/초"},
        {piAudioBitrate, {}, audioOf(44100, 2, 999), "0 KBit/초"},
        {piVideoAspect, videoOf(640, 480, 4.0 / 3.0, 25), {}, "1.33333333333333"},
        {piVideoAspect, videoOf(640, 480, 2, 25), {}, "2"},
        {piVideoFramerate, videoOf(640, 480, 0, 29.97), {}, "29.97 프레임/초"},
        {piVideoFramerate, videoOf(640, 480, 0, 25), {}, "25 프레임/초"},
        {piAudioChannels, {}, audioOf(22050, 6, 0), "6 채널"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayInfoTexts(c.video, c.audio, {}, {})[c.field], c.expected)
            << "field " << c.field;
    }
}

TEST(PlayInfoText, AudioOnlyShowsEmptyVideoTextsAndZeros)
{
    TPosInfo pos;
    pos.PositionText = "00:00:03";
    pos.LengthText = "00:04:11";
    const TPlayInfoTexts t = PlayInfoTexts(TVideoInfo{}, audioOf(44100, 2, 192000), pos, {});
    EXPECT_EQ(t[piVideoDecoder], "");
    EXPECT_EQ(t[piVideoCodec], "");
    EXPECT_EQ(t[piVideoSize], "0 x 0");
    EXPECT_EQ(t[piVideoAspect], "0");
    EXPECT_EQ(t[piVideoFramerate], "0 프레임/초");
    EXPECT_EQ(t[piAudioBitrate], "192 KBit/초");
}

TEST(PlayInfoText, PlayingAudioTrackAndShownSubtitle)
{
    TTracksInfo tracks;
    tracks.Audio = {{0, "kor", "", false}, {1, "eng", "Commentary", false}};
    tracks.Subtitles = {{0, "kor", "", false}, {1, "", "", false}, {0, "", "/m/Drama 01.srt", true}};
    struct Case {
        int audioId;
        TSubtitleChoice subtitle;
        std::string audio, subtitleText;
    };
    // The number shown is the entry's place in its list plus one, not its id, followed by its
    // non-empty language and name. A subtitle choice with the flag set picks the flagged entry
    // with that id and shows its file name without the folder, so {true, 0} gives "3 / Drama
    // 01.srt". An empty choice reads 없음, while ids the lists do not hold read empty.
    const Case cases[] = {
        {0, {false, 0}, "1 / kor", "1 / kor"},
        {1, {false, 1}, "2 / eng / Commentary", "2"},
        {1, {true, 0}, "2 / eng / Commentary", "3 / Drama 01.srt"},
        {-1, {}, "", "없음"},     // no sound track playing; no subtitle shown
        {7, {true, 5}, "", ""},   // ids the lists do not hold
    };
    for (const Case& c : cases) {
        tracks.AudioId = c.audioId;
        tracks.Subtitle = c.subtitle;
        const TPlayInfoTexts t = PlayInfoTexts({}, {}, {}, tracks);
        EXPECT_EQ(t[piAudioTrack], c.audio) << c.audioId;
        EXPECT_EQ(t[piSubtitleTrack], c.subtitleText) << c.subtitle.Id;
    }
    // A file without subtitles has nothing to say about them.
    EXPECT_EQ(PlayInfoTexts({}, {}, {}, TTracksInfo{})[piSubtitleTrack], "");
}
