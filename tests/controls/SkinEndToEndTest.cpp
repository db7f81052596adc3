// A skin named in the settings that is missing or incomplete: the player
// still shows every picture, taken from the Default skin.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>

namespace {

// The main window of a player started with that skin name, once it has
// settled on its idle screen.
QImage IdleWindowWithSkin(const std::string& skin, std::string* output)
{
    const std::string home = desktop::makeHome();
    const std::string data = home + "/data/TovanPlayer";
    ::mkdir(data.c_str(), 0700);
    std::ofstream(data + "/TovanPlayer.ini") << "[SKIN]\nNAME=" << skin << "\n";
    QImage shot;
    {
        desktop::Program player({.home = home});
        const unsigned long window = player.mainWindow();
        if (window) {
            // The same picture for half a second: the window has finished
            // painting (a start-up busy for a moment can hold a half-laid-out
            // picture still for one grab or two).
            QImage last;
            auto since = std::chrono::steady_clock::now();
            desktop::waitUntil([&] {
                shot = desktop::grab(desktop::geometry(window));
                const auto now = std::chrono::steady_clock::now();
                if (last.isNull() || shot != last) {
                    last = shot;
                    since = now;
                }
                return now - since >= std::chrono::milliseconds(500);
            }, 10000);
        }
        *output = player.stderrText();
    }
    desktop::removeHome(home);
    return shot;
}

TEST(SkinEndToEnd, MissingSkinLooksLikeTheDefaultSkin)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    std::string defaultOutput, missingOutput;
    const QImage normal = IdleWindowWithSkin("Default", &defaultOutput);
    const QImage missing = IdleWindowWithSkin("Nowhere", &missingOutput);
    desktop::saveShot(missing, "skin-missing");
    ASSERT_FALSE(normal.isNull()) << defaultOutput;
    ASSERT_EQ(missing.size(), normal.size()) << missingOutput;
    EXPECT_EQ(missing, normal) << "see " << desktop::saveShot(normal, "skin-default");
    EXPECT_NE(missingOutput.find("Default"), std::string::npos) << missingOutput;
}

} // namespace
