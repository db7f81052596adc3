// Every engine test binary runs with its own HOME, XDG folders and registry
// folder, and a Qt application whose event loop the engine hands work to.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/tovan-engine-test-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root)
        return 1;
    const std::string base = root;
    setenv("HOME", (base + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    setenv("TOVAN_REGISTRY_DIR", (base + "/registry").c_str(), 1);
    setenv("TOVAN_TEST_ROOT", base.c_str(), 1);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (std::getenv("TOVAN_KEEP_TEST_ROOT"))
        return result;
    std::string cleanup = "rm -rf '" + base + "'";
    (void)!std::system(cleanup.c_str());
    return result;
}
