#include "PlayerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

void UniqueFd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int makePipe(PipePair& pipe)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return 0;
}

namespace {

std::string envName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// The parent's environment with the request's entries put in their place.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const auto& x : extra)
            replaced = replaced || envName(x) == envName(entry);
        if (!replaced)
            env.push_back(std::move(entry));
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void runChild(const SpawnRequest& r, char** argv, char** envp, int errorFd)
{
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setsid();   // no controlling terminal: the player runs detached
    // Descriptors this process inherited from whoever started it stay out of
    // the player too (ours are close-on-exec already).
    (void)::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (::dup2(r.stdinFd, 0) < 0 || ::dup2(r.stdoutFd, 1) < 0 || ::dup2(r.stdoutFd, 2) < 0)
        goto fail;
    if (!r.workingFolder.empty() && ::chdir(r.workingFolder.c_str()) != 0)
        goto fail;
    if (r.setNice)
        (void)::setpriority(PRIO_PROCESS, 0, r.niceValue);   // a refused raise is fine
    ::execve(argv[0], argv, envp);
fail:
    int err = errno;
    (void)!::write(errorFd, &err, sizeof err);
    ::_exit(127);
}

} // namespace

SpawnResult spawnProcess(const SpawnRequest& request)
{
    SpawnResult result;
    if (request.argv.empty()) {
        result.error = EINVAL;
        return result;
    }
    std::vector<std::string> argvStrings = request.argv;
    std::vector<std::string> envStrings = childEnvironment(request.extraEnv);
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec) and the parent reads end of file.
    PipePair errorPipe;
    if (int e = makePipe(errorPipe)) {
        result.error = e;
        return result;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        result.error = errno;
        return result;
    }
    if (pid == 0)
        runChild(request, argv.data(), envp.data(), errorPipe.write.get());

    errorPipe.write.reset();
    int childError = 0;
    ssize_t n;
    do {
        n = ::read(errorPipe.read.get(), &childError, sizeof childError);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof childError)) {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.error = childError ? childError : ENOEXEC;
        return result;
    }
    result.pid = pid;
    return result;
}

bool processEnded(pid_t pid)
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    return info.si_pid == pid;
}

void waitProcessEnd(pid_t pid)
{
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR)
            return;
    }
}

int reapProcess(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}
