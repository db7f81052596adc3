/*
 * Answers platform questions from the kernel, /proc, environment variables and Qt's standard
 * paths. Each folder lookup falls back step by step to a path under HOME and finally /tmp. The
 * folder helpers call mkdir and stat directly.
 */
#include "SystemInfo.h"

#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

TOsVersion queryPlatformVersion()
{
    TOsVersion v;
    v.PlatformId = 2;
    struct utsname u {};
    if (uname(&u) == 0) {
        unsigned major = 0, minor = 0;
        // Reads the leading numbers of the kernel release, so "6.8.0-45-generic" gives 6 and 8;
        // with only a major number, the minor stays 0.
        if (std::sscanf(u.release, "%u.%u", &major, &minor) >= 1) {
            v.MajorVersion = major;
            v.MinorVersion = minor;
        }
    }
    return v;
}

std::string executablePath()
{
    char buf[4096];
    // readlink writes no terminator, so one byte of the buffer is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    buf[n] = 0;
    return buf;
}

std::string dataHomeFolder()
{
    // A relative XDG_DATA_HOME is ignored, as is a relative XDG_VIDEOS_DIR below; HOME only needs
    // to be non-empty.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return x;
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share";
    return "/tmp";
}

std::string documentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty())
        return docs.toStdString();
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/Documents";
    return "/tmp";
}

std::string videosFolder()
{
    if (const char* v = std::getenv("XDG_VIDEOS_DIR"); v && *v == '/')
        return v;
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!movies.isEmpty())
        return movies.toStdString();
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/Videos";
    return "/tmp";
}

bool makeFolders(const std::string& path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if ((i == path.size() || path[i] == '/') && !partial.empty()) {
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size())
            partial.push_back(path[i]);
    }
    // Checked again at the end, so a path whose last part is an existing file gives false.
    return folderExists(path);
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
