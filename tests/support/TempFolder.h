#pragma once
// A private folder under /tmp, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovan-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteTextFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Points HOME, the XDG folders and the registry store into one temporary
// folder for the whole test program, so no test touches the real user's files.
class IsolatedHome {
public:
    IsolatedHome()
    {
        ::setenv("HOME", home_.path().c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            ::setenv(name, home_.path().c_str(), 1);
        ::setenv("TOVAN_REGISTRY_DIR", (home_.path() + "/registry").c_str(), 1);
        // The system's folders too: nothing of the machine is read or written.
        ::setenv("XDG_CONFIG_DIRS", (home_.path() + "/etc-xdg").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (home_.path() + "/usr-share").c_str(), 1);
        ::setenv("TOVAN_SYSTEM_CONFIG_DIR", (home_.path() + "/etc-xdg").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    const std::string& path() const { return home_.path(); }

private:
    TempFolder home_;
};
