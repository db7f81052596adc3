#pragma once
#include "Engine.h"
#include "PlaybackEngine.h"
#include "PlayOrder.h"
#include "Records.h"

#include <set>
#include <string>
#include <vector>

// Behaves as the engine does towards the playlist, without a process: a start
// marks the current entry as playing, closing and stopping clear it.
class FakeEngine : public PlaybackEngine {
public:
    std::vector<std::string> calls;
    int state = psClosed;
    // Locations whose open fails (the engine then reports it on its own).
    std::set<std::string> failing;

    void ClosePlayer() override
    {
        calls.push_back("close");
        PlayingIndex = -1;
        if (state != psStopped)
            state = psClosed;
    }
    void OpenMedia(const std::string& location) override
    {
        calls.push_back("open " + location);
        PlayingIndex = PlayIndex;
        state = failing.count(location) ? psFailed : psPlaying;
    }
    void TogglePause() override
    {
        calls.push_back("pause");
        if (state == psPlaying)
            state = psPaused;
        else if (state == psPaused)
            state = psPlaying;
    }
    void StopPlayback() override
    {
        calls.push_back("stop");
        state = psStopped;
        PlayingIndex = -1;
    }
    int State() const override { return state; }

    // The locations opened, in order.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> r;
        for (const auto& c : calls)
            if (c.rfind("open ", 0) == 0)
                r.push_back(c.substr(5));
        return r;
    }
};

// Records what the order of play shows.
class RecordingOrderUi : public PlayOrderUi {
public:
    std::vector<std::string> captions;
    std::string title;
    int playButtonState = -1;
    int videoShown = 0, videoHidden = 0, progressReset = 0, progressHidden = 0, captionsCleared = 0;

    void ShowVideoPanel() override { ++videoShown; }
    void HideVideoPanel() override { ++videoHidden; }
    void ResetProgress() override { ++progressReset; }
    void HideProgress() override { ++progressHidden; }
    void SetPlayButton(int s) override { playButtonState = s; }
    void SetTitle(const std::string& t) override { title = t; }
    void ShowCommandCaption(const std::string& c) override { captions.push_back(c); }
    void ClearCommandCaption() override { ++captionsCleared; }
};

// Installs the stand-ins and resets the records for one test.
struct EngineFixtureScope {
    FakeEngine engine;
    RecordingOrderUi ui;
    EngineFixtureScope()
    {
        ResetAllRecords();
        SetPlayerEngine(&engine);
        SetPlayOrderUi(&ui);
        PlayOrder().Reset();
    }
    ~EngineFixtureScope()
    {
        SetPlayerEngine(nullptr);
        SetPlayOrderUi(nullptr);
    }
};
