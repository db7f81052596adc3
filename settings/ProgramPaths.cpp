/*
 * Derives the program name from the executable and sets the globals ProgramName, AppPath (the
 * folder with shipped data such as Skins) and TextPath (the per-user text folder).
 * InitProgramPaths must run before these are read. Each path is first read from the per-user store
 * under ProgramRegistryKey; when it is missing or empty it is computed and written back, so later
 * starts reuse the stored value.
 */
#include "ProgramPaths.h"

#include "RegistryStore.h"
#include "SystemInfo.h"
#include "TextUtil.h"

std::string ProgramName;
std::string AppPath;
std::string TextPath;

namespace {

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // No slash gives "./"; "/opt/app/bin/player" gives "/opt/app/bin/".
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string baseNameWithoutExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // dot > 0 keeps a name that starts with a dot whole: ".player" stays, "player.bin" becomes
    // "player".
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
    std::string installed = exeDir + "../share/" + asciiLower(ProgramName) + "/";
    if (folderExists(installed + "Skins"))
        return installed;
    return exeDir;
}

} // namespace

std::string ProgramRegistryKey()
{
    return "Software/" + ProgramName;
}

void InitProgramPaths()
{
    InitProgramPaths(executablePath());
}

void InitProgramPaths(const std::string& executable)
{
    ProgramName = baseNameWithoutExtension(executable);
    removeStaleRegistryTemporaries();
    Registry hkcu(RegRoot::CurrentUser);
    const std::string key = ProgramRegistryKey();
    hkcu.createKey(key);

    AppPath = withTrailingSlash(hkcu.readString(key, "AppPath").value_or(""));
    if (AppPath.empty()) {
        AppPath = programDataFolder(executable);
        hkcu.writeString(key, "AppPath", AppPath);
    }
    TextPath = withTrailingSlash(hkcu.readString(key, "TextPath").value_or(""));
    if (TextPath.empty()) {
        TextPath = withTrailingSlash(dataHomeFolder()) + ProgramName + "/";
        hkcu.writeString(key, "TextPath", TextPath);
    }
}
