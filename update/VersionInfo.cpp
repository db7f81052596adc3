/*
 * Keeps the shared VersionInfo, fills it from the executable's own version stamp, compares
 * versions and formats the notice title.
 */
#include "VersionInfo.h"
#include "TextUtil.h"

#include "ExeVersion.h"

#include <tuple>

TVersionInfo VersionInfo;

bool IsNewerVersion(const TVersionInfo& candidate, const TVersionInfo& running)
{
    return std::tie(candidate.Major, candidate.Minor, candidate.Release, candidate.Build)
        > std::tie(running.Major, running.Minor, running.Release, running.Build);
}

void ReadExeVersion()
{
    // Reset first, so a Date left by an earlier found update is cleared.
    VersionInfo = TVersionInfo{};
    const TFileVersion v = ReadOwnFileVersion();
    VersionInfo.Major = v.Major;
    VersionInfo.Minor = v.Minor;
    VersionInfo.Release = v.Release;
    VersionInfo.Build = v.Build;
}

std::string UpdateTitleText(const TVersionInfo& version)
{
    return FormatMessage("V %S.%S.%S.%S (%S) 변경사항 ",
                         {std::to_string(version.Major), std::to_string(version.Minor),
                          std::to_string(version.Release), std::to_string(version.Build), version.Date});
}
