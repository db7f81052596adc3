// The built player against an update server that trickles its answers: the
// window and the file named on the command line come at once, and closing
// the program while the check still waits neither hangs nor crashes.
#include "Desktop.h"
#include "UpdateServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// An update folder on loopback and a private home whose settings point to it.
struct UpdateSetup {
    std::string root;
    std::unique_ptr<UpdateServer> server;
    std::string home = desktop::makeHome();

    explicit UpdateSetup(const std::string& folder)
    {
        char tmpl[] = "/tmp/tovan-update-e2e-XXXXXX";
        if (::mkdtemp(tmpl))
            root = tmpl;
        server = std::make_unique<UpdateServer>(root);
        std::filesystem::create_directories(home + "/data/TovanPlayer");
        std::ofstream(home + "/data/TovanPlayer/TovanPlayer.ini")
            << "[UPDATE]\nPATH=" << server->url(folder) << "\n";
    }
    ~UpdateSetup()
    {
        server.reset();
        for (const char* suffix : {"", ".port", ".port.trickling"})
            std::filesystem::remove_all(root + suffix);
        desktop::removeHome(home);
    }
    void publish(const std::string& name, const std::string& body) const
    {
        std::ofstream(root + "/" + name, std::ios::binary) << body;
    }
};

// The built player started with a clip on its command line, its update folder
// on the local server.
class UpdateEndToEnd : public testing::Test {
protected:
    std::unique_ptr<UpdateSetup> update;
    std::unique_ptr<desktop::Program> player;
    unsigned long window = 0;

    // Waits for the window and the clip's player process.
    void startPlaying()
    {
        const std::string clip = desktop::solidClip("0x00c000");
        ASSERT_FALSE(clip.empty());
        player = std::make_unique<desktop::Program>(desktop::Program::Options{.args = {clip}, .home = update->home});
        window = player->mainWindow();
        ASSERT_NE(window, 0u) << player->stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return !player->children().empty(); }, 20000)) << player->stderrText();
    }

    void closeLikeAPerson()
    {
        desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
        desktop::key("alt+F4");
        int status = -1;
        EXPECT_TRUE(player->waitExit(10000, &status)) << "the program hangs on closing";
        EXPECT_EQ(status, 0) << player->stderrText();
    }

    void TearDown() override
    {
        player.reset();
        update.reset();
    }
};

TEST_F(UpdateEndToEnd, ATricklingUpdateServerHoldsNeitherTheWindowNorTheFileNorTheClosing)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    update = std::make_unique<UpdateSetup>("/trickle/");
    ASSERT_GT(update->server->port(), 0) << "the update server did not start";
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // The answer is still coming in byte by byte: nothing waited for it.
    EXPECT_TRUE(desktop::waitUntil([&] { return update->server->trickling() == 1; }, 10000));
    // The check runs in a process of its own: the HTTP library never loads
    // into the player.
    const std::vector<pid_t> checks = player->children("TovanPlayer");
    ASSERT_EQ(checks.size(), 1u) << player->stderrText();
    const std::string maps = desktop::readText("/proc/" + std::to_string(player->pid()) + "/maps");
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.find("libcurl"), std::string::npos);
    desktop::saveShot(desktop::grab(desktop::geometry(window)), "update-trickling-server");

    // Closed as a person closes it, with the check still in flight; the
    // check ends with it.
    closeLikeAPerson();
    EXPECT_TRUE(desktop::waitUntil([&] {
        const std::string stat = desktop::readText("/proc/" + std::to_string(checks.front()) + "/stat");
        return stat.empty() || stat.find(") Z") != std::string::npos;
    }, 3000)) << "the check outlives the player";
}

TEST_F(UpdateEndToEnd, TheNoticeOfALaterVersionAppearsOverThePlayingWindowWhenTheAnswerArrives)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    // Every file of this folder comes a second late.
    update = std::make_unique<UpdateSetup>("/slow/");
    ASSERT_GT(update->server->port(), 0) << "the update server did not start";
    update->publish("AutoUpdate.ini", "[VERSION]\r\nMAJOR=9\r\nMINOR=1\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2030-01-02\r\n");
    update->publish("Update.txt", "- 재생 목록 정렬\r\n");
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    unsigned long notice = 0;
    ASSERT_TRUE(desktop::waitUntil([&] {
        for (unsigned long w : player->windows()) {
            const desktop::Rect r = desktop::geometry(w);
            if (r.w == 400 && r.h == 345)
                notice = w;
        }
        return notice != 0;
    }, 30000)) << player->stderrText();
    EXPECT_FALSE(player->children().empty()) << "the file plays on under the notice";
    desktop::saveShot(desktop::grab(desktop::geometry(notice)), "update-notice-arrived");

    desktop::key("Escape");
    EXPECT_TRUE(desktop::waitUntil([&] {
        const std::vector<unsigned long> shown = player->windows();
        return std::find(shown.begin(), shown.end(), notice) == shown.end();
    }, 10000));
    closeLikeAPerson();
}

} // namespace
