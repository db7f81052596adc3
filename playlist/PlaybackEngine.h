#pragma once
#include <string>

// The engine calls the playlist makes. The default forwards to the engine
// (ClosePlayer, OpenMedia, TogglePause, StopPlayback, PlayerState); tests put
// a stand-in in its place so no player process is started.
class PlaybackEngine {
public:
    virtual ~PlaybackEngine() = default;
    virtual void ClosePlayer();
    virtual void OpenMedia(const std::string& location);
    virtual void TogglePause();
    virtual void StopPlayback();
    // The engine's PlayerState (a TPlayerState value).
    virtual int State() const;
};

PlaybackEngine& PlayerEngine();
// nullptr puts the engine itself back.
void SetPlayerEngine(PlaybackEngine* engine);
