#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

// Points HOME, the XDG folders and the registry store at a fresh temporary
// folder for the life of the object, so tests never touch the real user's files.
class TempHome {
public:
    TempHome()
    {
        char tmpl[] = "/tmp/tovan-test-XXXXXX";
        char* d = ::mkdtemp(tmpl);
        path_ = d ? d : "/tmp";
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (path_ + "/Documents").c_str(), 1);
        setenv("TOVAN_REGISTRY_DIR", (path_ + "/registry").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (path_ + "/etc-xdg").c_str(), 1);
        setenv("XDG_DATA_DIRS", (path_ + "/usr-share").c_str(), 1);
        setenv("TOVAN_SYSTEM_CONFIG_DIR", (path_ + "/etc-xdg").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~TempHome()
    {
        std::string cmd = "rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
