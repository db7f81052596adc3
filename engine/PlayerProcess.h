#pragma once
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept
    {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Both ends of a pipe, close-on-exec.
struct PipePair {
    UniqueFd read;
    UniqueFd write;
};
// Returns errno on failure, 0 on success.
int makePipe(PipePair& pipe);

struct SpawnRequest {
    std::vector<std::string> argv;       // argv[0] is the program path
    std::string workingFolder;
    std::vector<std::string> extraEnv;   // "NAME=value", replacing inherited ones
    int niceValue = 0;
    bool setNice = false;
    int stdinFd = -1;                    // the child's standard input
    int stdoutFd = -1;                   // the child's standard output and error
};

struct SpawnResult {
    pid_t pid = -1;
    int error = 0;   // errno of the step that failed (clone, dup2, chdir, exec)
};

// Starts the program without a shell. The result names the process, or the
// errno of the step that failed; a child whose exec failed is already reaped.
SpawnResult spawnProcess(const SpawnRequest& request);

// True once the child has ended; it is not reaped, so its pid stays reserved.
bool processEnded(pid_t pid);
// Blocks until the child has ended, without reaping it.
void waitProcessEnd(pid_t pid);
// Reaps an ended child; returns its exit status as waitpid gives it.
int reapProcess(pid_t pid);
