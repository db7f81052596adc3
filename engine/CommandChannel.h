#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

struct TSubtitleChoice;

// Writes one command and a line feed to the running player; dropped when no
// player runs. Never waits for an answer.
void SendCommand(const std::string& text);

// Pause and resume.
void TogglePause();

// A paused player resumes on any command; after an action's commands this
// pauses it again when the engine is paused. Called once per action.
void KeepPause();

// Sends the commands in order, then keeps a pause.
void SendKeepingPause(std::initializer_list<std::string> commands);

// A relative seek with its on-screen message: "seek N", the message kind of
// the offset, "get_property time_pos", then keeps a pause. The offsets are
// -10, 10, -60, 60, -300 and 300.
void SeekRelative(int seconds);

// The message of a seek of `kind` (SeekMessageKind: 0 for the seek bar, 1 to
// 6 for the relative seeks) that reached `position`: the time as FormatSeconds
// and the share of `length` in FormatPercent's pattern, "0.0" at 0 or without
// a length: "[ 10초 앞으로 / 키프레임 / 00:00:50 (25.0%) ]". Empty for other kinds.
std::string SeekMessage(unsigned kind, int position, int length);

// "%.2d:%.2d:%.2d"; "00:00:00" for 0 and below.
std::string FormatSeconds(int seconds);

// Numbers in commands: whole numbers in decimal, factors in the shortest
// general form with "." whatever the locale (1.1, 0.9, -0.5, 1).
std::string CommandNumber(double value);
std::string CommandNumber(int value);
std::string PropertyCommand(std::string_view property, double value);
std::string PropertyCommand(std::string_view property, int value);

// Tracks and chapters. A question about the playing tracks, asked so that a
// paused player stays paused ("pausing_keep_force").
void AskTrackProperty(std::string_view property);
// Switches to an audio track or subtitle by the player's id, remembers it
// as the user's choice and keeps a pause. The player confirms the audio track
// with "ID_AUDIO_TRACK" and is asked which subtitle shows.
void SwitchAudio(int id);
void SwitchSubtitle(const TSubtitleChoice& choice);
// Seeks to the start of a chapter by its id; keeps a pause.
void SeekChapter(int id);
// At the start of playback: sends the user's choice of this file again (a
// relaunched player starts with the file's own tracks), then asks which
// tracks play.
void ApplyTrackChoice();
