#include "Associations.h"

#include "RegistryStore.h"
#include "ShellNotify.h"

#include <optional>

namespace {

// Where the current owner of an extension lives in one of the two schemes.
struct OwnerLocation {
    RegRoot root;
    std::string key;
    std::string value;
};

OwnerLocation ownerLocation(const std::string& extension, uint32_t osMajor)
{
    if (osMajor == 6)
        return {RegRoot::CurrentUser,
                "Software/Microsoft/Windows/CurrentVersion/Explorer/FileExts/" + extension + "/UserChoice",
                "Progid"};
    return {RegRoot::ClassesRoot, extension, ""};
}

std::string savedOwnerKey(const std::string& programName)
{
    return "Software/" + programName + "/FileExts";
}

} // namespace

const std::vector<TFileExtension>& FileExtensions()
{
    static const std::vector<TFileExtension> list = {
        {".avi", "비디오 파일"},
        {".divx", "비디오 파일"},
        {".mpeg", "MPEG 동영상 파일"},
        {".mpg", "MPEG 동영상 파일"},
        {".mpe", "MPEG 동영상 파일"},
        {".dat", "MPEG 동영상 파일"},
        {".ts", "MPEG 동영상 파일"},
        {".tp", "MPEG 동영상 파일"},
        {".wmv", "Windows 미디어 파일"},
        {".asf", "Windows 미디어 파일"},
        {".mkv", "Matroska 동영상 파일"},
        {".mp4", "MPEG-4 동영상 파일"},
        {".rm", "RealMedia 동영상 파일"},
        {".rmvb", "RealMedia 동영상 파일"},
        {".k3g", "핸드폰 동영상 파일"},
        {".skm", "핸드폰 동영상 파일"},
        {".flv", "FLASH 동영상 파일"},
        {".mov", "MOV 동영상 파일"},
        {".ogm", "OGM 동영상 파일"},
        {".ogv", "OGM 동영상 파일"},
    };
    return list;
}

std::string ProgramIdentifier(const std::string& programName, const std::string& extension)
{
    return programName + extension;
}

bool IsAssociated(const std::string& extension, const std::string& programName, uint32_t osMajor)
{
    const OwnerLocation where = ownerLocation(extension, osMajor);
    const std::optional<std::string> owner = Registry(where.root).readString(where.key, where.value);
    // The identifier must match exactly; a differently cased one is someone else's.
    return owner && *owner == ProgramIdentifier(programName, extension);
}

void SetAssociation(const std::string& extension, bool on, const std::string& programName, uint32_t osMajor)
{
    const std::string identifier = ProgramIdentifier(programName, extension);
    const std::string savedKey = savedOwnerKey(programName);
    Registry user(RegRoot::CurrentUser);
    const std::string saved = user.readString(savedKey, extension).value_or("");

    const OwnerLocation where = ownerLocation(extension, osMajor);
    Registry ownerRoot(where.root);
    const std::string current = ownerRoot.readString(where.key, where.value).value_or("");

    if (on) {
        if (!user.createKey(savedKey) || !ownerRoot.writeString(where.key, where.value, identifier))
            return;
        // Never remember ourselves as the previous owner, so a second take-over
        // keeps the original owner.
        if (!current.empty() && current != identifier)
            user.writeString(savedKey, extension, current);
        return;
    }

    // Give back only what we hold, and only to an owner we remembered.
    if (saved.empty() || current != identifier)
        return;
    if (osMajor == 6 && saved == identifier)
        return;
    ownerRoot.writeString(where.key, where.value, saved);
}

void NotifyAssociationsChanged()
{
    notifyShellAssociationsChanged();
}
