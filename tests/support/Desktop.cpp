/*
 * Test helpers that run the built programs in throwaway homes and observe them through X11 and
 * /proc. Program forks the program with HOME, XDG and registry variables pointed into a private
 * folder from makeHome, appends its output to a log, and when destroyed ends it, kills the
 * children it had and removes a home it created. Window queries share one lazily opened Display
 * whose error handler ignores X errors, and a window belongs to the process when its _NET_WM_PID
 * matches. Pointer and key input go through the xdotool program, test clips through ffmpeg cached
 * in the build folder, and waitUntil polls any condition with a deadline.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef TOVAN_TEST_BUILD_DIR
#error "TOVAN_TEST_BUILD_DIR must name the build folder"
#endif

namespace desktop {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// In the child, standard output and error are appended to the file, or stay the parent's when it
// cannot be opened; execvp searches PATH, and a failed exec exits with 127, which run then reports
// as the status.
pid_t spawn(const std::vector<std::string>& argv, const std::string& outFile)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

namespace {

// Fixed at compile time, so helpers find the built programs and keep media and shots in the build
// tree whatever the current folder is.
const std::string BuildDir = TOVAN_TEST_BUILD_DIR;

// A window can go away between listing it and asking about it; Xlib's
// default handler would end the test for that.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Opened on first use and shared by every helper; the handler goes in first so it covers every
// later request. The result is null without an X server, which each public helper checks before
// the private ones run.
Display* display()
{
    static Display* d = [] {
        XSetErrorHandler(IgnoreXError);
        return XOpenDisplay(nullptr);
    }();
    return d;
}

// Runs a program with its arguments, no shell; returns its exit status.
int run(const std::vector<std::string>& argv, const std::string& outFile = "/dev/null")
{
    const pid_t pid = spawn(argv, outFile);
    if (pid < 0)
        return -1;
    int status = 0;
    // A wait interrupted by a signal is retried. A normal exit gives its code and a signal gives
    // 128 plus its number, so SIGKILL (9) reports 137.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}


unsigned long cardinalProperty(Window w, const char* name)
{
    Atom atom = XInternAtom(display(), name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Asks for one 32-bit item; Xlib hands format-32 data back as longs, which is why the value is
    // read as an unsigned long. A missing or non-cardinal property gives 0.
    if (XGetWindowProperty(display(), w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success
        && data && count == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

std::vector<Window> clientList()
{
    std::vector<Window> out;
    Atom atom = XInternAtom(display(), "_NET_CLIENT_LIST", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The window manager keeps the list of managed windows on the root; the length counts 32-bit
    // units, so at most 4096 windows are read, and without a window manager that sets it the list
    // is empty.
    if (XGetWindowProperty(display(), DefaultRootWindow(display()), atom, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success
        && data) {
        auto* windows = reinterpret_cast<Window*>(data);
        out.assign(windows, windows + count);
    }
    if (data)
        XFree(data);
    return out;
}

bool viewable(Window w)
{
    XWindowAttributes a;
    // Viewable means the window and all its ancestors are mapped; a vanished window fails the
    // attribute query and counts as not viewable.
    return XGetWindowAttributes(display(), w, &a) && a.map_state == IsViewable;
}

} // namespace

bool displayAvailable()
{
    const char* d = std::getenv("DISPLAY");
    return d && *d && display();
}

std::string programPath(const std::string& name)
{
    // A name with a slash is used unchanged, so tests can run programs from outside the build.
    if (name.find('/') != std::string::npos)
        return name;
    return BuildDir + "/bin/" + name;
}

std::string clip(const std::string& name, const std::vector<std::string>& ffmpegArgs)
{
    const std::string folder = BuildDir + "/test-media";
    ::mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    struct stat st;
    // A non-empty file under the name is reused without checking that it came from the same
    // arguments, so the name must identify the content.
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0)
        return path;
    // Made under a private name and renamed, so tests running side by side
    // never see half a clip.
    const std::string dot = name.find('.') == std::string::npos ? "" : name.substr(name.find_last_of('.'));
    // The process id keeps parallel test processes from writing the same partial file.
    const std::string partial = folder + "/.partial-" + std::to_string(::getpid()) + dot;
    std::vector<std::string> argv = {"ffmpeg", "-y", "-loglevel", "error"};
    argv.insert(argv.end(), ffmpegArgs.begin(), ffmpegArgs.end());
    argv.push_back(partial);
    // A failed ffmpeg leaves no file under either name and returns "".
    if (run(argv) != 0) {
        ::unlink(partial.c_str());
        return {};
    }
    ::rename(partial.c_str(), path.c_str());
    return path;
}

std::string solidClip(const std::string& colour, int seconds)
{
    // Colour and length go into the name, so different requests never share a cached clip.
    return clip(colour + "-320x240-" + std::to_string(seconds) + "s.mp4",
                {"-f", "lavfi", "-i", "color=c=" + colour + ":s=320x240:r=25:d=" + std::to_string(seconds), "-c:v",
                 "libx264", "-pix_fmt", "yuv420p"});
}

std::string makeHome()
{
    // mkdtemp replaces the XXXXXX and creates the folder with mode 0700; the subfolders are the
    // ones Program points its variables at.
    char tmpl[] = "/tmp/tovan-e2e-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d)
        return {};
    const std::string home = d;
    for (const char* sub : {"/data", "/config", "/cache", "/Documents", "/Videos", "/registry", "/runtime"})
        ::mkdir((home + sub).c_str(), 0700);
    return home;
}

void removeHome(const std::string& home)
{
    // Only folders with the makeHome prefix are deleted, so passing any other path does nothing.
    if (home.rfind("/tmp/tovan-e2e-", 0) == 0)
        run({"rm", "-rf", home});
}

Program::Program(Options options)
{
    home_ = options.home;
    if (home_.empty()) {
        home_ = makeHome();
        ownHome_ = true;
    }
    // The log path is fixed before forking so the child and the parent's stderrText use the same
    // file.
    log_ = home_ + "/output.log";
    const std::string path = programPath(options.program);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", (home_ + "/Documents").c_str(), 1);
        ::setenv("XDG_VIDEOS_DIR", (home_ + "/Videos").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home_ + "/runtime").c_str(), 1);
        ::setenv("TOVAN_REGISTRY_DIR", (home_ + "/registry").c_str(), 1);
        // Caller variables are set after the defaults, so they can replace any of them.
        for (const auto& [k, v] : options.env)
            ::setenv(k.c_str(), v.c_str(), 1);
        // A bad working folder ends the child with 126, a failed exec with 127; waitExit reports
        // either as the exit status.
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0)
            ::_exit(126);
        int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // Standard input comes from /dev/null, so the program can never block on the terminal.
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : options.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
}

Program::~Program()
{
    stop();
    if (ownHome_)
        removeHome(home_);
}

void Program::stop()
{
    // Nothing to do when the fork failed or the exit was already collected.
    if (pid_ <= 0 || reaped_)
        return;
    // Children first known, so a player left behind by a killed program is
    // ended too.
    const std::vector<pid_t> kids = children("");
    ::kill(pid_, SIGTERM);
    if (!waitExit(3000)) {
        ::kill(pid_, SIGKILL);
        waitExit(3000);
    }
    // These children are killed even after a clean exit, so no player started by the program keeps
    // running.
    for (pid_t kid : kids)
        ::kill(kid, SIGKILL);
}

bool Program::waitExit(int timeoutMs, int* exitStatus)
{
    // Polls without blocking every 20 ms; a timeout of 0 checks once. The first collected status
    // is kept, so later calls and running() give the same answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (exitStatus)
        *exitStatus = status_;
    return true;
}

bool Program::running()
{
    // Any call after exit collects the status, so running() also ends the zombie.
    return pid_ > 0 && !waitExit(0);
}

std::string Program::stderrText() const
{
    return readText(log_);
}

std::vector<pid_t> Program::children(const std::string& comm) const
{
    std::vector<pid_t> out;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return out;
    while (dirent* e = ::readdir(proc)) {
        // Non-numeric entries such as "self" give 0 from atoi and are skipped.
        const pid_t child = static_cast<pid_t>(std::atoi(e->d_name));
        if (child <= 0)
            continue;
        const std::string base = "/proc/" + std::string(e->d_name);
        // The parent is the field after the parenthesised name.
        const std::string stat = readText(base + "/stat");
        // Fields are read after the last ")" because the name in between may contain spaces or
        // parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        // Zombie children are left out; only live children count.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != pid_ || state == 'Z')
            continue;
        if (!comm.empty()) {
            std::string name = readText(base + "/comm");
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            // The kernel cuts names in comm to 15 characters, so the executable's base name is
            // compared as well; an unreadable link gives "".
            char exe[4096];
            const ssize_t n = ::readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
            std::string exeName = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "";
            exeName = exeName.substr(exeName.find_last_of('/') + 1);
            if (name != comm && exeName != comm)
                continue;
        }
        out.push_back(child);
    }
    ::closedir(proc);
    return out;
}

std::vector<unsigned long> Program::windows() const
{
    std::vector<unsigned long> out;
    if (!display())
        return out;
    // Syncing makes the server handle earlier requests before the lists are read.
    XSync(display(), False);
    for (Window w : clientList())
        if (cardinalProperty(w, "_NET_WM_PID") == static_cast<unsigned long>(pid_) && viewable(w))
            out.push_back(w);
    return out;
}

std::vector<unsigned long> Program::popups() const
{
    std::vector<unsigned long> out;
    if (!display())
        return out;
    XSync(display(), False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Override-redirect windows never reach the window manager's client list, so the root's direct
    // children are scanned instead.
    if (!XQueryTree(display(), DefaultRootWindow(display()), &root, &parent, &children, &count))
        return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display(), children[i], &a) && a.override_redirect && a.map_state == IsViewable
            && cardinalProperty(children[i], "_NET_WM_PID") == static_cast<unsigned long>(pid_))
            out.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

unsigned long Program::mainWindow(int timeoutMs)
{
    unsigned long best = 0;
    // best is never reset between rounds, and the first round that sees any window ends the wait,
    // so the result is the largest of that round.
    waitUntil([&] {
        long bestArea = 0;
        for (unsigned long w : windows()) {
            const Rect r = geometry(w);
            if (static_cast<long>(r.w) * r.h > bestArea) {
                bestArea = static_cast<long>(r.w) * r.h;
                best = w;
            }
        }
        return best != 0;
    }, timeoutMs);
    return best;
}

Rect geometry(unsigned long window)
{
    Rect r;
    if (!display())
        return r;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display(), window, &a))
        return r;
    Window child;
    // Attributes give the position relative to the parent, usually the window manager's frame;
    // translating gives root coordinates, which grab needs.
    XTranslateCoordinates(display(), window, DefaultRootWindow(display()), 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

QImage grab(const Rect& r)
{
    if (!display() || r.w <= 0 || r.h <= 0)
        return {};
    // The root is read, so whatever is on top in that area is captured; an area partly off-screen
    // makes the request fail, and with errors ignored that returns an empty image.
    XImage* image = XGetImage(display(), DefaultRootWindow(display()), r.x, r.y, static_cast<unsigned>(r.w),
                              static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(r.w, r.h, QImage::Format_RGB32);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            out.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return out;
}

std::string saveShot(const QImage& image, const std::string& name)
{
    const std::string folder = BuildDir + "/test-shots";
    ::mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name + ".png";
    // The save result is not checked; the path is returned either way.
    image.save(QString::fromStdString(path));
    return path;
}

double colourShare(const QImage& image, QRgb colour, int tolerance)
{
    if (image.isNull())
        return 0;
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison is strict: with tolerance 40 a channel 39 away still matches, but one
            // 40 away does not.
            if (std::abs(qRed(p) - qRed(colour)) < tolerance && std::abs(qGreen(p) - qGreen(colour)) < tolerance
                && std::abs(qBlue(p) - qBlue(colour)) < tolerance)
                ++hits;
        }
    return double(hits) / (double(image.width()) * image.height());
}

std::string playingFile(const Program& program)
{
    // Only children named mplayer are searched, the default of children(), and the first argument
    // ending in ".mp4" wins.
    for (pid_t child : program.children())
        for (const std::string& arg : commandLine(child))
            if (arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".mp4") == 0)
                return arg;
    return {};
}

std::string folderOf(const std::string& path)
{
    // A path without "/" comes back whole, as npos takes everything.
    return path.substr(0, path.rfind('/'));
}

std::string baseName(const std::string& path)
{
    // A path without "/" also comes back whole, because npos + 1 wraps to 0.
    return path.substr(path.rfind('/') + 1);
}

std::vector<std::string> commandLine(pid_t pid)
{
    std::vector<std::string> out;
    const std::string raw = readText("/proc/" + std::to_string(pid) + "/cmdline");
    size_t start = 0;
    // Arguments are NUL-separated; the final NUL ends the loop without adding an empty element,
    // and a process that has gone gives an empty list.
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        out.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

int xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The result is xdotool's exit status, with -1 when it could not be started.
    return run(argv);
}

void drag(int x, int y, int dx, int dy, int steps, int stepDelayMs)
{
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xdotool({"mousedown", "1"});
    // Each step moves a share of the offset using integer division, and the last step lands
    // exactly on (x + dx, y + dy); with x 100, dx 50 and 10 steps, step 3 goes to 115.
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(stepDelayMs));
        xdotool({"mousemove", std::to_string(x + dx * i / steps), std::to_string(y + dy * i / steps)});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xdotool({"mouseup", "1"});
}

void click(int x, int y, int button)
{
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void doubleClick(int x, int y)
{
    // The two clicks come 80 ms apart.
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"});
}

void key(const std::string& keysym)
{
    xdotool({"key", keysym});
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition is checked before the deadline, so it runs at least once even with a zero
        // timeout; between checks the thread sleeps 50 ms.
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace desktop
