/*
 * Tests the HTTP helpers UrlReachable, DownloadFile and HttpGetBody against a local scripted
 * server started once for the whole suite. Each call gets a THttpLimits with a time limit, a byte
 * cap and optionally a cancel flag. The tests cover which statuses count as reachable, headers
 * sent by the status check, and downloads that replace the target only when complete. They also
 * cover body size caps with reasons on failure, servers too slow to finish, and cancelling from
 * another thread.
 */
#include "Http.h"
#include "LocalHttpServer.h"
#include "TempFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const TempHome Home;   // HOME, XDG folders and registry of this test program

// Bounds no answer of the fixture's quick paths comes near.
THttpLimits ample(std::size_t maxBytes = 1 << 20)
{
    return THttpLimits::Within(30s, maxBytes);
}

// Counts folder entries, used to prove a failed download leaves no temporary file beside the
// target.
std::size_t filesIn(const std::string& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

class HttpTest : public testing::Test {
protected:
    // One server for all cases of the suite; TearDownTestSuite deletes it and clears the pointer.
    static void SetUpTestSuite() { server_ = new LocalHttpServer(HTTP_FIXTURE_SCRIPT); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static std::string url(const std::string& path) { return server_->url(path); }

    static LocalHttpServer* server_;
};
LocalHttpServer* HttpTest::server_ = nullptr;

TEST_F(HttpTest, ReachableOnlyFor200And302)
{
    const struct {
        std::string address;
        bool reachable;
    } cases[] = {
        {url("/ok"), true},
        {url("/empty"), true},
        {url("/found"), true},
        // The redirect itself counts; its target is not asked.
        {url("/found-missing"), true},
        {url("/missing"), false},
        {url("/error"), false},
        {"http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/ok", false},
        {"not an address", false},
        {"file:///etc/hostname", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlReachable(c.address, ample()), c.reachable) << c.address;
}

TEST_F(HttpTest, StatusCheckSendsAgentCheckAndAsksForAFreshAnswer)
{
    ASSERT_TRUE(UrlReachable(url("/ok?agent"), ample()));
    const THttpBody log = HttpGetBody(url("/log"), ample(1 << 20));
    ASSERT_EQ(log.Result, THttpBody::Received);
    // The fixture's /log lists earlier requests; the /ok line must show the agent Check and
    // no-cache twice.
    EXPECT_NE(log.Body.find("/ok|Check|no-cache|no-cache"), std::string::npos) << log.Body;
}

TEST_F(HttpTest, DownloadReplacesTheTargetOnlyWhenComplete)
{
    TempFolder dir;
    const std::string target = dir.file("AutoUpdate.ini");

    // Redirect targets and the truncated and missing paths give the target file a known content to
    // compare.
    ASSERT_TRUE(DownloadFile(url("/ok"), target, ample()));
    EXPECT_EQ(ReadTextFile(target), "203.0.113.7");

    WriteTextFile(target, "old content");
    ASSERT_TRUE(DownloadFile(url("/found"), target, ample())) << "a redirect is followed to the file";
    EXPECT_EQ(ReadTextFile(target), "203.0.113.7");

    const struct {
        const char* path;
        const char* why;
    } failures[] = {
        {"/missing", "status 404"},
        {"/truncated", "the server hangs up in the middle"},
        {"/found-missing", "the redirect leads nowhere"},
    };
    for (const auto& f : failures) {
        WriteTextFile(target, "old content");
        EXPECT_FALSE(DownloadFile(url(f.path), target, ample())) << f.why;
        // Each failure keeps the previous file, so the target is replaced only after a full
        // download.
        EXPECT_EQ(ReadTextFile(target), "old content") << f.why;
    }
    // No temporary file is left behind.
    EXPECT_EQ(filesIn(dir.path()), 1u);

    // A missing folder fails the download without creating it.
    EXPECT_FALSE(DownloadFile(url("/ok"), dir.file("no-such-folder/file"), ample()));
}

TEST_F(HttpTest, BodyIsBoundedAndFailuresCarryAReason)
{
    // A body of exactly the cap, 4096 bytes, is accepted; /large below has one more byte and is
    // refused.
    THttpBody exact = HttpGetBody(url("/exact4k"), ample(4096));
    EXPECT_EQ(exact.Result, THttpBody::Received);
    EXPECT_EQ(exact.Body, std::string(4096, '7'));

    EXPECT_EQ(HttpGetBody(url("/large"), ample(4096)).Result, THttpBody::TooLarge);

    THttpBody empty = HttpGetBody(url("/empty"), ample(4096));
    EXPECT_EQ(empty.Result, THttpBody::Received);
    EXPECT_EQ(empty.Body, "");

    THttpBody quote = HttpGetBody(url("/quote"), ample(4096));
    // Quotes, a trailing space and a newline come back as sent.
    EXPECT_EQ(quote.Body, "10.0.0.1' OR '1'='1 \n") << "the body arrives untouched";

    for (const char* path : {"/truncated", "/missing"}) {
        THttpBody failed = HttpGetBody(url(path), ample(1 << 20));
        EXPECT_EQ(failed.Result, THttpBody::Failed) << path;
        EXPECT_FALSE(failed.Error.empty()) << path;
        // The reason must fit on one line.
        EXPECT_EQ(failed.Error.find('\n'), std::string::npos) << path;
    }
}

// Servers that never finish: every kind of request ends when its time is up,
// the status check and the GET of a download sharing one time, and nothing
// of the answer is kept.
TEST_F(HttpTest, ASlowServerCostsNoMoreThanTheRequestsTime)
{
    TempFolder dir;
    const std::string target = dir.file("AutoUpdate.ini");
    // Two seconds with a 64 KiB cap; the paths send so slowly that only the time can end them.
    const auto limit = 2s;
    const auto limits = [&] { return THttpLimits::Within(limit, 64 << 10); };
    const struct {
        const char* name;
        std::function<bool()> succeeds;
    } cases[] = {
        {"status check, the headers never end", [&] { return UrlReachable(url("/slow-status"), limits()); }},
        {"download, the headers never end", [&] { return DownloadFile(url("/slow-status"), target, limits()); }},
        {"download, the body trickles", [&] { return DownloadFile(url("/trickle"), target, limits()); }},
        {"page, the body trickles",
         [&] { return HttpGetBody(url("/trickle"), limits()).Result != THttpBody::Failed; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(target, "old content");
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(c.succeeds());
        const auto took = Clock::now() - start;
        // Ending 100 ms before the limit is tolerated; earlier would mean something other than the
        // time stopped the request.
        EXPECT_GE(took, limit - 100ms) << "the server was still sending: only the time can have ended it";
        // Five seconds of slack above the limit for a loaded machine.
        EXPECT_LT(took, limit + 5s);
        EXPECT_EQ(ReadTextFile(target), "old content");
        EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file is left";
    }
}

TEST_F(HttpTest, AnAnswerPastTheCapIsRefusedNotStored)
{
    TempFolder dir;
    const std::string target = dir.file("AutoUpdate");
    const struct {
        const char* path;
        std::size_t cap;
        const char* why;
    } cases[] = {
        {"/huge", 64 << 20, "300 MiB announced"},
        {"/endless", 64 << 10, "no length given, no end"},
        {"/large", 4096, "one byte past the cap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The same cap is applied to both the body request and the download.
        EXPECT_EQ(HttpGetBody(url(c.path), THttpLimits::Within(60s, c.cap)).Result, THttpBody::TooLarge);
        WriteTextFile(target, "old content");
        EXPECT_FALSE(DownloadFile(url(c.path), target, THttpLimits::Within(60s, c.cap)));
        EXPECT_EQ(ReadTextFile(target), "old content");
        EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file is left";
    }
}

TEST_F(HttpTest, CancellingEndsARequestInFlight)
{
    std::atomic<bool> cancel{false};
    const Clock::time_point start = Clock::now();
    // Sets the flag after 500 ms while the trickling answer is still arriving.
    std::thread canceller([&] {
        std::this_thread::sleep_for(500ms);
        cancel = true;
    });
    // 120 seconds would far outlast the test, so only the flag can end it quickly.
    const THttpBody page = HttpGetBody(url("/trickle"), THttpLimits::Within(120s, 1 << 20, &cancel));
    const auto took = Clock::now() - start;
    // Joined before the checks so the thread never outlives the flag it writes.
    canceller.join();
    EXPECT_EQ(page.Result, THttpBody::Failed);
    EXPECT_LT(took, 10s) << "far less than the request's own time";
}

} // namespace
