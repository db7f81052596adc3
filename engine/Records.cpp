/*
 * Holds the single, process-wide instance of each engine record and the playlist model.
 * ResetMediaInfo clears only what describes the current source, while ResetAllRecords also
 * restores the settings, the playlist and the seek message kind.
 */
#include "Records.h"

TFileInfo FileInfo;
TVideoInfo VideoInfo;
TAudioInfo AudioInfo;
TPosInfo PosInfo;
TTracksInfo TracksInfo;
TRestartInfo RestartInfo;
TPlayerInfo PlayerInfo;

std::vector<std::string> PlayListPaths;
int PlayIndex = -1;
int PlayingIndex = -1;

bool FullScreen = false;
bool DesktopFitted = false;
bool HasVideo = true;
bool SoundDeviceMissing = false;
uint8_t SeekMessageKind = 0;

void ResetMediaInfo()
{
    FileInfo = TFileInfo{};
    VideoInfo = TVideoInfo{};
    AudioInfo = TAudioInfo{};
    PosInfo = TPosInfo{};
    TracksInfo = TTracksInfo{};
    RestartInfo = TRestartInfo{};
    PlayingIndex = -1;
    // Speed is the only PlayerInfo field cleared per source; the settings and window fields
    // survive a new source.
    PlayerInfo.Speed = 1.0;
    HasVideo = true;
    SoundDeviceMissing = false;
}

void ResetAllRecords()
{
    PlayerInfo = TPlayerInfo{};
    ResetMediaInfo();
    PlayListPaths.clear();
    PlayIndex = -1;
    SeekMessageKind = 0;
}
