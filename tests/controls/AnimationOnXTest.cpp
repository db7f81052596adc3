// The animations as the X server draws them, read back from their window.
#include <gtest/gtest.h>

#include <QTest>

#include "AnimationFrames.h"
#include "TempHome.h"

namespace {

TEST(AnimationOnX, ShownFramesMatchTheFile)
{
    TempHome home;
    AppPath = std::string(TOVAN_SOURCE_DIR) + "/data/";
    for (const AnimationFramesCase& c : AnimationFramesCases())
        ExpectShownFramesMatchTheFile(c, [](QWidget& panel) { ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel)); });
}

}  // namespace
