// The engine and the X server's screen-saver settings: playing never changes
// them, so a crash cannot leave the screen saver switched off.
#include "EngineTestSupport.h"
#include "ScreenSaver.h"

#include <X11/Xlib.h>

namespace {

class Engine : public EngineFixture {};

} // namespace

TEST_F(Engine, ScreenSaverTimeoutIsNeverTouched)
{
    // Keep-awake resets the idle timer or asks the desktop; a timeout switched
    // off at launch would stay off after a crash.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    // The settings live as long as the server has a client.
    Display* client = XOpenDisplay(nullptr);
    ASSERT_NE(client, nullptr);
    ASSERT_GE(ReadScreenSaverTimeout(), 0);
    const int before = ReadScreenSaverTimeout();
    SetScreenSaverTimeout(600);
    PlayerInfo.PLAYSCREENSAVER = true;
    OpenAndWaitPlaying(MediaFile());
    EXPECT_EQ(ReadScreenSaverTimeout(), 600);
    KillPlayer();
    ClosePlayer();
    EXPECT_EQ(ReadScreenSaverTimeout(), 600);
    SetScreenSaverTimeout(before);
    XCloseDisplay(client);
}
