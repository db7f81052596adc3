/*
 * Runs one update check off the GUI thread. The thread either calls AskUpdateServer directly or
 * spawns the check program with the query on its command line and reads a two-line answer through
 * a pipe. RunUpdateCheckFromCommandLine is the spawned side: it parses those arguments, runs
 * AskUpdateServer with a signal-driven cancel flag and prints encodeAnswer's text. The
 * destructor's cancel_ flag reaches both paths, and the worker hands its answer back through a
 * queued call.
 */
#include "UpdateCheckThread.h"

#include "ProgramPaths.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Not an option a user would type; the player looks for it before anything else.
constexpr const char* CheckOption = "--ask-update-server";
// An encoded answer is two short lines. Output beyond this many bytes is treated like a
// cancellation, and the child is ended.
constexpr size_t MaxAnswer = 4096;

// The static is copied by each TUpdateCheckThread when it starts, so SetUpdateCheckProgram affects
// only checks started later.
std::string& checkProgram()
{
    static std::string program;
    return program;
}

std::string versionText(const TVersionInfo& v)
{
    return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Release) + "." +
           std::to_string(v.Build);
}

bool parseVersion(const char* text, TVersionInfo& v)
{
    char rest = 0;
    return std::sscanf(text, "%d.%d.%d.%d%c", &v.Major, &v.Minor, &v.Release, &v.Build, &rest) == 4;
}

// "newer major.minor.release.build\ndate\n"
std::string encodeAnswer(const TUpdateAnswer& answer)
{
    return std::string(answer.Newer ? "1 " : "0 ") + versionText(answer.Server) + "\n" + answer.Server.Date + "\n";
}

bool decodeAnswer(const std::string& text, TUpdateAnswer& answer)
{
    const size_t first = text.find('\n');
    // The flag digit and a space must come before the first newline. The second newline must be
    // the last byte, so trailing text or a missing date line rejects the whole answer.
    if (first == std::string::npos || first < 2 || (text[0] != '0' && text[0] != '1') || text[1] != ' ')
        return false;
    const size_t second = text.find('\n', first + 1);
    if (second == std::string::npos || second + 1 != text.size())
        return false;
    // Decoding goes into a local copy, so a rejected answer leaves the caller's answer untouched.
    TUpdateAnswer decoded;
    if (!parseVersion(text.substr(2, first - 2).c_str(), decoded.Server))
        return false;
    decoded.Newer = text[0] == '1';
    decoded.Server.Date = text.substr(first + 1, second - first - 1);
    answer = decoded;
    return true;
}

// Waits up to `within` for the process to end; true once it is reaped.
bool reapWithin(pid_t pid, std::chrono::milliseconds within, int& status)
{
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        // A waitpid error other than EINTR also ends the wait, so the loop never spins on a child
        // that cannot be waited for.
        if (got == pid || (got < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Set by the SIGTERM/SIGINT handler and passed to AskUpdateServer as its cancel flag.
std::atomic<bool> childCancelled{false};

void cancelOnSignal(int)
{
    childCancelled = true;
}

} // namespace

void SetUpdateCheckProgram(std::string program)
{
    checkProgram() = std::move(program);
}

TUpdateAnswer AskUpdateServerInProcess(const std::string& program, const TUpdateQuery& query,
                                       const std::atomic<bool>* cancel)
{
    TUpdateAnswer answer;
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child. The one exception is the write end that
    // adddup2 places on its stdout, because a dup2 copy does not keep the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return answer;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string version = versionText(query.Running);
    std::vector<std::string> args = {program, CheckOption, query.Folder, version, TextPath};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: cannot start the update check: %s\n", program.c_str(), std::strerror(spawned));
        ::close(fds[0]);
        return answer;
    }

    std::string output;
    bool cancelled = false;
    for (;;) {
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Polling in 100 ms steps lets cancel be noticed quickly even while the child prints
        // nothing.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (output.size() + static_cast<size_t>(n) > MaxAnswer) {
            cancelled = true;   // no answer is that long: stop it
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);

    int status = 0;
    if (cancelled) {
        // The check ends its transfer on the signal and leaves no half file;
        // one that does not, within the bound, is ended for good.
        ::kill(pid, SIGTERM);
        // After SIGTERM, a child that is still running after 1.5 s gets SIGKILL. It is then waited
        // for without a practical limit, so it is always reaped.
        if (!reapWithin(pid, std::chrono::milliseconds(1500), status)) {
            ::kill(pid, SIGKILL);
            reapWithin(pid, std::chrono::hours(1), status);
        }
        return answer;
    }
    // Its output is closed: the process is ending (or closed it itself).
    if (!reapWithin(pid, std::chrono::seconds(5), status)) {
        ::kill(pid, SIGKILL);
        reapWithin(pid, std::chrono::hours(1), status);
        return answer;
    }
    // Only an exit with status 0 is decoded. A signal, a non-zero status or undecodable output
    // leaves the default answer, with Newer false.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        decodeAnswer(output, answer);
    return answer;
}

int RunUpdateCheckFromCommandLine(int argc, char* argv[])
{
    // Any other command line returns -1, so the caller carries on with its normal start-up.
    if (argc < 2 || std::strcmp(argv[1], CheckOption) != 0)
        return -1;
    TUpdateQuery query;
    // The data folder must be an absolute path. A trailing slash is added below because file paths
    // are built by appending names to TextPath.
    if (argc != 5 || !parseVersion(argv[3], query.Running) || argv[4][0] != '/') {
        std::fprintf(stderr, "%s: usage: %s FOLDER-ADDRESS MAJOR.MINOR.RELEASE.BUILD DATA-FOLDER/\n", argv[0],
                     CheckOption);
        return 2;
    }
    // The player ends the check by a signal, or by ending itself.
    struct sigaction action {};
    action.sa_handler = cancelOnSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    query.Folder = argv[2];
    TextPath = argv[4];
    if (TextPath.back() != '/')
        TextPath += '/';
    const TUpdateAnswer answer = AskUpdateServer(query, &childCancelled);
    // A cancelled check prints nothing and exits with 1, so the parent never decodes a partial
    // answer.
    if (childCancelled)
        return 1;
    const std::string text = encodeAnswer(answer);
    // The exit status is 0 only when every byte was written and flushed.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}

TUpdateCheckThread::TUpdateCheckThread(TUpdateQuery query, AnswerHandler onAnswer)
    : receiver_(std::make_unique<QObject>())
{
    // program is copied here, on the starting thread, so the worker never reads the shared static.
    thread_ = std::thread([this, query = std::move(query), onAnswer = std::move(onAnswer),
                           program = checkProgram()] {
        const TUpdateAnswer answer =
            program.empty() ? AskUpdateServer(query, &cancel_) : AskUpdateServerInProcess(program, query, &cancel_);
        // A cancelled check's answer is dropped rather than queued.
        if (cancel_)
            return;
        // Queued, not blocking: the starting thread may at this moment be
        // waiting for this one to end.
        QMetaObject::invokeMethod(
            receiver_.get(), [onAnswer, answer] { onAnswer(answer); }, Qt::QueuedConnection);
    });
}

TUpdateCheckThread::~TUpdateCheckThread()
{
    // Setting cancel_ before the join lets the poll loop or the fetch stop early. receiver_ is
    // destroyed after the join, and a queued call it has not yet run is discarded along with it.
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}
