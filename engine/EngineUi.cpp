/*
 * Keeps the windows' EngineUi and the end-of-playback subscriber in globals; Ui() falls back to a
 * do-nothing EngineUi until windows register.
 */
#include "EngineUi.h"

namespace {
EngineUi silentUi;
EngineUi* currentUi = &silentUi;
PlaybackEnds* endsSubscriber = nullptr;
} // namespace

EngineUi& Ui()
{
    return *currentUi;
}

void SetEngineUi(EngineUi* ui)
{
    // Passing nullptr restores the silent default, so Ui() never dereferences null.
    currentUi = ui ? ui : &silentUi;
}

PlaybackEnds* EndsSubscriber()
{
    return endsSubscriber;
}

void SetEndsSubscriber(PlaybackEnds* subscriber)
{
    endsSubscriber = subscriber;
}
