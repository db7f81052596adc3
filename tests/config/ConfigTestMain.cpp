// The settings tests run offscreen with their own HOME, XDG folders and
// registry folder, and a widget application whose event loop the engine uses.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // mkdtemp replaces the six X's in place, so the array must be writable.
    char pattern[] = "/tmp/tovan-config-test-XXXXXX";
    const char* root = mkdtemp(pattern);
    // Without a private root the tests could touch the real home, so the run stops.
    if (!root)
        return 1;
    const std::string base = root;
    setenv("HOME", (base + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    // Settings kept in the registry store stay inside the root too.
    setenv("TOVAN_REGISTRY_DIR", (base + "/registry").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (base + "/etc-xdg").c_str(), 1);
    setenv("XDG_DATA_DIRS", (base + "/usr-share").c_str(), 1);
    // The system-scope folder and XDG_CONFIG_DIRS share etc-xdg, so system settings are seen by
    // the user as well.
    setenv("TOVAN_SYSTEM_CONFIG_DIR", (base + "/etc-xdg").c_str(), 1);
    // Removed so no desktop-specific settings file is chosen.
    unsetenv("XDG_CURRENT_DESKTOP");
    setenv("TOVAN_TEST_ROOT", base.c_str(), 1);
    // A platform set by the caller wins; otherwise no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Created before InitGoogleTest so the widgets under test have an application, and Qt strips
    // its own arguments first.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Setting this keeps the folder for inspection after a run.
    if (std::getenv("TOVAN_KEEP_TEST_ROOT"))
        return result;
    std::string cleanup = "rm -rf '" + base + "'";
    (void)!std::system(cleanup.c_str());
    return result;
}
