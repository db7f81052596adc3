#pragma once
#include <cstdint>
#include <string>

struct TOsVersion {
    uint32_t MajorVersion = 0;
    uint32_t MinorVersion = 0;
    uint32_t BuildNumber = 0;
    uint32_t PlatformId = 0;
};

// Kernel major and minor version; the platform is always the NT family (2).
TOsVersion queryPlatformVersion();

// Full path of the running executable.
std::string executablePath();

// XDG data home (no trailing slash), e.g. ~/.local/share.
std::string dataHomeFolder();
// The user's documents folder (no trailing slash).
std::string documentsFolder();
// The user's video folder (no trailing slash): XDG_VIDEOS_DIR, else the one
// of the user's folder settings, else ~/Videos.
std::string videosFolder();

// Creates a folder and its missing parents; true when it exists afterwards.
bool makeFolders(const std::string& path);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
