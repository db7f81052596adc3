/*
 * Turns the media player's text output into engine state. ProcessLines cuts incoming chunks into
 * lines, and HandlePlayerLine sends each line to one rule, chosen by its prefix or by a phrase
 * inside it. The rules update the file, track, picture and position records and drive the UI.
 * Identification and answer lines are looked up in tables of keys, while status lines are read at
 * fixed character positions. A playback start resets the colour-question flag and may reopen a
 * non-seekable file once, restoring the length and bitrates first seen. HasVideo, cleared by the
 * audio-only rule, decides which status format is read.
 */
#include "OutputParser.h"
#include "TextUtil.h"

#include "CommandChannel.h"
#include "Capture.h"
#include "EngineUi.h"
#include "Engine.h"
#include "EngineThreads.h"
#include "MediaInfoDll.h"
#include "PictureValues.h"
#include "Records.h"
#include "ResumeStore.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

// Lines are cut in one pass, and the handled prefix is erased once at the end. The i < consumed
// test skips the LF already taken as part of a pair. Example: "a\r\nb\n\nc" hands "a" (consumed
// 3), skips index 2, hands "b" (consumed 6), skips index 5 and leaves "c" for the next chunk.
void ProcessLines(std::string& data, const std::function<void(std::string_view)>& handle)
{
    const size_t n = data.size();
    size_t consumed = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = data[i];
        if ((c != '\r' && c != '\n') || i < consumed)
            continue;
        handle(std::string_view(data).substr(consumed, i - consumed));
        consumed = i + 1;
        if (i + 1 < n && data[i + 1] == '\n')
            consumed = i + 2;
    }
    data.erase(0, consumed);
    // The tail is dropped only after every complete line has been handled, so an overlong
    // unterminated rest never costs the lines before it.
    if (data.size() > MaxPendingOutput)
        data.clear();
}

void ProcessLines(std::string& data)
{
    ProcessLines(data, [](std::string_view line) { HandlePlayerLine(line); });
}

// Accumulation stops once the value passes INT_MAX, so the int64 cannot overflow on long digit
// runs, and the result is clamped. Examples: "  -42" gives -42, "-42s" gives 42 because the sign
// counts only when the digits end the text, and "99999999999" gives INT_MAX.
int IntegerOfText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    if (digits == 0)
        return 0;
    if (value > INT_MAX)
        value = INT_MAX;
    return negative && i == text.size() ? static_cast<int>(-value) : static_cast<int>(value);
}

std::optional<double> NumberOfText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars takes no leading '+', so one is dropped here. A '+' alone leaves empty text and
    // gives no number, and a second sign still fails.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    // The fixed format rejects exponents such as "1e3". The whole trimmed text must be consumed:
    // "12.5x" gives nothing, while " 12.5 " gives 12.5. Any infinite or NaN result is turned into
    // nothing as well.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatPercent(double value)
{
    // Rounding happens once, on tenths, and the sign is written separately so the magnitude is
    // printed from an unsigned value. Examples: 12.345 gives 123 tenths and "12.3"; -2.56 gives
    // -26 and "-2.6"; -0.04 rounds to 0 tenths and prints "0.0" without a minus.
    long long tenths = std::llround(value * 10);
    bool negative = tenths < 0;
    unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(tenths)
                                    : static_cast<unsigned long long>(tenths);
    std::string text = negative ? "-" : "";
    text += std::to_string(a / 10);
    text += '.';
    text += static_cast<char>('0' + a % 10);
    return text;
}

namespace {

bool beginsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view line, std::string_view part)
{
    return line.find(part) != std::string_view::npos;
}

// 1-based position of the first occurrence, 0 when absent.
size_t positionOf(std::string_view line, std::string_view part)
{
    size_t p = line.find(part);
    return p == std::string_view::npos ? 0 : p + 1;
}

// `count` characters from the 1-based `index`, clipped to the text.
std::string_view copyText(std::string_view text, long long index, long long count)
{
    // An index below 1 counts as 1. A non-positive count, or an index past the end, gives empty
    // text.
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<long long>(text.size()))
        return {};
    return text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// Key and value around the first "="; nothing without one.
bool splitAssignment(std::string_view line, std::string_view& key, std::string_view& value)
{
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

void showLength()
{
    PosInfo.LengthText = FormatSeconds(FileInfo.Length);
    Ui().SetLengthLabel(PosInfo.LengthText);
}

void showPositionFromStatus(int position)
{
    // Many status lines carry the same second: format it when it changes.
    if (position != PosInfo.Position || PosInfo.PositionText.empty())
        PosInfo.PositionText = FormatSeconds(position);
    PosInfo.Position = position;
    Ui().ShowPosition(position);
    Ui().SetTimeLabel(PosInfo.PositionText);
}

// --- identification -------------------------------------------------------

void setText(std::string& field, std::string_view v) { field.assign(v); }
void setInt(int& field, std::string_view v) { field = IntegerOfText(v); }
void setNumber(double& field, std::string_view v) { field = NumberOfText(v).value_or(0.0); }

// What the player was started on (the name it reports comes later, if at all).
std::string launchedSource()
{
    return PlayerLaunch ? PlayerLaunch->Source : FileInfo.FileName;
}

void endOfFile()
{
    // The player also says "EOF" when it gives up on a file it cannot play.
    if (PlayerState == psOpening) {
        ReportOpenFailure(ofUnplayable, launchedSource());
        return;
    }
    // A failure already reported, or a stop, takes no step of its own.
    if (PlayerState == psFailed || PlayerState == psStopped || PlayerState == psClosed)
        return;
    // From here on the file really ended: ResumeSourceEnded runs first. A subscriber to endings
    // then takes over entirely; without one, the playlist advances by pressing the play button, or
    // stops after the last entry.
    ResumeSourceEnded();
    if (PlaybackEnds* ends = EndsSubscriber()) {
        ends->EndOfFile();
        return;
    }
    // With three paths and PlayIndex 2, 3 >= 3 presses stop; with PlayIndex 1, the index becomes 2
    // and play is pressed.
    if (PlayIndex + 1 >= static_cast<int>(PlayListPaths.size())) {
        Ui().FocusButtonStopClick();
    } else {
        ++PlayIndex;
        Ui().FocusButtonPlayClick();
    }
}

// Pairs an exact key with the function that stores its value. The tables are searched in order,
// and the first equal key wins.
struct IdRule {
    std::string_view key;
    void (*apply)(std::string_view value);
};

// Values are stored as text, as an integer through IntegerOfText ("ID_LENGTH=25.00" stores 25), or
// as a number through NumberOfText (0 when it does not parse). ID_EXIT acts only on the value
// "EOF".
const IdRule idRules[] = {
    {"ID_FILENAME", [](std::string_view v) { setText(FileInfo.FileName, v); }},
    {"ID_DEMUXER", [](std::string_view v) { setText(FileInfo.Demuxer, v); }},
    {"ID_LENGTH", [](std::string_view v) { setInt(FileInfo.Length, v); }},
    {"ID_SEEKABLE", [](std::string_view v) { setInt(FileInfo.Seekable, v); }},
    {"ID_VIDEO_CODEC", [](std::string_view v) { setText(VideoInfo.Codec, v); }},
    {"ID_VIDEO_BITRATE", [](std::string_view v) { setInt(VideoInfo.Bitrate, v); }},
    {"ID_VIDEO_WIDTH", [](std::string_view v) { setInt(VideoInfo.Width, v); }},
    {"ID_VIDEO_HEIGHT", [](std::string_view v) { setInt(VideoInfo.Height, v); }},
    {"ID_VIDEO_FPS", [](std::string_view v) { setNumber(VideoInfo.Fps, v); }},
    {"ID_VIDEO_ASPECT", [](std::string_view v) { setNumber(VideoInfo.Aspect, v); }},
    {"ID_AUDIO_CODEC", [](std::string_view v) { setText(AudioInfo.Codec, v); }},
    {"ID_AUDIO_BITRATE", [](std::string_view v) { setInt(AudioInfo.Bitrate, v); }},
    {"ID_AUDIO_RATE", [](std::string_view v) { setInt(AudioInfo.Rate, v); }},
    {"ID_AUDIO_NCH", [](std::string_view v) { setInt(AudioInfo.Channels, v); }},
    {"ID_EXIT", [](std::string_view v) {
         if (v == "EOF")
             endOfFile();
     }},
};

// --- tracks and chapters ---------------------------------------------------

// The record of a track by its id; a relaunched player names the same tracks
// again, so a known id is updated rather than added twice.
TTrackInfo& trackOf(std::vector<TTrackInfo>& list, int id, bool external)
{
    // Matching needs both the id and the external flag, so an embedded subtitle and a file
    // subtitle may share an id. The returned reference lives in the vector and stays valid only
    // until the next track is added to the same list.
    for (auto& t : list)
        if (t.Id == id && t.External == external)
            return t;
    list.push_back({id, {}, {}, external});
    return list.back();
}

TTrackInfo& audioTrack(int id) { return trackOf(TracksInfo.Audio, id, false); }
TTrackInfo& subtitleTrack(int id) { return trackOf(TracksInfo.Subtitles, id, false); }

// The same find-or-append as trackOf. A chapter first named by its start, end or name line is
// created with zero numbers and empty text, then filled in.
TChapterInfo& chapterOf(int id)
{
    for (auto& c : TracksInfo.Chapters)
        if (c.Id == id)
            return c;
    TracksInfo.Chapters.push_back({id, 0, 0, {}});
    return TracksInfo.Chapters.back();
}

// "ID_FILE_SUB_FILENAME" names the file of the "ID_FILE_SUB_ID" before it.
void lastFileSubtitleName(std::string_view v)
{
    // Searching from the back finds the most recently listed external subtitle. A name arriving
    // before any external subtitle is dropped.
    for (auto t = TracksInfo.Subtitles.rbegin(); t != TracksInfo.Subtitles.rend(); ++t)
        if (t->External) {
            t->Name.assign(v);
            return;
        }
}

// Only ID_AUDIO_TRACK and ID_FILE_SUB_FILENAME store a value. The id keys only make sure a record
// exists, so a track with no language or name line is still listed.
const IdRule trackRules[] = {
    {"ID_AUDIO_ID", [](std::string_view v) { audioTrack(IntegerOfText(v)); }},
    {"ID_AUDIO_TRACK", [](std::string_view v) { TracksInfo.AudioId = IntegerOfText(v); }},
    {"ID_SUBTITLE_ID", [](std::string_view v) { subtitleTrack(IntegerOfText(v)); }},
    {"ID_FILE_SUB_ID", [](std::string_view v) { trackOf(TracksInfo.Subtitles, IntegerOfText(v), true); }},
    {"ID_FILE_SUB_FILENAME", lastFileSubtitleName},
    {"ID_CHAPTER_ID", [](std::string_view v) { chapterOf(IntegerOfText(v)); }},
};

// Keys with the track's number inside: prefix, number, suffix.
struct NumberedRule {
    std::string_view prefix;
    std::string_view suffix;
    void (*apply)(int n, std::string_view value);
};

const NumberedRule numberedRules[] = {
    {"ID_AID_", "_LANG", [](int n, std::string_view v) { audioTrack(n).Language.assign(v); }},
    {"ID_AID_", "_NAME", [](int n, std::string_view v) { audioTrack(n).Name.assign(v); }},
    {"ID_SID_", "_LANG", [](int n, std::string_view v) { subtitleTrack(n).Language.assign(v); }},
    {"ID_SID_", "_NAME", [](int n, std::string_view v) { subtitleTrack(n).Name.assign(v); }},
    {"ID_CHAPTER_", "_START", [](int n, std::string_view v) { chapterOf(n).Start = IntegerOfText(v); }},
    {"ID_CHAPTER_", "_END", [](int n, std::string_view v) { chapterOf(n).End = IntegerOfText(v); }},
    {"ID_CHAPTER_", "_NAME", [](int n, std::string_view v) { chapterOf(n).Name.assign(v); }},
};

bool numberedRule(std::string_view key, std::string_view value)
{
    for (const auto& rule : numberedRules) {
        // The key must be longer than prefix plus suffix, so at least one character lies between
        // them.
        if (key.size() <= rule.prefix.size() + rule.suffix.size() || !beginsWith(key, rule.prefix)
            || key.substr(key.size() - rule.suffix.size()) != rule.suffix)
            continue;
        std::string_view digits = key.substr(rule.prefix.size(), key.size() - rule.prefix.size() - rule.suffix.size());
        // At most six digits and no sign, so IntegerOfText always gets a value that fits an int.
        // "ID_AID_x_LANG" is skipped, and the next rule is tried. Example: "ID_CHAPTER_2_END=95"
        // sets chapter 2's End to 95.
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        rule.apply(IntegerOfText(digits), value);
        return true;
    }
    return false;
}

void identificationRule(std::string_view line)
{
    std::string_view key, value;
    if (!splitAssignment(line, key, value))
        return;
    // The exact-key tables are searched before the numbered rules, so an exact key always wins. A
    // key matched by none of them is ignored.
    for (std::span<const IdRule> rules : {std::span<const IdRule>(idRules), std::span<const IdRule>(trackRules)})
        for (const auto& rule : rules)
            if (rule.key == key) {
                rule.apply(value);
                return;
            }
    numberedRule(key, value);
}

// --- answers --------------------------------------------------------------

// A video output without an equalizer refuses the colour questions for as
// long as that player runs; asking again on every status line would only
// keep both processes busy. Each playback start asks afresh.
bool colourQuestionsRefused = false;

void positionMessage(int t)
{
    const std::string message = SeekMessage(SeekMessageKind, t, FileInfo.Length);
    if (!message.empty())
        Ui().ShowCommandCaption(message);
}

// Which subtitle shows: the source first, then the number within it.
struct TrackAnswer {
    std::string_view key;
    void (*apply)(int n);
};

const TrackAnswer trackAnswers[] = {
    {"ANS_switch_audio", [](int n) { TracksInfo.AudioId = n; }},
    {"ANS_sub_source", [](int n) {
         if (n < 0)
             TracksInfo.Subtitle = {};
         else if (n == 0)
             AskTrackProperty("sub_file");
         else if (n == 2)
             AskTrackProperty("sub_demux");
     }},
    {"ANS_sub_file", [](int n) {
         if (n >= 0)
             TracksInfo.Subtitle = {true, n};
     }},
    {"ANS_sub_demux", [](int n) {
         if (n >= 0)
             TracksInfo.Subtitle = {false, n};
     }},
};

void answerRule(std::string_view line)
{
    std::string_view key, value;
    if (!splitAssignment(line, key, value))
        return;
    if (key == "ANS_ERROR") {
        // Any unavailable property sets the flag, not only a colour one; other errors are ignored.
        if (value == "PROPERTY_UNAVAILABLE")
            colourQuestionsRefused = true;
        return;
    }
    // The value is read once as an integer, so "ANS_time_pos=61.8" gives 61 for the seek message.
    int n = IntegerOfText(value);
    if (key == "ANS_time_pos") {
        positionMessage(n);
        return;
    }
    for (const auto& rule : trackAnswers)
        if (rule.key == key) {
            rule.apply(n);
            return;
        }
    for (const TPictureProperty& p : PictureProperties()) {
        // Only lines starting with "ANS_" reach here, so substr(4) leaves the property name, e.g.
        // "brightness" from "ANS_brightness".
        if (key.substr(4) != p.Name)
            continue;
        PlayerInfo.*p.Value = n;
        // The first answer for a property also becomes its default and marks it learned. Later
        // answers change only the current value, and videoStatusRule stops asking once a property
        // is learned.
        if (!(PlayerInfo.*p.Learned)) {
            PlayerInfo.*p.Default = n;
            PlayerInfo.*p.Learned = true;
        }
        return;
    }
}

// --- start of playback ----------------------------------------------------

void readH264Bitrate()
{
    // MediaInfo is consulted only for an "ffh264" video whose bitrate the player reported as 0,
    // and only when the library loads.
    if (VideoInfo.Codec != "ffh264" || VideoInfo.Bitrate != 0 || !LoadMediaInfo())
        return;
    void* handle = MediaInfoA_New();
    MediaInfoA_Open(handle, FileInfo.FileName.c_str());
    const char* text = MediaInfoA_Get(handle, MediaInfo_Stream_Video, 0, "BitRate_Nominal",
                                      MediaInfo_Info_Text, MediaInfo_Info_Name);
    std::string_view value = text ? text : "";
    int bitrate = 0;
    // The nominal bitrate counts only when the whole text reads as an int; empty text or trailing
    // characters leave 0. The handle is closed and deleted either way.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), bitrate);
    VideoInfo.Bitrate = !value.empty() && ec == std::errc() && end == value.data() + value.size() ? bitrate : 0;
    MediaInfoA_Close(handle);
    MediaInfoA_Delete(handle);
}

void playbackStartRule()
{
    // Reset here so each new playback asks for the colour properties again.
    colourQuestionsRefused = false;
    readH264Bitrate();
    if (SourceKind == skFile) {
        ResumeAtPlaybackStart();
        // A reopened file that is still not seekable plays as it is; reopening
        // it again would never end.
        if (FileInfo.Seekable == 0 && !RestartInfo.Active) {
            // The first open's length and bitrates are saved before RestartPlayer, because the
            // reopened player reports its own; they are put back on its playback start below.
            RestartInfo.Active = true;
            RestartInfo.Length = FileInfo.Length;
            RestartInfo.LengthText = FormatSeconds(FileInfo.Length);
            RestartInfo.AudioBitrate = AudioInfo.Bitrate;
            RestartInfo.VideoBitrate = VideoInfo.Bitrate;
            // Example: Length 100 with bitrates 128000 and 872000 gives 100 × 1000000 / 1000 / 8 =
            // 12500, the size later compared with FileSizeKB.
            RestartInfo.ExpectedSize = std::llrint(
                static_cast<double>(FileInfo.Length) * (static_cast<double>(AudioInfo.Bitrate) + VideoInfo.Bitrate) / 1000 / 8);
            ShowLoadingAnimation(true);
            RestartPlayer();
        } else {
            ShowLoadingAnimation(false);
            if (RestartInfo.Active) {
                if (FileInfo.Demuxer == "mkv" && RestartInfo.ExpectedSize > 0) {
                    // The playable share is a whole percent, used only for the mkv demuxer with a
                    // positive expected size. A 6250 KB file against 12500 expected gives 50, so a
                    // 100-second length yields a PlayableLength of 50.
                    double p = std::nearbyint(static_cast<double>(FileSizeKB(FileInfo.FileName)) / RestartInfo.ExpectedSize * 100);
                    RestartInfo.PlayableLength = static_cast<int>(std::nearbyint(p * RestartInfo.Length / 100));
                } else {
                    // Without an expected size the reported length is all there is.
                    RestartInfo.PlayableLength = FileInfo.Length;
                }
                // Replaces what the reopened player reported with the values saved from the first
                // open.
                FileInfo.Length = RestartInfo.Length;
                PosInfo.LengthText = RestartInfo.LengthText;
                AudioInfo.Bitrate = RestartInfo.AudioBitrate;
                VideoInfo.Bitrate = RestartInfo.VideoBitrate;
            }
        }
    }
    // Runs on every playback start, whatever the source kind.
    Ui().SetFileLineTimer(true);
    if (SoundDeviceMissing && HasVideo)
        Ui().ShowCommandCaption(NoSoundDeviceCaption);
    if (!PlayerInfo.GENERALSUBSHOW)
        SendCommand("set_property sub_visibility 0");
    ApplyTrackChoice();
}

// --- video and audio ------------------------------------------------------

// The picture or the sound has started. A player restarted while paused is
// paused again now, as the pause button would.
void enterPlaying()
{
    PlayerState = psPlaying;
    if (RestartInfo.PauseWhenStarted) {
        // Cleared before the click, so a restart pauses only once.
        RestartInfo.PauseWhenStarted = false;
        Ui().FocusButtonPauseClick();
    }
}

void audioOnlyRule()
{
    // With HasVideo false, HandlePlayerLine reads "A:" status lines through audioStatusRule
    // instead of the video status rules.
    HasVideo = false;
    // Sound alone with no device to play it on: nothing would be seen or heard.
    if (SoundDeviceMissing) {
        ReportOpenFailure(ofNoSoundDevice, launchedSource());
        return;
    }
    showLength();
    enterPlaying();
    ShowAudioAnimation(true);
    if (PlayerInfo.PLAYWINDOWSIZE)
        Ui().ResizeToVideo(PlayerInfo.PLAYWINDOWSIZEINDEX);
}

// "Selected audio codec: [ffaac] afm: ..." comes before the sound device is
// opened; "ID_AUDIO_CODEC" only after, so without a sound device it never
// comes. The bracketed name is the same codec name.
void selectedAudioCodecRule(std::string_view line)
{
    // Without a '[', the search for ']' starts at npos and also finds nothing, so both cases
    // return. "Selected audio codec: [ffaac] afm: ..." stores "ffaac".
    const size_t open = line.find('[');
    const size_t close = line.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return;
    AudioInfo.Codec.assign(line.substr(open + 1, close - open - 1));
}

void videoOutputRule(std::string_view line)
{
    // Trace: "VO: [xv] 640x480 => 800x600 Planar YV12" keeps " 640x480 " (after the bracket,
    // before the arrow) and splits at its first 'x' into width 640 and height 480. The size before
    // "=>" is the one kept.
    size_t bracket = line.find(']');
    if (bracket != std::string_view::npos)
        line.remove_prefix(bracket + 1);
    size_t arrow = line.find("=>");
    if (arrow != std::string_view::npos)
        line = line.substr(0, arrow);
    size_t x = line.find('x');
    if (x == std::string_view::npos)
        return;
    VideoInfo.Width = IntegerOfText(line.substr(0, x));
    VideoInfo.Height = IntegerOfText(line.substr(x + 1));
    Ui().VideoShapeKnown();
    showLength();
    enterPlaying();
    if (!FullScreen && PlayerInfo.PLAYWINDOWSIZE)
        Ui().ResizeToVideo(PlayerInfo.PLAYWINDOWSIZEINDEX);
}

void videoStatusRule(std::string_view line)
{
    // Each status line asks again for every unlearned colour property until it is answered or
    // refused.
    if (!colourQuestionsRefused)
        for (const TPictureProperty& p : PictureProperties())
            if (!(PlayerInfo.*p.Learned))
                SendCommand(std::string("get_property ") + p.Name);
    // Positions are 1-based. "A:   1.2 V:   1.3 A-V: 0.0" gives a 1, v 10 and d 19, so the copy
    // starts at 12 for 6 characters ("   1.3"). That reads as 1.3 and is shown as second 1.
    long long a = static_cast<long long>(positionOf(line, "A:"));
    long long v = static_cast<long long>(positionOf(line, "V:"));
    long long d = static_cast<long long>(positionOf(line, "A-V:"));
    std::optional<double> time = NumberOfText(copyText(line, v + 2, d - v - a - 2));
    // A time that does not read as a number leaves the position as it was.
    if (!time || std::fabs(*time) > INT_MAX)
        return;
    // The magnitude check above keeps this cast to int defined.
    showPositionFromStatus(static_cast<int>(std::nearbyint(*time)));
}

// A video without sound (no audio stream, or no sound device) prints status
// lines with "V:" alone; without this the position would never move.
void videoOnlyStatusRule(std::string_view line)
{
    // The caller only passes lines starting with "V:". Only the first blank-separated token is
    // read: "V:  12.5   300/300" gives "12.5", which nearbyint in the default rounding mode turns
    // into 12.
    std::string_view rest = line.substr(2);
    size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return;
    size_t end = rest.find(' ', begin);
    std::optional<double> time = NumberOfText(rest.substr(begin, end == std::string_view::npos ? rest.size() - begin : end - begin));
    if (!time || std::fabs(*time) > INT_MAX)
        return;
    showPositionFromStatus(static_cast<int>(std::nearbyint(*time)));
}

void audioStatusRule(std::string_view line)
{
    // "A:  45.6 (45.5) of 120.0" has '(' at 10, so characters 3 to 8 ("  45.6") are read and
    // truncated to 45. A '(' within the first four characters gives empty text and position 0.
    long long p = static_cast<long long>(positionOf(line, "("));
    if (p == 0)
        return;
    showPositionFromStatus(IntegerOfText(copyText(line, 3, p - 4)));
}

} // namespace

// Tests run in order and the first match wins, so a line holding several phrases goes to the
// earliest. The status rules also depend on HasVideo, so an "A-V:" line counts as video status
// only while HasVideo holds.
void HandlePlayerLine(std::string_view line)
{
    if (beginsWith(line, "ID_"))
        identificationRule(line);
    else if (beginsWith(line, "ANS_"))
        answerRule(line);
    else if (beginsWith(line, "*** screenshot"))
        HandleScreenshotLine(std::string(line));
    else if (contains(line, "Starting playback..."))
        playbackStartRule();
    else if (contains(line, "Opening video decoder:"))
        VideoInfo.Decoder.assign(line.substr(22));
    else if (contains(line, "Opening audio decoder:"))
        AudioInfo.Decoder.assign(line.substr(22));
    else if (beginsWith(line, "Selected audio codec:"))
        selectedAudioCodecRule(line);
    else if (contains(line, "Could not open/initialize audio device"))
        SoundDeviceMissing = true;
    else if (contains(line, "Video: no video"))
        audioOnlyRule();
    else if (contains(line, "VO:"))
        videoOutputRule(line);
    else if (HasVideo && contains(line, "A-V:"))
        videoStatusRule(line);
    else if (HasVideo && beginsWith(line, "V:"))
        videoOnlyStatusRule(line);
    else if (!HasVideo && contains(line, "A:"))
        audioStatusRule(line);
}
