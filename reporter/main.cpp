// Pindle: run by the installer after installing and before removing a player.
// No window and no output unless the address lookup fails half-way; the exit
// code is always 0 so the installer never stops over a report.
#include "DataBase.h"
#include "SystemInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ownFolder()
{
    const std::string exe = executablePath();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

// The platform's major version picks the association scheme. TOVAN_OS_MAJOR
// replaces it so tests can exercise both schemes on any kernel.
uint32_t platformMajor()
{
    if (const char* forced = std::getenv("TOVAN_OS_MAJOR"); forced && *forced)
        return static_cast<uint32_t>(std::strtoul(forced, nullptr, 10));
    return queryPlatformVersion().MajorVersion;
}

} // namespace

int main(int argc, char** argv)
{
    const uint32_t osMajor = platformMajor();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        TfrmDataBase frmDataBase(std::move(arguments), ownFolder(), osMajor);
        frmDataBase.DataModuleCreate();
    } catch (const PindleError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 0;
}
