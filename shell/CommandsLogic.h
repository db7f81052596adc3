#pragma once
#include <string>
#include <vector>

#include "PictureValues.h"
#include "Records.h"

// The value side of the player window's commands: what each one changes,
// sends to the player and shows. No window is needed; the messages go
// through the engine's window interface (Ui()).

// "%S" becomes the value's text and "%%" one percent sign.
std::string FormatCommandMessage(const std::string& pattern, const std::string& value);

// value + step, kept within -PictureLimit..PictureLimit.
void StepColour(int& value, int step);

// Speed: normal, 0.1 slower (not below 0.1), 0.1 faster. No re-pause.
void SpeedNormal();
void SpeedSlower();
void SpeedFaster();

// "set_property time_pos 0" with its message.
void SeekToStart();

void SubtitleVisibilityToggle();
// direction +1 larger, -1 smaller: scale by 0.1 and font size by 1, no limits.
void SubtitleSizeStep(int direction);
void SubtitleDelayStep(double step);
void SubtitleDelayReset();
void AudioDelayStep(double step);
void AudioDelayReset();

// The four picture values back to the player's own.
void ColourDefaults();
// One picture value by a step, within the limits, with its message.
void ColourStep(TPictureValue which, int step);
void CaptureScreen();

// VOLUME + step within 0..100; the caller hands the value to the volume strip
// and then shows VolumeMessage.
int SteppedVolume(int volume, int step);
std::string VolumeMessage(int volume);

// The two window-order switches; each turns the other off when it turns on.
void AlwaysTopToggle();
void PlayingTopToggle();

// A changed aspect choice: restarts a playing or paused player at its
// current position; otherwise the choice is only stored.
void ApplyAspectChoice();
// Ctrl+F5: the next of the three aspect modes.
void NextAspectMode();

// The text of the address edit without leading and trailing blanks and
// control characters.
std::string CleanAddress(const std::string& text);

// The optical drives the kernel reports (/dev/sr0, ...), in order.
// `devFolder` is for tests.
std::vector<std::string> OpticalDrives(const std::string& devFolder = "/dev");
// The player's source text for a DVD drive.
std::string DvdSource(const std::string& drive);

// Tracks and chapters, by their place in the engine's lists: the switch and
// its message ("[ 음성 : 2 / kor ]"). A subtitle index of -1 is "없음".
// Indexes outside the lists do nothing.
void ChooseAudioTrack(int index);
void ChooseSubtitle(int index);
void ChooseChapter(int index);
// "2 / Middle (00:00:04)", or the number and time for a chapter without a name.
std::string ChapterCaption(const TChapterInfo& chapter, int number);
