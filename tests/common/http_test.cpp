/*
 * Tests UrlReachable, DownloadFile and HttpGetBody against a local scripted server started once
 * for the suite and deleted after it. Here the status check and download take no limits, and
 * HttpGetBody takes only a byte cap. The cases check which statuses count as reachable, the
 * headers of the status check, a download that replaces its target only when complete, and capped
 * bodies with a one-line reason on failure.
 */
#include "Http.h"
#include "LocalHttpServer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const IsolatedHome Home;   // HOME, XDG folders and registry of this test program

class HttpTest : public testing::Test {
protected:
    // Shared by all cases; TearDownTestSuite deletes it.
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
        EXPECT_EQ(UrlReachable(c.address), c.reachable) << c.address;
}

TEST_F(HttpTest, StatusCheckSendsAgentCheckAndAsksForAFreshAnswer)
{
    ASSERT_TRUE(UrlReachable(url("/ok?agent")));
    // The fixture's /log lists earlier requests with their headers.
    const THttpBody log = HttpGetBody(url("/log"), 1 << 20);
    ASSERT_EQ(log.Result, THttpBody::Received);
    // The /ok line must show the agent Check and no-cache twice.
    EXPECT_NE(log.Body.find("/ok|Check|no-cache|no-cache"), std::string::npos) << log.Body;
}

TEST_F(HttpTest, DownloadReplacesTheTargetOnlyWhenComplete)
{
    TempFolder dir;
    const std::string target = dir.file("AutoUpdate.ini");

    // The downloaded file holds exactly the body of /ok.
    ASSERT_TRUE(DownloadFile(url("/ok"), target));
    EXPECT_EQ(ReadTextFile(target), "203.0.113.7");

    WriteTextFile(target, "old content");
    ASSERT_TRUE(DownloadFile(url("/found"), target)) << "a redirect is followed to the file";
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
        // Each failure must leave the earlier content in place.
        EXPECT_FALSE(DownloadFile(url(f.path), target)) << f.why;
        EXPECT_EQ(ReadTextFile(target), "old content") << f.why;
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(DownloadFile(url("/ok"), dir.file("no-such-folder/file")));
}

TEST_F(HttpTest, BodyIsBoundedAndFailuresCarryAReason)
{
    // Exactly the cap, 4096 bytes, is accepted; /large has one byte more and is refused.
    THttpBody exact = HttpGetBody(url("/exact4k"), 4096);
    EXPECT_EQ(exact.Result, THttpBody::Received);
    EXPECT_EQ(exact.Body, std::string(4096, '7'));

    EXPECT_EQ(HttpGetBody(url("/large"), 4096).Result, THttpBody::TooLarge);

    THttpBody empty = HttpGetBody(url("/empty"), 4096);
    EXPECT_EQ(empty.Result, THttpBody::Received);
    EXPECT_EQ(empty.Body, "");

    THttpBody quote = HttpGetBody(url("/quote"), 4096);
    // Quotes, a trailing space and a newline arrive unchanged.
    EXPECT_EQ(quote.Body, "10.0.0.1' OR '1'='1 \n") << "the body arrives untouched";

    for (const char* path : {"/truncated", "/missing"}) {
        THttpBody failed = HttpGetBody(url(path), 1 << 20);
        EXPECT_EQ(failed.Result, THttpBody::Failed) << path;
        EXPECT_FALSE(failed.Error.empty()) << path;
        // The reason must fit on one line.
        EXPECT_EQ(failed.Error.find('\n'), std::string::npos) << path;
    }
}

} // namespace
