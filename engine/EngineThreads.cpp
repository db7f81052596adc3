#include "EngineThreads.h"

#include "Engine.h"
#include "OutputParser.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cerrno>
#include <chrono>
#include <string>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

void PlayerExited(TPlayerLaunch* launch);

namespace {
EngineDispatcher* dispatcher = nullptr;
}

EngineDispatcher* Dispatcher()
{
    return dispatcher;
}

void CreateDispatcher()
{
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
// Output is handed to the GUI thread at most this long after it arrived. The
// player prints a status line per video frame (about 100 a second for sound
// alone); handing each over on its own wakes the GUI thread as often.
constexpr int HandOverDelayMs = 50;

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
            if (PlayerLaunch.get() == launch)
                HandlePlayerLine(line);
        });
    });
    return true;
}

void TProcessorThread::run()
{
    Data.clear();
    char buffer[1025];
    bool stopping = false;
    // Bytes read but not yet handed over, and when they must be.
    std::string held;
    std::chrono::steady_clock::time_point deadline;
    auto flush = [&] {
        if (held.empty())
            return;
        handOver(held.data(), held.size());
        held.clear();
    };
    for (;;) {
        if (!stopping) {
            pollfd fds[2] = {{outputFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            int r = ::poll(fds, 2, held.empty() ? -1 : msUntil(deadline));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                flush();
                return;
            }
            if (r == 0) {
                flush();
                continue;
            }
            if (fds[1].revents & POLLIN) {
                // Asked to finish: hand over what the ended player left in the
                // pipe (its last lines, such as the end of the file), then stop.
                flush();
                stopping = true;
                int flags = ::fcntl(outputFd_, F_GETFL);
                ::fcntl(outputFd_, F_SETFL, flags | O_NONBLOCK);
            }
        }
        ssize_t n = ::read(outputFd_, buffer, 1024);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            flush();
            return;
        }
        // A zero byte ends the text of its own chunk only.
        const void* nul = std::memchr(buffer, 0, static_cast<size_t>(n));
        const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer)
                                  : static_cast<size_t>(n);
        if (held.empty())
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HandOverDelayMs);
        held.append(buffer, length);
        if (stopping)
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
