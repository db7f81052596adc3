// The built player against an update server that trickles its answers: the
// window and the file named on the command line come at once, and closing
// the program while the check still waits neither hangs nor crashes.
#include "Desktop.h"
#include "UpdateServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(update_EndToEnd, ATricklingUpdateServerHoldsNeitherTheWindowNorTheFileNorTheClosing)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = desktop::solidClip("0x00c000");
    ASSERT_FALSE(clip.empty());

    char root[] = "/tmp/tovan-update-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(root), nullptr);
    struct Cleanup {
        std::string root;
        ~Cleanup()
        {
            for (const char* suffix : {"", ".port", ".port.trickling"})
                std::filesystem::remove_all(root + suffix);
        }
    } cleanup{root};
    UpdateServer server(root);
    ASSERT_GT(server.port(), 0) << "the update server did not start";

    const std::string home = desktop::makeHome();
    ASSERT_FALSE(home.empty());
    std::filesystem::create_directories(home + "/data/TovanPlayer");
    std::ofstream(home + "/data/TovanPlayer/TovanPlayer.ini") << "[UPDATE]\nPATH=" << server.url("/trickle/") << "\n";

    {
        desktop::Program player({.args = {clip}, .home = home});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return !player.children().empty(); }, 20000)) << player.stderrText();
        // The answer is still coming in byte by byte: nothing waited for it.
        EXPECT_TRUE(desktop::waitUntil([&] { return server.trickling() == 1; }, 10000));
        desktop::saveShot(desktop::grab(desktop::geometry(window)), "update-trickling-server");

        // Closed as a person closes it, with the check still in flight.
        desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
        desktop::key("alt+F4");
        int status = -1;
        EXPECT_TRUE(player.waitExit(10000, &status)) << "the program hangs on the check in flight";
        EXPECT_EQ(status, 0) << player.stderrText();
    }
    desktop::removeHome(home);
}

} // namespace
