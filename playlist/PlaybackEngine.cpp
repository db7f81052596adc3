/*
 * Forwards each playback call to the engine's free function of the same name, or reads its
 * PlayerState, through a replaceable process-wide object that PlayerEngine returns.
 */
#include "PlaybackEngine.h"

#include "CommandChannel.h"
#include "Engine.h"

namespace {
PlaybackEngine realEngine;
PlaybackEngine* currentEngine = &realEngine;
} // namespace

void PlaybackEngine::ClosePlayer() { ::ClosePlayer(); }
void PlaybackEngine::OpenMedia(const std::string& location) { ::OpenMedia(location); }
void PlaybackEngine::TogglePause() { ::TogglePause(); }
void PlaybackEngine::StopPlayback() { ::StopPlayback(); }
int PlaybackEngine::State() const { return PlayerState; }

PlaybackEngine& PlayerEngine()
{
    return *currentEngine;
}

void SetPlayerEngine(PlaybackEngine* engine)
{
    // A null argument reinstalls the forwarding object.
    currentEngine = engine ? engine : &realEngine;
}
