#pragma once
#include <string>
#include <string_view>
#include <vector>

// Playlist files the list reads: its own ".pls" (one name per line, as the
// save button writes it), the common "[playlist]" form of ".pls" (FileN=),
// and ".m3u" / ".m3u8" (one location per line, "#" lines are remarks).
bool IsPlayListFile(const std::string& path);

// One entry as the file names it, before it is resolved.
struct TPlayListFileEntry {
    std::string Text;
    int Ordinal = 0; // position among the file's entries
};

// The entries of a playlist file's text, in order. `current` receives the
// ordinal saved with "#TOVAN-CURRENT:" (the program's own last list), else -1.
std::vector<TPlayListFileEntry> ParsePlayListText(std::string_view text, std::string_view extension,
                                                  int* current = nullptr);

// A location of the list: an address ("scheme://...", a "file://" address
// gives its local path) or a path, absolute or relative to `folder`.
// Returns the absolute path or the address.
std::string ResolvePlayListEntry(const std::string& entry, const std::string& folder);

struct TPlayListFileContent {
    bool Read = false;
    // Existing files (absolute paths) and addresses, in the file's order.
    std::vector<std::string> Locations;
    // Entries that name no existing file.
    int Missing = 0;
    // Index in Locations of the saved current entry (or of the first entry
    // after it, when it is gone); -1 when none was saved.
    int Current = -1;
};

TPlayListFileContent ReadPlayListFile(const std::string& listPath);

// The list kept between runs: TextPath + "LastList.m3u8".
std::string LastPlayListFile();

// The text of the last list: every location in order and the current index.
// Entries that a line cannot hold (a line break in the name) are left out
// and named in `leftOut`.
std::string LastPlayListText(const std::vector<std::string>& locations, int current,
                             std::vector<std::string>* leftOut = nullptr);

// True for "scheme://..." locations (addresses, not paths).
bool IsAddressLocation(std::string_view location);

// True for a location a line-per-entry file cannot hold.
bool BreaksLine(const std::string& text);
