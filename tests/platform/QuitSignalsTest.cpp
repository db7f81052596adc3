/*
 * Tests QuitSignals, which turns SIGTERM, SIGINT and SIGHUP into callbacks run later from the Qt
 * event loop and, when destroyed, puts back the handler it replaced. Each signal is raised twice
 * with a handler already installed. Both raises must reach the callback as two calls, but only
 * once events are processed, and the earlier handler must run again only after the watcher is
 * gone.
 */
#include "QuitSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

volatile sig_atomic_t earlierHandlerRan = 0;

void earlierHandler(int)
{
    earlierHandlerRan = 1;
}

// Each signal reaches the callback on the event loop's thread, and the
// handlers in place before come back afterwards.
TEST(QuitSignals, EachSignalArrivesAsACallAndEarlierHandlersComeBack)
{
    int argc = 1;
    char name[] = "platform_quit_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        struct sigaction earlier {};
        earlier.sa_handler = earlierHandler;
        sigemptyset(&earlier.sa_mask);
        ASSERT_EQ(sigaction(sig, &earlier, nullptr), 0);
        {
            std::vector<int> seen;
            QuitSignals watcher([&](int s) { seen.push_back(s); });
            ASSERT_EQ(raise(sig), 0);
            ASSERT_EQ(raise(sig), 0);
            EXPECT_TRUE(seen.empty()) << "nothing runs inside the signal handler";
            QElapsedTimer clock;
            clock.start();
            // Events are processed in 50 ms slices for up to ten seconds, stopping as soon as both
            // calls have arrived.
            while (seen.size() < 2 && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_EQ(seen, (std::vector<int>{sig, sig}));
            EXPECT_EQ(earlierHandlerRan, 0);
        }
        ASSERT_EQ(raise(sig), 0);
        EXPECT_EQ(earlierHandlerRan, 1);
        earlierHandlerRan = 0;
        // Resetting to SIG_DFL keeps earlierHandler from carrying over into the next signal's
        // round.
        signal(sig, SIG_DFL);
    }
}

} // namespace
