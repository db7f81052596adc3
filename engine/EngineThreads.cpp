#include "EngineThreads.h"

#include "Engine.h"
#include "OutputParser.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

void PlayerExited(TPlayerLaunch* launch);
void PlayerOutputEnded(TPlayerLaunch* launch);

namespace {
EngineDispatcher* dispatcher = nullptr;
std::atomic<bool> processExiting{false};
}

EngineDispatcher* Dispatcher()
{
    return dispatcher;
}

void CreateDispatcher()
{
    // Registered after the engine's static launches were made, so it runs
    // before they are destroyed.
    static const bool exitNoted = std::atexit([] { processExiting = true; }) == 0;
    (void)exitNoted;
    if (!dispatcher && QCoreApplication::instance()) {
        dispatcher = new EngineDispatcher(QCoreApplication::instance());
        QObject::connect(dispatcher, &QObject::destroyed, [] { dispatcher = nullptr; });
    }
}

void RunOnGuiThread(const std::function<void()>& work)
{
    if (!dispatcher || QThread::currentThread() == dispatcher->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(dispatcher, work, Qt::BlockingQueuedConnection);
}

TProcessorThread::TProcessorThread(TPlayerLaunch* launch, int outputFd, int stopFd)
    : launch_(launch), outputFd_(outputFd), stopFd_(stopFd)
{
}

namespace {
// Output is handed to the GUI thread in batches. The player prints a status
// line ending in a carriage return per video frame (about 100 a second for
// sound alone); handing each over on its own, or even waking for each, costs
// more than everything else the player process does while a file plays. A
// batch of status lines alone waits longer than one that holds other output
// (answers, identification, messages).
constexpr int StatusHandOverDelayMs = 200;
constexpr int HandOverDelayMs = 50;
// Read in one go at a batch's deadline at most; more waits for the next one.
constexpr size_t MaxBatchBytes = 64 * 1024;
constexpr size_t ChunkBytes = 1024;

int msUntil(const std::chrono::steady_clock::time_point& deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

bool TProcessorThread::handOver(const char* bytes, size_t count)
{
    // The text up to the first zero byte counts; the rest of the chunk is lost.
    const void* nul = std::memchr(bytes, 0, count);
    size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : count;
    Data.append(bytes, length);
    TPlayerLaunch* launch = launch_;
    RunOnGuiThread([this, launch] {
        // Output of a launch that has been replaced no longer reaches the
        // parser, also within one chunk once a line has relaunched the player.
        ProcessLines(Data, [launch](std::string_view line) {
            if (PlayerLaunch.get() == launch && !launch->Quitting)
                HandlePlayerLine(line);
        });
    });
    return true;
}

void TProcessorThread::run()
{
    readOutput();
    // Without the GUI thread's dispatcher (the program is ending) nobody waits
    // for the end of a player any more.
    if (Dispatcher()) {
        TPlayerLaunch* launch = launch_;
        RunOnGuiThread([launch] { PlayerOutputEnded(launch); });
    }
}

void TProcessorThread::readOutput()
{
    Data.clear();
    // Non-blocking, so that a batch takes exactly what the pipe holds.
    ::fcntl(outputFd_, F_SETFL, ::fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
    char buffer[ChunkBytes];
    // Bytes read but not yet handed over, when they must be, and whether
    // anything but status lines is among them.
    std::string held;
    held.reserve(MaxBatchBytes + ChunkBytes);
    std::chrono::steady_clock::time_point first;
    bool onlyStatus = true;
    auto deadline = [&] {
        return first + std::chrono::milliseconds(onlyStatus ? StatusHandOverDelayMs : HandOverDelayMs);
    };
    auto flush = [&] {
        if (held.empty())
            return;
        handOver(held.data(), held.size());
        held.clear();
    };
    // Reads what the pipe holds now, in chunks of at most 1024 bytes; false
    // at the end of the output or on a read error.
    auto drain = [&]() -> bool {
        while (held.size() < MaxBatchBytes) {
            const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n <= 0)
                return false;
            // A zero byte ends the text of its own chunk only.
            const void* nul = std::memchr(buffer, 0, static_cast<size_t>(n));
            const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer)
                                      : static_cast<size_t>(n);
            if (held.empty()) {
                first = std::chrono::steady_clock::now();
                onlyStatus = true;
            }
            if (onlyStatus && std::memchr(buffer, '\n', length))
                onlyStatus = false;
            held.append(buffer, length);
        }
        return true;
    };
    for (;;) {
        // While output is held only a stop request cuts the wait short; what
        // arrives meanwhile is read in one go at the deadline.
        const bool holding = !held.empty();
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {outputFd_, POLLIN, 0}};
        const int r = ::poll(fds, holding ? 1 : 2, holding ? msUntil(deadline()) : -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            flush();
            return;
        }
        if (fds[0].revents & POLLIN) {
            // Asked to finish: hand over what the ended player left in the
            // pipe (its last lines, such as the end of the file), then stop.
            while (drain() && !held.empty())
                flush();
            flush();
            return;
        }
        if (!drain()) {
            flush();
            return;
        }
        if (!held.empty() && (held.size() >= MaxBatchBytes || msUntil(deadline()) == 0))
            flush();
    }
}

TClientWaitThread::TClientWaitThread(TPlayerLaunch* launch, pid_t process)
    : launch_(launch), process_(process)
{
}

void TClientWaitThread::run()
{
    // The child stays a zombie until PlayerExited has run, so its pid cannot
    // be reused while the GUI thread may still signal it.
    waitProcessEnd(process_);
    TPlayerLaunch* launch = launch_;
    RunOnGuiThread([launch] { PlayerExited(launch); });
    (void)reapProcess(process_);
}

TPlayerLaunch::TPlayerLaunch() = default;

TPlayerLaunch::~TPlayerLaunch()
{
    if (processExiting) {
        // exit() was called on the GUI thread (Qt does so when the X
        // connection breaks): a worker may be waiting for that thread, which
        // never answers again, so waiting for the workers would hang the
        // process for good. The player goes; the workers end with the process.
        if (!Exited && Process > 0)
            ::kill(Process, SIGKILL);
        (void)WaitThread.release();
        (void)ReaderThread.release();
        return;
    }
    AskReaderToStop();
    if (WaitThread)
        WaitThread->wait();
    if (ReaderThread)
        ReaderThread->wait();
}

void TPlayerLaunch::CreateThreads()
{
    StopReader.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    WaitThread = std::make_unique<TClientWaitThread>(this, Process);
    ReaderThread = std::make_unique<TProcessorThread>(this, Output.get(), StopReader.get());
}

void TPlayerLaunch::StartThreads()
{
    WaitThread->start();
    ReaderThread->start();
    ThreadsStarted = true;
}

void TPlayerLaunch::AskReaderToStop()
{
    if (StopReader.valid()) {
        uint64_t one = 1;
        (void)!::write(StopReader.get(), &one, sizeof one);
    }
}

bool TPlayerLaunch::WorkersDone() const
{
    if (!ThreadsStarted)
        return true;
    return WaitThread->isFinished() && ReaderThread->isFinished();
}
