/*
 * Passes SIGTERM, SIGINT and SIGHUP to the Qt event loop through a socket pair: the handler writes
 * the signal number as one byte to fds_[0], a QSocketNotifier on fds_[1] calls Drain, and Drain
 * hands each byte to the callback. writeEnd and previous belong to the whole file, so only one
 * instance may exist.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Watched[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t writeEnd = -1;
struct sigaction previous[std::size(Watched)];

void onSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0 && ::write(writeEnd, &number, 1) < 0) {
        // A full pair already holds a request; nothing more to say.
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        std::perror("QuitSignals: socketpair");
        fds_[0] = fds_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    // Set before the handlers go in, so a signal arriving at once finds a write end; the
    // destructor undoes these steps in reverse order.
    writeEnd = fds_[0];
    for (size_t i = 0; i < std::size(Watched); ++i) {
        struct sigaction sa {};
        sa.sa_handler = ::onSignal;
        sigemptyset(&sa.sa_mask);
        // Interrupted system calls resume, so no code of the program sees EINTR for this.
        sa.sa_flags = SA_RESTART;
        ::sigaction(Watched[i], &sa, &previous[i]);
    }
}

QuitSignals::~QuitSignals()
{
    if (fds_[0] < 0)
        return;
    for (size_t i = 0; i < std::size(Watched); ++i)
        ::sigaction(Watched[i], &previous[i], nullptr);
    writeEnd = -1;
    notifier_.reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void QuitSignals::Drain()
{
    unsigned char numbers[16];
    ssize_t n;
    // The non-blocking end makes read fail once the pair is empty, which ends the loop.
    while ((n = ::read(fds_[1], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            onSignal_(numbers[i]);
}
