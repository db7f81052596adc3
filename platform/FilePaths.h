#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <QList>
#include <QStringList>

class QUrl;

// Paths are the file system's bytes everywhere in the program: no step
// between where a path enters (the command line, a drop, a dialog, a folder
// listing) and the player's argv decodes or re-encodes it. Only what is shown
// is decoded (DisplayFileName in Cp949.h).

// True when the text starts with an address scheme ("http://", "dvd://", ...).
bool HasAddressScheme(std::string_view location);

// A location given from outside (the command line of this or another start),
// made absolute against the caller's working folder: an address stays as it
// is, a "file://" address becomes its local path, a relative path is joined
// to the folder. "." components and repeated slashes are dropped; ".." is
// kept, since through a linked folder it does not name the lexical parent.
// An empty text stays empty.
std::string AbsoluteLocation(std::string_view argument, std::string_view workingFolder);
std::vector<std::string> AbsoluteLocations(const std::vector<std::string>& arguments,
                                           std::string_view workingFolder);

// The process's working folder; empty when it cannot be read.
std::string CurrentFolder();

// What a location names, as the playlist treats it.
enum class LocationKind { Address, File, Folder, Missing };
LocationKind ClassifyLocation(const std::string& location);

// The bytes of a local file address (drops arrive as "file://" addresses,
// whose percent escapes keep every byte); empty for other addresses.
std::string LocalFilePath(const QUrl& url);
// The local files among dropped addresses, in their order.
std::vector<std::string> LocalFilePaths(const QList<QUrl>& urls);

// The bytes of a path Qt handed over as text (the file dialog). Qt's dialog
// lists only names it can decode, so these encode back to the same bytes.
std::string FileSystemPath(const QString& path);
std::vector<std::string> FileSystemPaths(const QStringList& paths);
