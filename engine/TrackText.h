#pragma once
#include <string>

#include "Records.h"

// How a track is named in the menu, the messages and the playback
// information: its number in its list, then its language and name, or the
// file name of a subtitle file ("2 / kor", "1 / eng / English", "3 / a.srt").
std::string TrackCaption(const TTrackInfo& track, int number);

// The playing audio track and the shown subtitle ("없음" when none shows);
// empty while the player has not said.
std::string PlayingAudioText(const TTracksInfo& tracks);
std::string ShownSubtitleText(const TTracksInfo& tracks);
