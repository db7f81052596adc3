// The main of the test programs that need a Qt application: one private home
// for the whole run (TOVAN_TEST_ROOT names it), then the application whose
// event loop the code under test hands its work to. Built three ways: a core
// application, a widget application on the offscreen platform (pixel-exact
// and independent of a window manager), and a widget application on the X
// server when there is one (keys, focus and the window manager's stacking).
#include "TempHome.h"

#include <gtest/gtest.h>

#if defined(TOVAN_TEST_WIDGETS)
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <cstdlib>

int main(int argc, char** argv)
{
    const TempHome home;
    ::setenv("TOVAN_TEST_ROOT", home.path().c_str(), 1);
#if defined(TOVAN_TEST_WIDGETS)
#if defined(TOVAN_TEST_ON_X11)
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
#else
    const bool x11 = false;
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
