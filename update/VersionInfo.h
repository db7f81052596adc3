#pragma once
#include <string>

// A program version as the update check compares it.
struct TVersionInfo {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    std::string Date;   // release date from the update description; empty for our own version
};

// The running program's version between checks; the server's version once an
// update has been found.
extern TVersionInfo VersionInfo;

// True when candidate is a later version than running: the numbers compare
// in order from Major to Build, the date not at all.
bool IsNewerVersion(const TVersionInfo& candidate, const TVersionInfo& running);

// Clears VersionInfo and fills the numbers from the version stamped into the
// running executable (0.0.0.0 when it carries none).
void ReadExeVersion();

// "V 1.2.0.5 (2024-03-01) 변경사항 " for the update notice's title.
std::string UpdateTitleText(const TVersionInfo& version);
