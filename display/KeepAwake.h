#pragma once
#include <cstdint>
#include <optional>

// Keeps the screen saver and the idle sleep away while a file plays: an
// inhibit held through the desktop's org.freedesktop.ScreenSaver service on
// the session bus, or, where no such service answers, the X server's idle
// timer reset on every call. Nothing on the X server is changed that a crash
// could leave behind; a held inhibit ends with the program's bus connection.
class TKeepAwake {
public:
    TKeepAwake() = default;
    ~TKeepAwake();
    TKeepAwake(const TKeepAwake&) = delete;
    TKeepAwake& operator=(const TKeepAwake&) = delete;

    // Called on the keep-awake timer: takes the inhibit when playing starts,
    // gives it back when it stops; without the service, resets the idle timer
    // while a video plays (the X server has no idle timer for sound alone).
    void Update(bool playing, bool hasVideo);

    bool Inhibited() const { return cookie_.has_value(); }

private:
    void Release();

    std::optional<uint32_t> cookie_;
    // The service was asked for this stretch of playing and did not answer.
    bool busRefused_ = false;
};
