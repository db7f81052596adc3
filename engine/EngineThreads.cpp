#include "EngineThreads.h"

#include "Engine.h"
#include "OutputParser.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cerrno>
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
    for (;;) {
        if (!stopping) {
            pollfd fds[2] = {{outputFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            int r = ::poll(fds, 2, -1);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents & POLLIN) {
                // Asked to finish: hand over what the ended player left in the
                // pipe (its last lines, such as the end of the file), then stop.
                stopping = true;
                int flags = ::fcntl(outputFd_, F_GETFL);
                ::fcntl(outputFd_, F_SETFL, flags | O_NONBLOCK);
            }
        }
        ssize_t n = ::read(outputFd_, buffer, 1024);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        handOver(buffer, static_cast<size_t>(n));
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
