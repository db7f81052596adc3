#include "VersionInfo.h"

#include "ExeVersion.h"

TVersionInfo VersionInfo;

void ReadExeVersion()
{
    VersionInfo = TVersionInfo{};
    const TFileVersion v = ReadOwnFileVersion();
    VersionInfo.Major = v.Major;
    VersionInfo.Minor = v.Minor;
    VersionInfo.Release = v.Release;
    VersionInfo.Build = v.Build;
}

namespace {

// Fills each "%S" of the pattern with the next value; "%%" is a percent sign.
std::string fillPattern(const std::string& pattern, const std::string (&values)[5])
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'S' && next < std::size(values)) {
                out += values[next++];
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace

std::string UpdateTitleText(const TVersionInfo& version)
{
    const std::string values[5] = {std::to_string(version.Major), std::to_string(version.Minor),
                                   std::to_string(version.Release), std::to_string(version.Build),
                                   version.Date};
    return fillPattern("V %S.%S.%S.%S (%S) 변경사항 ", values);
}
