/*
 * Builds the player's text commands and writes them to the current launch's input pipe.
 * SendCommand is the only writer; the other functions compose seeks, track choices and property
 * commands, and end an action with KeepPause, since the player resumes on any command. Track
 * choices are stored in TracksInfo before they are sent, so ApplyTrackChoice can repeat them for a
 * relaunched player once they are checked against the tracks the file reports. SeekRelative
 * records SeekMessageKind, and SeekMessage later formats the on-screen text for that kind.
 */
#include "CommandChannel.h"

#include "Engine.h"
#include "EngineThreads.h"
#include "OutputParser.h"
#include "Records.h"
#include "TextUtil.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {
// A player that stops reading its input must not freeze the program.
constexpr int CommandWriteTimeoutMs = 1000;

// The seeks that show a message, by SeekMessageKind: the seek bar's, then the
// relative seeks by their offsets.
struct SeekKind {
    // Entry 0 (the seek bar) is never matched by offset; SeekRelative starts searching at entry 1.
    int offset;
    // Two %S placeholders, filled by FormatMessage with the time and then the percentage.
    const char* message;
};
const SeekKind seekKinds[] = {
    {0, "[ 탐색 / 키프레임 / %S (%S%%) ]"},
    {-10, "[ 10초 뒤로 / 키프레임 / %S (%S%%) ]"},
    {10, "[ 10초 앞으로 / 키프레임 / %S (%S%%) ]"},
    {-60, "[ 60초 뒤로 / 키프레임 / %S (%S%%) ]"},
    {60, "[ 60초 앞으로 / 키프레임 / %S (%S%%) ]"},
    {-300, "[ 300초 뒤로 / 키프레임 / %S (%S%%) ]"},
    {300, "[ 300초 앞으로 / 키프레임 / %S (%S%%) ]"},
};
}

void SendCommand(const std::string& text)
{
    if (!PlayerRunning())
        return;
    // The line feed ends the command for the player.
    const std::string line = text + "\n";
    const int fd = PlayerLaunch->Input.get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CommandWriteTimeoutMs);
    size_t written = 0;
    // Loops over partial writes. The input is non-blocking, so EAGAIN or a zero write waits in
    // poll for the time left, and all waits together stay within CommandWriteTimeoutMs before the
    // rest of the line is given up.
    while (written < line.size()) {
        ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;   // the player has gone; its exit is handled by the wait thread
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

void TogglePause()
{
    if (PlayerStarted)
        SendCommand("pause");
    // The engine state flips even when no player has started, and any state other than psPlaying
    // becomes psPlaying.
    PlayerState = PlayerState == psPlaying ? psPaused : psPlaying;
}

void KeepPause()
{
    if (PlayerState == psPaused)
        SendCommand("pause");
}

void SendKeepingPause(std::initializer_list<std::string> commands)
{
    for (const auto& c : commands)
        SendCommand(c);
    KeepPause();
}

void SeekRelative(int seconds)
{
    // Only offsets in the table seek: 10 sets kind 2, while 30 sends nothing at all.
    for (uint8_t kind = 1; kind < std::size(seekKinds); ++kind) {
        if (seekKinds[kind].offset != seconds)
            continue;
        SendCommand("seek " + CommandNumber(seconds));
        SeekMessageKind = kind;
        // The answer to time_pos brings the position that SeekMessage shows, under the kind
        // recorded just before.
        SendCommand("get_property time_pos");
        KeepPause();
        return;
    }
}

// Kind 1 at position 3725 with length 7450 gives "01:02:05" and a share of 50.
std::string SeekMessage(unsigned kind, int position, int length)
{
    if (kind >= std::size(seekKinds))
        return {};
    // Without a length there is no share to show.
    const std::string percent = position == 0 || length == 0
        ? std::string("0.0")
        : FormatPercent(static_cast<double>(position) / length * 100);
    return FormatMessage(seekKinds[kind].message, {FormatSeconds(position), percent});
}

void AskTrackProperty(std::string_view property)
{
    SendCommand("pausing_keep_force get_property " + std::string(property));
}

namespace {
void sendAudioChoice(int id)
{
    SendCommand("switch_audio " + CommandNumber(id));
}

// "sub_select -1" hides every subtitle; a number picks within one source.
void sendSubtitleChoice(const TSubtitleChoice& choice)
{
    if (choice.Id < 0)
        SendCommand("sub_select -1");
    else
        SendCommand(PropertyCommand(choice.External ? "sub_file" : "sub_demux", choice.Id));
}

bool knownAudio(int id)
{
    for (const auto& t : TracksInfo.Audio)
        if (t.Id == id)
            return true;
    return false;
}

// Hiding (id below 0) counts as known whenever the file has any subtitle. Otherwise both the id
// and the source must match, since embedded and external subtitles are numbered separately.
bool knownSubtitle(const TSubtitleChoice& choice)
{
    if (choice.Id < 0)
        return !TracksInfo.Subtitles.empty();
    for (const auto& t : TracksInfo.Subtitles)
        if (t.Id == choice.Id && t.External == choice.External)
            return true;
    return false;
}
} // namespace

void SwitchAudio(int id)
{
    TracksInfo.ChosenAudio = id;
    sendAudioChoice(id);
    KeepPause();
}

void SwitchSubtitle(const TSubtitleChoice& choice)
{
    TracksInfo.ChosenSubtitle = choice;
    sendSubtitleChoice(choice);
    AskTrackProperty("sub_source");
    KeepPause();
}

void SeekChapter(int id)
{
    SendKeepingPause({"seek_chapter " + CommandNumber(id) + " 1"});
}

void ApplyTrackChoice()
{
    bool sent = false;
    // A choice the file does not have (a track of another version of it) is left out.
    if (TracksInfo.ChosenAudio && knownAudio(*TracksInfo.ChosenAudio)) {
        sendAudioChoice(*TracksInfo.ChosenAudio);
        sent = true;
    }
    if (TracksInfo.ChosenSubtitle && knownSubtitle(*TracksInfo.ChosenSubtitle)) {
        sendSubtitleChoice(*TracksInfo.ChosenSubtitle);
        sent = true;
    }
    // One KeepPause covers both choices.
    if (sent)
        KeepPause();
    // The questions are asked whether or not any choice was sent.
    if (!TracksInfo.Audio.empty())
        AskTrackProperty("switch_audio");
    // Without any subtitle the player refuses the question.
    if (!TracksInfo.Subtitles.empty())
        AskTrackProperty("sub_source");
}

// 3725 gives "01:02:05". Hours are not capped: 360000 gives "100:00:00".
std::string FormatSeconds(int seconds)
{
    if (seconds <= 0)
        return "00:00:00";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return buf;
}

std::string CommandNumber(double value)
{
    return formatDouble(value);
}

std::string CommandNumber(int value)
{
    return std::to_string(value);
}

// ("time_pos", 90) gives "set_property time_pos 90".
std::string PropertyCommand(std::string_view property, double value)
{
    return "set_property " + std::string(property) + " " + CommandNumber(value);
}

std::string PropertyCommand(std::string_view property, int value)
{
    return "set_property " + std::string(property) + " " + CommandNumber(value);
}
