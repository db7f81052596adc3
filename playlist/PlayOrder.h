#pragma once
#include <chrono>
#include "EngineUi.h"

#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

// What the order of play needs from the windows: the video panel, the seek
// bar, the control panel's Play/Pause button, the title label and the
// on-screen message. The shell implements it; tests record the calls.
class PlayOrderUi {
public:
    virtual ~PlayOrderUi() = default;
    virtual void ShowVideoPanel() {}
    virtual void HideVideoPanel() {}
    virtual void ResetProgress() {}
    virtual void HideProgress() {}
    // Shows Pause exactly for psPlaying, Play otherwise.
    virtual void SetPlayButton(int /*playerState*/) {}
    virtual void SetTitle(const std::string& /*text*/) {}
    // Default to the engine interface's on-screen message.
    virtual void ShowCommandCaption(const std::string& text);
    virtual void ClearCommandCaption();
    // After the old player was closed: wait 50 ms, then run pending events.
    virtual void SettleAfterClose() {}
    virtual void ProcessMessages() {}
};

// The title shown while nothing plays.
inline constexpr const char* IdleTitle = "Ruderezar Aredev";

// The order of play over PlayListPaths / PlayIndex / PlayingIndex: the
// control panel's Play, Pause, Stop, Previous and Next, the playlist's double
// click, the end-of-file step and the repeat and random switches.
//
// Repeat ("PLAYLOOP") continues with the first entry after the last one.
// Random ("PLAYRANDOM") continues with an entry not yet played in this round,
// chosen at random; Previous goes back through the entries played. With both
// off the order is strictly sequential and stops after the last entry.
class TPlayOrder : public PlaybackEnds {
public:
    static constexpr std::chrono::milliseconds NoticeCarry{3000};

    TPlayOrder();

    void Play();
    void Pause();
    void Stop();
    void Previous();
    void Next();
    // Double click on a list entry: plays it.
    void PlayEntry(int index);
    // The player reported the end of the file.
    void EndOfFile() override;
    // The entry being opened could not be played: says so naming it, and
    // goes on to the next entry of the order; stops with the message once
    // the order comes back to an entry that failed since the last success.
    void OpenFailed(TOpenFailure reason, const std::string& source) override;
    // The player ended by itself while playing: the idle screen.
    void PlayerEnded() override;
    // A folder without media was to be played: the idle screen and a message.
    void NothingToPlay(const std::string& folder);

    // The switches: invert the setting and start a new round.
    void ToggleLoop();
    void ToggleRandom();
    // The list was replaced: every entry counts as unplayed again.
    void ResetRound();
    // Forgets the round and the history as well (a new session).
    void Reset();

    // A message about an adding operation: shown now, and again after the
    // "[ 재생 ]" of a Play that follows within NoticeCarry, so that opening
    // and playing at once does not hide it.
    void QueueNotice(const std::string& text);

    void SetRandomSeed(uint32_t seed) { random_.seed(seed); }
    // Locations played in this round / in the order played (tests, display).
    const std::unordered_set<std::string>& PlayedThisRound() const { return played_; }

private:
    // The next entry in the current order, or -1 when the order ends here.
    int nextIndex();
    // Starts the next entry; false when the order ends here.
    bool stepForward();
    // A random entry not played in this round other than `exclude`; -1 if none.
    int randomUnplayed(int exclude);
    void startEntry(int index, bool fromHistory);
    // Nothing plays: the logo, the labels and the thumb at zero, Play shown.
    void enterIdle();
    void notePlayed(const std::string& location, bool fromHistory);
    static int count();

    std::mt19937 random_;
    std::unordered_set<std::string> played_;
    std::vector<std::string> history_;
    // Position in history_ of the entry last started from it or appended.
    int historyPos_ = -1;
    bool navigating_ = false;
    std::string notice_;
    std::chrono::steady_clock::time_point noticeUntil_{};
    // Entries that failed since something last played, and whether Play is
    // moving on from such a failure.
    std::unordered_set<std::string> failed_;
    bool passingFailure_ = false;
    // Counts the entries started, so Play sees when another began meanwhile.
    unsigned starts_ = 0;
};

// The process-wide order and the windows it talks to (a silent default until
// SetPlayOrderUi installs one).
TPlayOrder& PlayOrder();
PlayOrderUi& OrderUi();
void SetPlayOrderUi(PlayOrderUi* ui);
