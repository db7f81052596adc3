#pragma once
// Points HOME, the XDG folders, the runtime folder, the registry store and the
// machine-wide settings folders into a fresh temporary folder for the life of
// the object, so a test never reads or writes the user's or the machine's
// files. TOVAN_KEEP_TEST_ROOT keeps the folder for a look after the run.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

class TempHome {
public:
    TempHome()
    {
        std::string pattern = "/tmp/tovan-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
        set("HOME", "");
        set("XDG_DATA_HOME", "/data");
        set("XDG_CONFIG_HOME", "/config");
        set("XDG_CACHE_HOME", "/cache");
        set("XDG_DOCUMENTS_DIR", "/Documents");
        set("TOVAN_REGISTRY_DIR", "/registry");
        // The runtime folder must exist and be the user's alone.
        set("XDG_RUNTIME_DIR", "/runtime");
        ::mkdir((path_ + "/runtime").c_str(), 0700);
        set("XDG_CONFIG_DIRS", "/etc-xdg");
        set("XDG_DATA_DIRS", "/usr-share");
        set("TOVAN_SYSTEM_CONFIG_DIR", "/etc-xdg");
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~TempHome()
    {
        if (std::getenv("TOVAN_KEEP_TEST_ROOT"))
            return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }

private:
    void set(const char* name, const char* sub) { ::setenv(name, (path_ + sub).c_str(), 1); }

    std::string path_;
};
