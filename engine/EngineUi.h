#pragma once
#include <cstdint>
#include <string>

// Why a source could not be played.
enum TOpenFailure : uint8_t {
    ofUnreadable = 0,     // missing or unreadable file
    ofUnplayable = 1,     // the player ended before playback began
    ofNoMedia = 2,        // a folder with no media in it
    ofNoSoundDevice = 3,  // sound alone, and no sound device to play it on
};

// What the engine and the other display-free logic need from the windows.
// The forms implement it; tests give a recording stand-in. Every call happens
// on the GUI thread.
class EngineUi {
public:
    virtual ~EngineUi() = default;

    // The X11 window id of the video panel, passed after "-wid".
    virtual unsigned long VideoWindowId() { return 0; }

    // Seek bar: the two time labels, the availability timer, the thumb.
    virtual void SetTimeLabel(const std::string&) {}
    virtual void SetLengthLabel(const std::string&) {}
    virtual void SetFileLineTimer(bool /*enabled*/) {}
    virtual void ShowPosition(int /*seconds*/) {}

    // Playlist list control: select or deselect one entry; -1 means every entry.
    virtual void SetPlaylistSelected(int /*index*/, bool /*selected*/) {}

    // On-screen messages and the blinking loading caption.
    virtual void ShowCommandCaption(const std::string&) {}
    virtual void ClearCommandCaption() {}
    virtual void StartLoadingCaption() {}
    virtual void StopLoadingCaption() {}

    // The two animations of the video area.
    virtual void SetAudioAnimation(bool /*show*/) {}
    virtual void SetLoadingAnimation(bool /*show*/) {}

    // Control panel commands the engine triggers.
    virtual void FocusButtonPlayClick() {}
    virtual void FocusButtonPauseClick() {}
    virtual void FocusButtonStopClick() {}
    // The player's ends (see PlaybackEnds) for the windows to show; the step
    // that follows is the subscriber's, not theirs.
    virtual void OpenFailed(TOpenFailure /*reason*/, const std::string& /*source*/) {}
    virtual void PlayerEnded() {}

    // Window geometry and stacking. VideoShapeKnown: the player has told the
    // video's size and aspect; the windows place the picture for them.
    virtual void VideoShapeKnown() {}
    virtual void ResizeToVideo(int /*mode*/) {}
    virtual void SetTopmost() {}
    virtual void SetNotTopmost() {}

    // Message boxes: a plain one, and the yes/no warning (returns 'Y', 'N' or 0
    // when closed otherwise).
    virtual void MessageBox(const std::string&) {}
    virtual char AskYesNo(const std::string&) { return 'Y'; }
};

// The windows' implementation, or a silent one until they exist.
EngineUi& Ui();
void SetEngineUi(EngineUi* ui);

// Who takes the step after the player's ends: the order of play, subscribed
// once at start-up. Without one the engine keeps its plain rule.
class PlaybackEnds {
public:
    virtual ~PlaybackEnds() = default;
    // The player reached the end of the file.
    virtual void EndOfFile() = 0;
    // The source could not be played; the engine is in psFailed and the
    // player, if one was started, is ending. Comes from the event loop, never
    // from inside the open.
    virtual void OpenFailed(TOpenFailure reason, const std::string& source) = 0;
    // The player ended by itself while it played (not at the end of a file).
    virtual void PlayerEnded() = 0;
};

// The subscriber, or nullptr.
PlaybackEnds* EndsSubscriber();
void SetEndsSubscriber(PlaybackEnds* subscriber);
