// A scripted stand-in for the player. It logs its argv, environment, folder,
// nice value and every command it receives to $FAKE_PLAYER_DIR/runs.log (one
// line per event, prefixed with its pid), runs the script named by
// $FAKE_PLAYER_SCRIPT while answering commands, then keeps answering.
//
// Script lines:
//   say TEXT             print TEXT and a line feed ($FILE: the last argument)
//   raw TEXT             print TEXT with \r \n \0 \xHH escapes, no line feed
//   sleep MS             wait, answering commands meanwhile
//   status FROM TO STEP MS   video status lines from FROM to TO
//   astatus FROM TO STEP MS  audio-only status lines
//   flood BYTES          print BYTES letters without a line end
//   idx LINE / noidx LINE    run LINE only with / without "-idx" in argv
//   crash                die by SIGSEGV
//   eof                  print the end-of-file lines and exit
//   exit CODE            exit at once
// Environment: FAKE_PLAYER_HANG_ON_QUIT=1 ignores "quit";
// FAKE_PLAYER_ANSWER_DELAY_MS delays answers; FAKE_PLAYER_PROP_<name> gives
// the answer to "get_property <name>" (time_pos: the current position;
// UNAVAILABLE: the error a video output without an equalizer gives).
// "switch_audio N" is confirmed with "ID_AUDIO_TRACK=N", as the player does.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> args;
std::string logPath;
std::string pending;
double position = 0;
bool hasIdx = false;

void logLine(const std::string& what)
{
    if (logPath.empty())
        return;
    std::string line = std::to_string(getpid()) + " " + what + "\n";
    int fd = open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!write(fd, line.data(), line.size());
        close(fd);
    }
}

void out(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            _exit(3);
        }
        done += static_cast<size_t>(n);
    }
}

std::string expand(std::string text)
{
    size_t p;
    while ((p = text.find("$FILE")) != std::string::npos)
        text.replace(p, 5, args.empty() ? "" : args.back());
    return text;
}

std::string unescape(const std::string& text)
{
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            r += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'r') r += '\r';
        else if (c == 'n') r += '\n';
        else if (c == '0') r += '\0';
        else if (c == 'x' && i + 2 < text.size() + 0) {
            r += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else r += c;
    }
    return r;
}

void handleCommand(const std::string& line)
{
    logLine("CMD " + line);
    // A command prefix that keeps a pause changes nothing else.
    const std::string keep = "pausing_keep_force ";
    const std::string cmd = line.rfind(keep, 0) == 0 ? line.substr(keep.size()) : line;
    if (cmd == "quit") {
        if (getenv("FAKE_PLAYER_HANG_ON_QUIT"))
            return;
        out("\nExiting... (Quit)\nID_EXIT=QUIT\n");
        _exit(0);
    }
    if (cmd.rfind("get_property ", 0) == 0) {
        if (const char* d = getenv("FAKE_PLAYER_ANSWER_DELAY_MS"))
            std::this_thread::sleep_for(std::chrono::milliseconds(atoi(d)));
        std::string name = cmd.substr(13);
        std::string value = "0";
        if (const char* v = getenv(("FAKE_PLAYER_PROP_" + name).c_str()))
            value = v;
        else if (name == "time_pos") {
            char buf[32];
            snprintf(buf, sizeof buf, "%.1f", position);
            value = buf;
        }
        if (value == "UNAVAILABLE")
            out("Failed to get value of property '" + name + "'.\nANS_ERROR=PROPERTY_UNAVAILABLE\n");
        else
            out("ANS_" + name + "=" + value + "\n");
    } else if (cmd.rfind("switch_audio ", 0) == 0) {
        out("ID_AUDIO_TRACK=" + cmd.substr(13) + "\n");
    } else if (cmd.rfind("seek ", 0) == 0) {
        position += atof(cmd.c_str() + 5);
        if (position < 0)
            position = 0;
    } else if (cmd.rfind("set_property time_pos ", 0) == 0) {
        position = atof(cmd.c_str() + 22);
    }
}

// Answers commands until the time has passed (forever for a negative time).
void serve(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = -1;
        if (ms >= 0) {
            left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0)
                return;
        }
        pollfd p{0, POLLIN, 0};
        int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        char buf[4096];
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            logLine("STDIN-EOF");
            _exit(0);
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string cmd = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            handleCommand(cmd);
        }
    }
}

void runLine(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    if (word == "say") {
        out(expand(rest) + "\n");
    } else if (word == "raw") {
        out(unescape(expand(rest)));
    } else if (word == "sleep") {
        serve(std::stoi(rest));
    } else if (word == "status" || word == "astatus") {
        double from, to, step;
        int ms;
        std::istringstream r(rest);
        r >> from >> to >> step >> ms;
        for (double t = from; t <= to + 1e-9; t += step) {
            position = t;
            char buf[160];
            if (word == "status")
                snprintf(buf, sizeof buf, "A:%6.1f V:%6.1f A-V:  0.000 ct:  0.000   1/  1 ??%% ??%% ??,?%% 0 0 \r", t, t);
            else
                snprintf(buf, sizeof buf, "A:%6.1f (%04.1f) of 100.0 (01:40.0)  0.2%% \r", t, t);
            out(buf);
            serve(ms);
        }
    } else if (word == "flood") {
        out(std::string(static_cast<size_t>(std::stol(rest)), 'x'));
    } else if (word == "idx") {
        if (hasIdx)
            runLine(rest);
    } else if (word == "noidx") {
        if (!hasIdx)
            runLine(rest);
    } else if (word == "crash") {
        signal(SIGSEGV, SIG_DFL);
        raise(SIGSEGV);
    } else if (word == "eof") {
        out("\nExiting... (End of file)\nID_EXIT=EOF\n");
        _exit(0);
    } else if (word == "exit") {
        _exit(std::stoi(rest));
    }
}

const char* defaultScript =
    "say MPlayer fake (C) the test suite\n"
    "say ID_FILENAME=$FILE\n"
    "say ID_DEMUXER=avi\n"
    "say ID_VIDEO_CODEC=ffodivx\n"
    "say ID_VIDEO_WIDTH=640\n"
    "say ID_VIDEO_HEIGHT=480\n"
    "say ID_LENGTH=100.00\n"
    "say ID_SEEKABLE=1\n"
    "say Starting playback...\n"
    "say VO: [x11] 640x480 => 640x480 Planar YV12\n"
    "status 0 100 0.5 50\n";

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
        hasIdx = hasIdx || args.back() == "-idx";
    }
    if (const char* dir = getenv("FAKE_PLAYER_DIR"))
        logPath = std::string(dir) + "/runs.log";
    logLine("START");
    for (int i = 0; i < argc; ++i)
        logLine(std::string("ARG ") + argv[i]);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
        logLine(std::string("CWD ") + cwd);
    const char* home = getenv("MPLAYER_HOME");
    logLine(std::string("MPLAYER_HOME ") + (home ? home : "(unset)"));
    errno = 0;
    logLine("NICE " + std::to_string(getpriority(PRIO_PROCESS, 0)));
    // Descriptors beyond the standard three that the parent leaked to us.
    int leaked = 0;
    for (int fd = 3; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1) {
            ++leaked;
            char target[512] = {};
            std::string link = "/proc/self/fd/" + std::to_string(fd);
            (void)!readlink(link.c_str(), target, sizeof target - 1);
            logLine("LEAKED " + std::to_string(fd) + " " + target);
        }
    logLine("FDS " + std::to_string(leaked));

    std::string script = defaultScript;
    if (const char* path = getenv("FAKE_PLAYER_SCRIPT")) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        script = s.str();
    }
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line))
        runLine(line);
    serve(-1);
}
