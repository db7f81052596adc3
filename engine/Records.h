#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Colours are 0x00BBGGRR: red in the lowest byte.
using TColor = int32_t;

struct TFileInfo {
    std::string FileName;
    std::string Demuxer;
    int Length = 0;
    int Seekable = 0;
};

struct TVideoInfo {
    std::string Codec;
    int Bitrate = 0;
    int Width = 0;
    int Height = 0;
    double Fps = 0;
    double Aspect = 0;
    std::string Decoder;
};

struct TAudioInfo {
    std::string Codec;
    int Bitrate = 0;
    int Rate = 0;
    int Channels = 0;
    std::string Decoder;
};

// An audio or subtitle track as the player identifies it.
struct TTrackInfo {
    int Id = 0;
    std::string Language;
    std::string Name;       // for a subtitle file, its path
    bool External = false;  // a subtitle file the player loaded, not a track of the media
};

struct TChapterInfo {
    int Id = 0;
    int Start = 0;  // milliseconds
    int End = 0;
    std::string Name;
};

// The shown subtitle: a track of the media, a loaded file, or none (Id -1).
struct TSubtitleChoice {
    bool External = false;
    int Id = -1;
    bool operator==(const TSubtitleChoice&) const = default;
};

struct TTracksInfo {
    std::vector<TTrackInfo> Audio;
    std::vector<TTrackInfo> Subtitles;  // the media's tracks and the loaded files
    std::vector<TChapterInfo> Chapters;
    int AudioId = -1;                   // the playing audio track, as the player reports it
    TSubtitleChoice Subtitle;
    // The user's choice: a relaunched player starts with the file's own
    // tracks, so it is sent again at every start of playback of this file.
    std::optional<int> ChosenAudio;
    std::optional<TSubtitleChoice> ChosenSubtitle;
};

struct TPosInfo {
    std::string LengthText;
    std::string PositionText;
    int Position = 0;
};

struct TRestartInfo {
    bool Active = false;
    int Length = 0;
    std::string LengthText;
    int AudioBitrate = 0;
    int VideoBitrate = 0;
    int64_t ExpectedSize = 0;
    int PlayableLength = 0;
    int ResumePosition = 0;
    // A restarted player that was paused pauses again once it has started.
    bool PauseWhenStarted = false;
};

// The settings the running program works on; the settings object persists the
// same fields (one per INI key, named by the key).
struct TPlayerSettings {
    int VOLUME = 100;
    bool VOLUMEMUTE = false;
    std::string CAPTURE_PATH;
    int CAPTURE_FORMAT = 1;
    bool GENERALALWAYSTOP = false;
    bool GENERALPLAYINGTOP = false;
    bool GENERALSUBSHOW = true;
    bool GENERALMSGSHOW = true;
    bool GENERALAUTOSORT = false;
    bool GENERALNEARFILEADD = true;
    bool GENERALSTARTPOSITION = true;
    bool GENERALLOADPLAYLIST = true;
    bool GENERALMULTIEXECUTE = false;
    bool GENERALMINIMIZEPAUSE = true;
    bool GENERALSEEKPREVIEW = true;
    int PLAYPRIORITY = 2;
    bool PLAYSCREENSAVER = true;
    bool PLAYLOOP = false;
    bool PLAYRANDOM = false;
    bool PLAYFULLSCREEN = false;
    bool PLAYWINDOWSIZE = true;
    int PLAYWINDOWSIZEINDEX = 1;
    std::string SUBFONTNAME = "굴림";
    int SUBFONTSIZE = 20;
    bool SUBFONTBOLD = true;
    bool SUBFONTITALIC = false;
    TColor SUBFONTCOLOR = 0xFFFFFF;
    TColor SUBFONTBORDERCOLOR = 0;
    TColor SUBFONTSHADOWCOLOR = 0;
    int SUBFONTALPHA = 0;
    int SUBFONTBORDERALPHA = 0;
    int SUBFONTSHADOWALPHA = 0;
    int SUBFONTBORDERSTYLE = 0;
    int SUBFONTOUTLINE = 1;
    int SUBFONTSHADOW = 2;
    int SUBFONTALIGNHORIZONTAL = 1;
    int SUBFONTALIGNVERTICAL = 0;
    int SUBFONTLINESPACING = 1;
    int SUBFONTMARGINSLEFT = 20;
    int SUBFONTMARGINSRIGHT = 20;
    int SUBFONTMARGINSVERTICAL = 5;
    std::string SUBMSGFONTNAME = "굴림";
    int SUBMSGFONTSIZE = 10;
    bool SUBMSGBOLD = true;
    bool SUBMSGITALIC = false;
    TColor SUBMSGCOLOR = 0x009CD3FF;
    int SUBMSGALIGNHORIZONTAL = 0;
    int SUBMSGALIGNVERTICAL = 2;
    int SUBMSGLINESPACING = 1;
    int SUBMSGMARGINSLEFT = 10;
    int SUBMSGMARGINSRIGHT = 10;
    int SUBMSGMARGINSVERTICAL = 10;
    bool CHECKBRIGHTNESS = false;
    bool CHECKCONTRAST = false;
    bool CHECKSATURATION = false;
    bool CHECKHUE = false;
    int DEFAULTBRIGHTNESS = 0;
    int DEFAULTCONTRAST = 0;
    int DEFAULTSATURATION = 0;
    int DEFAULTHUE = 0;
    int BRIGHTNESS = 50;
    int CONTRAST = 50;
    int SATURATION = 50;
    int HUE = 50;
    int ASPECT = 0;
    int ASPECTINDEX = 0;
    bool AUDIOEQUSE = false;
    int AUDIOEQ31 = 0;
    int AUDIOEQ62 = 0;
    int AUDIOEQ125 = 0;
    int AUDIOEQ250 = 0;
    int AUDIOEQ500 = 0;
    int AUDIOEQ1K = 0;
    int AUDIOEQ2K = 0;
    int AUDIOEQ4K = 0;
    int AUDIOEQ8K = 0;
    int AUDIOEQ16K = 0;
};

struct TPlayerInfo : TPlayerSettings {
    int WindowTop = 0;
    int WindowLeft = 0;
    int WindowHeight = 0;
    int WindowWidth = 0;
    double SubScale = 1.0;
    double Speed = 1.0;
    double SubDelay = 0.0;
    double AudioDelay = 0.0;
};

extern TFileInfo FileInfo;
extern TVideoInfo VideoInfo;
extern TAudioInfo AudioInfo;
extern TPosInfo PosInfo;
extern TTracksInfo TracksInfo;
extern TRestartInfo RestartInfo;
extern TPlayerInfo PlayerInfo;

// The playlist's model values, shared by the engine and the playlist.
extern std::vector<std::string> PlayListPaths;
extern int PlayIndex;
extern int PlayingIndex;

// The main window covers the screen / is fitted to the work area.
extern bool FullScreen;
extern bool DesktopFitted;

// True until the player reports that the media has no video.
extern bool HasVideo;
// The player said it could not open the sound device (it plays on without
// sound).
extern bool SoundDeviceMissing;
// Which message the next position answer produces (0..6).
extern uint8_t SeekMessageKind;

// Clears the media records for a new source.
void ResetMediaInfo();

// Puts every record back to its start-up state (program start, and tests).
void ResetAllRecords();
