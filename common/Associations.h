#pragma once
#include "MimeApps.h"

#include <string>
#include <vector>

// One media file type the player can take over, with the text the settings
// page shows beside it.
struct TFileExtension {
    std::string Extension;    // with its dot: ".avi"
    std::string Description;
};

// The twenty extensions, in the order the page lists them and Pindle walks them.
const std::vector<TFileExtension>& FileExtensions();

// The MIME types of an extension the player opens, the one the desktop
// detects first leading ("" / empty for an unknown extension). Several
// extensions share a type (".mpg" and ".mpeg"), so taking one over takes the
// others along.
struct TMediaType {
    std::string Extension;
    std::vector<std::string> MimeTypes;
};
const std::vector<TMediaType>& MediaTypes();
std::string MimeTypeOf(const std::string& extension);
// Every type of the table once, in table order: the desktop entry's list.
std::vector<std::string> AllMimeTypes();

// The desktop file id of the program, the name its desktop entry is
// installed under and the owner the desktop records for a type:
// "kr.co.tovanplayer.TovanPlayer.desktop".
std::string DesktopFileId(const std::string& programName);

// Whether the desktop's default application for the extension's type, as
// seen in the scope, is the program.
bool IsAssociated(const std::string& extension, const std::string& programName,
                  MimeAppsScope scope = MimeAppsScope::User);

// on: the program becomes the default for the extension's type in the
// scope's mimeapps.list and the previous default is kept in the registry
// under "Software/<program>/FileExts" (for every extension of the type).
// off: while the program is the default, its entries are removed and the
// saved default, if any, is put back. A file or registry error ends the call
// for this extension silently.
void SetAssociation(const std::string& extension, bool on, const std::string& programName,
                    MimeAppsScope scope = MimeAppsScope::User);

// Tells the desktop once after a batch of SetAssociation calls.
void NotifyAssociationsChanged();
