#include "ProgramPaths.h"

#include "RegistryStore.h"
#include "SystemInfo.h"
#include "TextUtil.h"

#include <filesystem>

std::string ProgramName;
std::string AppPath;
std::string TextPath;

namespace {

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string baseNameWithoutExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The folder that holds "Skins": beside the executable in the build tree, the
// shared data folder once installed.
std::string programDataFolder(const std::string& executable)
{
    std::string exeDir = folderOf(executable);
    if (folderExists(exeDir + "Skins"))
        return exeDir;
    // <prefix>/bin/<program> finds <prefix>/share/<program>/.
    const std::string installed =
        std::filesystem::path(exeDir + "../share/" + asciiLower(ProgramName) + "/").lexically_normal().string();
    if (folderExists(installed + "Skins"))
        return installed;
    return exeDir;
}

} // namespace

std::string ProgramRegistryKey()
{
    return "Software/" + ProgramName;
}

namespace {
// What a later write still owes the registry.
RegValues pendingValues;
} // namespace

void InitProgramPaths(PathsWrite write)
{
    InitProgramPaths(executablePath(), write);
}

bool WritePendingProgramPaths()
{
    if (pendingValues.empty())
        return true;
    Registry hkcu(RegRoot::CurrentUser);
    if (!hkcu.writeStrings(ProgramRegistryKey(), pendingValues))
        return false;
    pendingValues.clear();
    return true;
}

void InitProgramPaths(const std::string& executable, PathsWrite write)
{
    pendingValues.clear();
    ProgramName = baseNameWithoutExtension(executable);
    removeStaleRegistryTemporaries();
    Registry hkcu(RegRoot::CurrentUser);
    const std::string key = ProgramRegistryKey();

    // A stored folder that no longer holds the skins (the program was moved,
    // installed, or first run from its build tree) is found again.
    RegValues found;
    AppPath = withTrailingSlash(hkcu.readString(key, "AppPath").value_or(""));
    if (AppPath.empty() || !folderExists(AppPath + "Skins")) {
        AppPath = programDataFolder(executable);
        found.emplace_back("AppPath", AppPath);
    }
    TextPath = withTrailingSlash(hkcu.readString(key, "TextPath").value_or(""));
    if (TextPath.empty()) {
        TextPath = withTrailingSlash(dataHomeFolder()) + ProgramName + "/";
        found.emplace_back("TextPath", TextPath);
    }
    // One change of the store (the key made with it), and only on a first
    // start or after a move: both values read back means the key is there,
    // and every write waits for the disk.
    if (found.empty())
        return;
    if (write == PathsWrite::Later)
        pendingValues = std::move(found);
    else
        hkcu.writeStrings(key, found);
}
