#pragma once
// Drives the built programs as a person would: under the test's X display and
// window manager, in a private home, with the pointer and keys from xdotool,
// geometry from the X server and pixels from the screen.
#include <QImage>

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace desktop {

bool displayAvailable();

// A built program (a bare name is looked up in the build's bin folder).
std::string programPath(const std::string& name = "TovanPlayer");

// A clip made once by ffmpeg into the build's test-media folder; the arguments
// go between "ffmpeg -y -loglevel error" and the output path.
std::string clip(const std::string& name, const std::vector<std::string>& ffmpegArgs);
// A 320x240 H.264 clip of one colour ("0x00c000"), 25 frames a second,
// made once under the name "<colour>-320x240-<seconds>s.mp4".
std::string solidClip(const std::string& colour, int seconds = 20);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A running program in its own home, XDG folders, runtime folder and registry
// store, its output kept in a file. Ended (and its home removed, when it made
// one) with the object.
class Program {
public:
    struct Options {
        std::vector<std::string> args = {};
        std::string cwd = {};
        std::string home = {};   // empty: a fresh private home
        std::vector<std::pair<std::string, std::string>> env = {};
        std::string program = "TovanPlayer";
    };

    explicit Program(Options options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& home() const { return home_; }

    // The largest mapped top-level window of the process, 0 when none
    // appeared in time.
    unsigned long mainWindow(int timeoutMs = 15000);
    std::vector<unsigned long> windows() const;
    // Its mapped windows that the window manager does not manage (tool tips,
    // pop-ups, menus).
    std::vector<unsigned long> popups() const;

    // True when the process ended in time; the wait status's exit code, or
    // 128 + signal, goes to exitStatus.
    bool waitExit(int timeoutMs, int* exitStatus = nullptr);
    bool running();
    std::string stderrText() const;
    // Live child processes whose name or executable is `comm`.
    std::vector<pid_t> children(const std::string& comm = "mplayer") const;

private:
    void stop();

    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    bool ownHome_ = false;
    std::string home_;
    std::string log_;
};

// A fresh private home folder with its XDG folders, for runs that share one.
std::string makeHome();
void removeHome(const std::string& home);

Rect geometry(unsigned long window);
QImage grab(const Rect& r);
// Share (0..1) of the image's pixels within `tolerance` of the colour in
// each channel.
double colourShare(const QImage& image, QRgb colour, int tolerance = 40);
// Kept in the build's test-shots folder for people to look at.
std::string saveShot(const QImage& image, const std::string& name);

// Starts a program with its arguments, no shell, its standard output and
// error appended to the file; the caller waits for it. -1 when fork failed.
pid_t spawn(const std::vector<std::string>& argv, const std::string& outFile = "/dev/null");

// The whole content of a file, byte for byte ("" when it cannot be read).
std::string readText(const std::string& path);

// The command line of a process, one element per entry.
std::vector<std::string> commandLine(pid_t pid);

// The ".mp4" clip the program's player child plays, or "".
std::string playingFile(const Program& program);

// A path's folder (without the last "/") and its last part.
std::string folderOf(const std::string& path);
std::string baseName(const std::string& path);

int xdotool(const std::vector<std::string>& args);
void drag(int x, int y, int dx, int dy, int steps = 10, int stepDelayMs = 20);
void click(int x, int y, int button = 1);
void doubleClick(int x, int y);
void key(const std::string& keysym);

bool waitUntil(const std::function<bool()>& cond, int timeoutMs);

} // namespace desktop
