/*
 * Carries out the player window's commands on the shared PlayerInfo state: each one changes a
 * field, sends the matching player command and shows a caption through Ui(). Most commands change
 * the field first and then send its new value. The two toggle families work out the new value,
 * send or apply it, and store it last. Limits apply only to speed (a floor), picture values and
 * volume. Track and chapter choosers look an index up in the TracksInfo lists. The drive, address
 * and DVD helpers build text only and touch no player state.
 */
#include "CommandsLogic.h"
#include "TextUtil.h"

#include "CommandChannel.h"
#include "Engine.h"
#include "EngineUi.h"
#include "PictureValues.h"
#include "Records.h"
#include "TrackText.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>

namespace {
// Steps and limits for the speed, subtitle-scale and volume commands; speed has a floor but no
// ceiling.
constexpr double SpeedStep = 0.1;
constexpr double SpeedFloor = 0.1;
constexpr double SubScaleStep = 0.1;
constexpr int VolumeMax = 100;

void Show(const std::string& pattern, const std::string& value = {})
{
    Ui().ShowCommandCaption(FormatCommandMessage(pattern, value));
}

void SendSpeed()
{
    // The player keeps its pause state for speed changes on its own terms;
    // these commands are the exception to the re-pause rule.
    SendCommand(PropertyCommand("speed", PlayerInfo.Speed));
    Show("[ %S 배속으로 재생 ]", CommandNumber(PlayerInfo.Speed));
}

void SendSubtitleDelay()
{
    // Shows nothing; each caller shows its own caption after the send.
    SendKeepingPause({PropertyCommand("sub_delay", PlayerInfo.SubDelay)});
}

void SendAudioDelay()
{
    SendKeepingPause({PropertyCommand("audio_delay", PlayerInfo.AudioDelay)});
    // AudioDelayReset sends the property itself so that it can show its own caption instead of
    // this one.
    Show("[ 소리 싱크 조절 : %S ]", CommandNumber(PlayerInfo.AudioDelay));
}

bool IsOpticalDriveName(const std::string& name)
{
    // Accepts "sr" followed by one or more digits only: "sr" alone fails the size check and "sr1a"
    // fails the digit scan.
    if (name.size() < 3 || name.compare(0, 2, "sr") != 0)
        return false;
    return std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

std::string FormatCommandMessage(const std::string& pattern, const std::string& value)
{
    return FormatMessage(pattern, {value});
}

void StepColour(int& value, int step)
{
    value = std::clamp(value + step, -PictureLimit, PictureLimit);
}

void SpeedNormal()
{
    PlayerInfo.Speed = 1.0;
    SendSpeed();
}

void SpeedSlower()
{
    // The floor clamps the result: 0.15 minus 0.1 gives 0.05, which is raised to 0.1.
    PlayerInfo.Speed -= SpeedStep;
    if (PlayerInfo.Speed < SpeedFloor)
        PlayerInfo.Speed = SpeedFloor;
    SendSpeed();
}

void SpeedFaster()
{
    PlayerInfo.Speed += SpeedStep;
    SendSpeed();
}

void SeekToStart()
{
    SendKeepingPause({PropertyCommand("time_pos", 0)});
    Show("[ 맨 처음으로 ]");
}

void SubtitleVisibilityToggle()
{
    // The new state is computed before sending and stored only after the caption is shown.
    const bool show = !PlayerInfo.GENERALSUBSHOW;
    SendKeepingPause({PropertyCommand("sub_visibility", show ? 1 : 0)});
    Show(show ? "[ 자막 보이기 ]" : "[ 자막 감추기 ]");
    PlayerInfo.GENERALSUBSHOW = show;
}

void SubtitleSizeStep(int direction)
{
    // Scale and font size move together with no bounds, so repeated shrinking can take both to
    // zero or below.
    PlayerInfo.SubScale += SubScaleStep * direction;
    PlayerInfo.SUBFONTSIZE += direction;
    SendKeepingPause({PropertyCommand("sub_scale", PlayerInfo.SubScale)});
    Show("[ 자막 크기 : %S ]", CommandNumber(PlayerInfo.SUBFONTSIZE));
}

void SubtitleDelayStep(double step)
{
    PlayerInfo.SubDelay += step;
    SendSubtitleDelay();
    Show("[ 자막싱크 조절 : %S 초 ]", CommandNumber(PlayerInfo.SubDelay));
}

void SubtitleDelayReset()
{
    PlayerInfo.SubDelay = 0;
    SendSubtitleDelay();
    Show("[ 자막 기본값 ]");
}

void AudioDelayStep(double step)
{
    PlayerInfo.AudioDelay += step;
    SendAudioDelay();
}

void AudioDelayReset()
{
    PlayerInfo.AudioDelay = 0;
    SendKeepingPause({PropertyCommand("audio_delay", PlayerInfo.AudioDelay)});
    Show("[ 소리 싱크 기본값 ]");
}

void ColourDefaults()
{
    ResetPictureValues();
    Show("[ 기본값으로... ]");
}

void ColourStep(TPictureValue which, int step)
{
    // The clamped value is both stored and shown, so the caption matches what was set.
    int value = PictureSetting(which);
    StepColour(value, step);
    SetPictureValue(which, value);
    Show(PictureProperty(which).Message, CommandNumber(value));
}

void CaptureScreen()
{
    SendKeepingPause({"screenshot 0"});
    Show("[ 현재 화면 저장 ]");
}

int SteppedVolume(int volume, int step)
{
    // For example, 95 + 10 gives 100 and 3 - 5 gives 0.
    return std::clamp(volume + step, 0, VolumeMax);
}

std::string VolumeMessage(int volume)
{
    return FormatCommandMessage("[ 볼륨 %S%% ]", CommandNumber(volume));
}

void AlwaysTopToggle()
{
    // Full screen keeps the window on top by itself.
    if (FullScreen)
        return;
    // Turning this on clears GENERALPLAYINGTOP, so only one of the two switches is ever on after a
    // toggle.
    if (!PlayerInfo.GENERALALWAYSTOP) {
        Ui().SetTopmost();
        Show("[ 항상 위에 - 켜짐 ]");
        PlayerInfo.GENERALPLAYINGTOP = false;
    } else {
        Ui().SetNotTopmost();
        Show("[ 항상 위에 - 꺼짐 ]");
    }
    PlayerInfo.GENERALALWAYSTOP = !PlayerInfo.GENERALALWAYSTOP;
}

void PlayingTopToggle()
{
    if (!PlayerInfo.GENERALPLAYINGTOP) {
        // The window goes on top at once only while a file is playing or paused.
        if (PlayerState == psPlaying || PlayerState == psPaused)
            Ui().SetTopmost();
        else
            Ui().SetNotTopmost();
        Show("[ 재생시에만 위에 - 켜짐 ]");
        PlayerInfo.GENERALALWAYSTOP = false;
    } else {
        Ui().SetNotTopmost();
        Show("[ 재생시에만 위에 - 꺼짐 ]");
    }
    PlayerInfo.GENERALPLAYINGTOP = !PlayerInfo.GENERALPLAYINGTOP;
}

void ApplyAspectChoice()
{
    RestartAtPosition();
}

void NextAspectMode()
{
    // Cycles 0, 1, 2 and back to 0.
    PlayerInfo.ASPECT = (PlayerInfo.ASPECT + 1) % 3;
}

std::string CleanAddress(const std::string& text)
{
    // Spaces, control bytes and DEL count as blank; the unsigned cast keeps bytes at or above
    // 0x80, such as UTF-8 text, from being treated as blank.
    auto blank = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> OpticalDrives(const std::string& devFolder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(devFolder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (IsOpticalDriveName(e->d_name))
                names.push_back(e->d_name);
        ::closedir(d);
    }
    // Sorts by the number after "sr", so sr2 comes before sr10, where plain text order would put
    // sr10 first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 2) < std::atoi(b.c_str() + 2);
    });
    for (auto& n : names)
        n = devFolder + "/" + n;
    return names;
}

std::string DvdSource(const std::string& drive)
{
    return "-dvd-device  " + drive + " " + " dvd://";
}

namespace {
template <typename T>
const T* ItemAt(const std::vector<T>& list, int index)
{
    // Negative indexes and indexes at or beyond the list's size give nullptr.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}
} // namespace

void ChooseAudioTrack(int index)
{
    const TTrackInfo* track = ItemAt(TracksInfo.Audio, index);
    if (!track)
        return;
    SwitchAudio(track->Id);
    // The caption numbers tracks from 1.
    Show("[ 음성 : %S ]", TrackCaption(*track, index + 1));
}

void ChooseSubtitle(int index)
{
    // -1 sends an empty selection, turning subtitles off; any other negative index fails the
    // ItemAt lookup and does nothing.
    if (index == -1) {
        SwitchSubtitle({});
        Show("[ 자막 : 없음 ]");
        return;
    }
    const TTrackInfo* track = ItemAt(TracksInfo.Subtitles, index);
    if (!track)
        return;
    SwitchSubtitle({track->External, track->Id});
    Show("[ 자막 : %S ]", TrackCaption(*track, index + 1));
}

std::string ChapterCaption(const TChapterInfo& chapter, int number)
{
    std::string text = std::to_string(number);
    if (!chapter.Name.empty())
        text += " / " + chapter.Name;
    // Start is divided by 1000 before it is formatted as the time.
    return text + " (" + FormatSeconds(chapter.Start / 1000) + ")";
}

void ChooseChapter(int index)
{
    const TChapterInfo* chapter = ItemAt(TracksInfo.Chapters, index);
    if (!chapter)
        return;
    SeekChapter(chapter->Id);
    Show("[ 챕터 : %S ]", ChapterCaption(*chapter, index + 1));
}
