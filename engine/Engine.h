#pragma once
#include "EngineUi.h"
#include "SystemInfo.h"

#include <cstdint>
#include <memory>
#include <string>

// State of the engine; the values are stored as a byte.
enum TPlayerState : uint8_t {
    psClosed = 0,
    psIdle = 1,
    psOpening = 2,
    psPlaying = 3,
    psPaused = 4,
    psStopped = 5,
    psFailed = 6,
};

// Kind of the source last opened.
enum TSourceKind : uint8_t {
    skFile = 0,     // an existing local file
    skDvd = 1,      // the DVD command's source (OpenDvd)
    skAddress = 2,  // anything else, such as a network address
};

class TPlayerLaunch;

extern TPlayerState PlayerState;
extern TSourceKind SourceKind;
// A launch was begun and "quit" has not been sent since.
extern bool PlayerStarted;
// 0 ask before the next launch, 1 the user declined, 2 launching allowed.
extern uint8_t Win9xConsent;
// The system font folder, ending in "/".
extern std::string FontsFolder;
// File name of the player program inside TextPath: ProgramName + ".dll".
extern std::string PlayerProgramFile;
extern TOsVersion OsVersion;

// The latest launch (kept after its process ended, until the next launch).
extern std::shared_ptr<TPlayerLaunch> PlayerLaunch;

// The running player's process id, or 0 when there is none.
int PlayerProcess();
// True while a player process is registered and its input pipe is open.
bool PlayerRunning();

void QueryOsVersion();
void InitPlayerEngine();
// Opens a file or an address; the source reaches the player as one argument.
void OpenMedia(const std::string& source);
// Opens the source the DVD command built ("-dvd-device ... dvd://"), the only
// source passed as options.
void OpenDvd(const std::string& source);
void LaunchPlayer(const std::string& source);
void StopPlayback();
void ClosePlayer();
void KillPlayer();
void RestartPlayer();
// Restarts a playing or paused file where it is, paused again when it was
// paused: for options the player reads only at its start. Otherwise nothing:
// the options take effect at the next start anyway.
void RestartAtPosition();
void RemovePlayerConfig();
void ShowAudioAnimation(bool show);
void ShowLoadingAnimation(bool show);
int64_t FileSizeKB(const std::string& path);
std::string QuoteIfSpaced(const std::string& text);

// The on-screen message for a failure, naming the file.
std::string OpenFailureCaption(TOpenFailure reason, const std::string& name);
// Reports that the open in progress failed (psFailed; the windows hear of it
// from the event loop, unless something else was opened or stopped first).
void ReportOpenFailure(TOpenFailure reason, const std::string& source);
// Shown while a video plays on without sound.
extern const char* const NoSoundDeviceCaption;

// Kills the player and waits until every worker thread of every launch has
// ended, handing over what they still deliver; for program exit and tests.
void ShutdownPlayerEngine();

// How many launches still hold worker threads or descriptors (tests).
int LiveLaunchCount();
