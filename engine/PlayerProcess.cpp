#include "PlayerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <sys/mman.h>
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

// The child's half. It runs on a stack of its own but in this process's
// memory, until its exec replaces it (or it ends): system calls only, and no
// handler of this program may run in it, so every handled signal goes back
// to its default before signals are let through. The errno of the step that
// failed is left in `error`.
struct SharedChild {
    const SpawnRequest* request;
    char** argv;
    char** envp;
    int error;
};

__attribute__((no_sanitize_address)) int runChild(void* argument)
{
    auto* child = static_cast<SharedChild*>(argument);
    const SpawnRequest& r = *child->request;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) != 0)
            continue;
        if (current.sa_handler != SIG_DFL && (current.sa_handler != SIG_IGN || sig == SIGPIPE))
            ::sigaction(sig, &byDefault, nullptr);
    }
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
    ::execve(child->argv[0], child->argv, child->envp);
fail:
    child->error = errno ? errno : ENOEXEC;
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

    // The child shares this memory and this thread waits until its exec (or
    // its end): no page tables are copied and none of this process's pages
    // become copy-on-write, as they would with fork. Signals stay blocked
    // here until the child has set its own.
    constexpr size_t StackSize = 64 * 1024;
    void* stack = ::mmap(nullptr, StackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        result.error = errno;
        return result;
    }
    SharedChild child{&request, argv.data(), envp.data(), 0};
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::clone(runChild, static_cast<char*>(stack) + StackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &child);
    const int cloneError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::munmap(stack, StackSize);
    if (pid < 0) {
        result.error = cloneError;
        return result;
    }
    if (child.error != 0) {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.error = child.error;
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
