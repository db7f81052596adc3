/*
 * Maps media extensions to MIME types and makes the program the desktop's default application for
 * those types by editing the scope's mimeapps.list. The default it replaces is remembered in the
 * per-user registry, so that turning the association off can hand it back. For each call, Desktop
 * reads the scope's whole cascade of files once: defaults are judged across all of them, but edits
 * go only to the scope's own file, which is then saved. Work is done per MIME type rather than per
 * extension, so every extension that leads with the same type shares one saved owner.
 * NotifyAssociationsChanged is kept separate so it can run once after many changes.
 */
#include "Associations.h"

#include "RegistryStore.h"
#include "ShellNotify.h"

#include <algorithm>

namespace {

std::string savedOwnerKey(const std::string& programName)
{
    return "Software/" + programName + "/FileExts";
}

// Removes every copy of id and keeps the order of the rest, so without({a, b, a}, a) gives {b}.
std::vector<std::string> without(std::vector<std::string> ids, const std::string& id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}

// Puts id first with no duplicate of it left behind, so inFront(x, {a, x, b}) gives {x, a, b}.
std::vector<std::string> inFront(const std::string& id, const std::vector<std::string>& ids)
{
    std::vector<std::string> out{id};
    for (const std::string& other : without(ids, id))
        out.push_back(other);
    return out;
}

// The files that decide the defaults of a scope, read once per call; `own` is
// the one the scope writes.
struct Desktop {
    // When the cascade does not list the scope's own path, that path is put first, so own always
    // indexes a real file. When the cascade does list it, it keeps its place there, so precedence
    // still follows the cascade.
    explicit Desktop(MimeAppsScope scope)
    {
        const std::string ownPath = mimeAppsPath(scope);
        std::vector<std::string> paths = mimeAppsCascade(scope);
        if (std::find(paths.begin(), paths.end(), ownPath) == paths.end())
            paths.insert(paths.begin(), ownPath);
        for (const std::string& p : paths)
            files.emplace_back(p);
        own = static_cast<size_t>(std::find(paths.begin(), paths.end(), ownPath) - paths.begin());
    }
    // except skips one id, so a caller can ask who would be the default if that id were gone.
    std::string defaultFor(const std::string& mimeType, const std::string& except = {}) const
    {
        return defaultApplication(files, mimeType, except);
    }
    MimeAppsList& ownFile() { return files[own]; }

    // ownFile returns a reference into this vector, so defaultFor sees edits made through it
    // before anything is saved.
    std::vector<MimeAppsList> files;
    size_t own = 0;
};

// Extensions that share the type, whose saved owners move together.
std::vector<std::string> extensionsOfType(const std::string& mimeType)
{
    // Only a type that leads an entry counts: audio/ogg gives ".ogg" and ".oga" but not ".opus",
    // which lists it second.
    std::vector<std::string> out;
    for (const TMediaType& t : MediaTypes())
        if (!t.MimeTypes.empty() && t.MimeTypes.front() == mimeType)
            out.push_back(t.Extension);
    return out;
}

std::string savedOwner(const Registry& user, const std::string& programName, const std::string& mimeType)
{
    // Returns the first non-empty value in table order. SetAssociation writes the same owner under
    // every extension of the type, so any one of them would do.
    for (const std::string& ext : extensionsOfType(mimeType))
        if (std::string saved = user.readString(savedOwnerKey(programName), ext).value_or(""); !saved.empty())
            return saved;
    return {};
}

} // namespace

// Holds the same twenty extensions as the first twenty rows of MediaTypes, in the same order; the
// static is built on first use.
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


const std::vector<TMediaType>& MediaTypes()
{
    // The type the desktop's shared MIME database gives each name first.
    // ".dat" is the video CD's MPEG stream; ".tp" a transport stream; ".k3g"
    // and ".skm" the Korean carriers' 3GPP files.
    static const std::vector<TMediaType> table = {
        {".avi", {"video/x-msvideo"}},
        {".divx", {"video/x-msvideo"}},
        {".mpeg", {"video/mpeg"}},
        {".mpg", {"video/mpeg"}},
        {".mpe", {"video/mpeg"}},
        {".dat", {"video/mpeg"}},
        {".ts", {"video/mp2t"}},
        {".tp", {"video/mp2t"}},
        {".wmv", {"video/x-ms-wmv"}},
        {".asf", {"application/vnd.ms-asf", "video/x-ms-asf"}},
        {".mkv", {"video/x-matroska"}},
        {".mp4", {"video/mp4"}},
        {".rm", {"application/vnd.rn-realmedia"}},
        {".rmvb", {"application/vnd.rn-realmedia"}},
        {".k3g", {"video/3gpp"}},
        {".skm", {"video/3gpp"}},
        {".flv", {"video/x-flv"}},
        {".mov", {"video/quicktime"}},
        {".ogm", {"video/x-ogm+ogg"}},
        {".ogv", {"video/ogg"}},
        {".mp3", {"audio/mpeg"}},
        {".wma", {"audio/x-ms-wma"}},
        {".wav", {"audio/x-wav", "audio/wav"}},
        {".ra", {"audio/vnd.rn-realaudio"}},
        {".flac", {"audio/flac"}},
        {".ogg", {"audio/ogg", "audio/x-vorbis+ogg"}},
        {".webm", {"video/webm"}},
        {".m4v", {"video/mp4", "video/x-m4v"}},
        {".m2ts", {"video/mp2t"}},
        {".mts", {"video/mp2t"}},
        {".3gp", {"video/3gpp"}},
        {".mka", {"audio/x-matroska"}},
        {".m4a", {"audio/mp4"}},
        {".aac", {"audio/aac"}},
        {".opus", {"audio/x-opus+ogg", "audio/ogg"}},
        {".oga", {"audio/ogg"}},
    };
    return table;
}

// Matching is exact, dot and case included, so ".AVI" gives an empty string.
std::string MimeTypeOf(const std::string& extension)
{
    for (const TMediaType& t : MediaTypes())
        if (t.Extension == extension && !t.MimeTypes.empty())
            return t.MimeTypes.front();
    return {};
}

// The first time a type is seen fixes its position; video/mp4 comes from ".mp4" and is not
// repeated for ".m4v".
std::vector<std::string> AllMimeTypes()
{
    std::vector<std::string> all;
    for (const TMediaType& t : MediaTypes())
        for (const std::string& type : t.MimeTypes)
            if (std::find(all.begin(), all.end(), type) == all.end())
                all.push_back(type);
    return all;
}

std::string DesktopFileId(const std::string& programName)
{
    return "kr.co.tovanplayer." + programName + ".desktop";
}

bool IsAssociated(const std::string& extension, const std::string& programName, MimeAppsScope scope)
{
    const std::string mimeType = MimeTypeOf(extension);
    return !mimeType.empty() && !programName.empty() &&
           Desktop(scope).defaultFor(mimeType) == DesktopFileId(programName);
}

void SetAssociation(const std::string& extension, bool on, const std::string& programName, MimeAppsScope scope)
{
    const std::string mimeType = MimeTypeOf(extension);
    if (mimeType.empty() || programName.empty())
        return;
    const std::string ours = DesktopFileId(programName);
    Desktop desktop(scope);
    MimeAppsList& own = desktop.ownFile();
    const std::string current = desktop.defaultFor(mimeType);
    Registry user(RegRoot::CurrentUser);

    if (on) {
        // Never remember ourselves, so a second take-over keeps the original
        // owner. The previous default stays listed after ours: should our
        // entry go stale, the desktop falls back to it.
        if (!current.empty() && current != ours) {
            // A registry failure returns before the mimeapps file is touched, so the desktop
            // default stays as it was.
            if (!user.createKey(savedOwnerKey(programName)))
                return;
            for (const std::string& ext : extensionsOfType(mimeType))
                if (!user.writeString(savedOwnerKey(programName), ext, current))
                    return;
        }
        // For example, own defaults {b} with current default a give {a, b}, and then {ours, a, b}.
        std::vector<std::string> defaults = own.entries(DefaultApplicationsGroup, mimeType);
        if (!current.empty() && current != ours && std::find(defaults.begin(), defaults.end(), current) == defaults.end())
            defaults.insert(defaults.begin(), current);
        own.setEntries(DefaultApplicationsGroup, mimeType, inFront(ours, defaults));
        own.setEntries(AddedAssociationsGroup, mimeType, inFront(ours, own.entries(AddedAssociationsGroup, mimeType)));
        own.save();
        return;
    }

    // Give back only what we hold.
    if (current != ours)
        return;
    // Only the scope's own file is edited, so a file lower in the cascade may still name us after
    // this.
    own.setEntries(DefaultApplicationsGroup, mimeType, without(own.entries(DefaultApplicationsGroup, mimeType), ours));
    own.setEntries(AddedAssociationsGroup, mimeType, without(own.entries(AddedAssociationsGroup, mimeType), ours));
    // Here defaultFor reads the own file as just edited in memory, so if it still returns ours,
    // another file in the cascade names us.
    std::string giveTo = savedOwner(user, programName, mimeType);
    // Nothing saved, but a less important file still names us (the system's,
    // set at installation): the next default there takes over for this scope.
    if ((giveTo.empty() || giveTo == ours) && desktop.defaultFor(mimeType) == ours)
        giveTo = desktop.defaultFor(mimeType, ours);
    // The handed-back owner is put first in this file's defaults, ahead of whatever entries
    // remain.
    if (!giveTo.empty() && giveTo != ours)
        own.setEntries(DefaultApplicationsGroup, mimeType, inFront(giveTo, own.entries(DefaultApplicationsGroup, mimeType)));
    own.save();
}

void NotifyAssociationsChanged()
{
    notifyShellAssociationsChanged();
}
