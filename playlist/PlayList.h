#pragma once
#include "PlayListView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// True when the extension of the path's file name (from its last dot,
// compared in lower case) is one of the media extensions. Folders and
// similar files take only these; a file named explicitly is taken whatever
// its extension.
bool IsPlayableFile(const std::string& path);
// The open dialogs' filter: every media extension and the list files.
std::string OpenDialogFilter();

// The file-name part of a path: the text after the last "/".
std::string FileNamePart(const std::string& path);
// An entry's display text: an address as it is, a file's name decoded for
// display (the path itself stays the file system's bytes).
std::string EntryText(const std::string& location);

// The name a playlist file is written under: the chosen name with its
// extension replaced by (or, without one, extended with) ".pls".
std::string PlayListFileName(const std::string& chosen);

// Writes the list kept between runs: PlayListPaths and PlayIndex. Entries a
// line cannot hold are left out with a note on stderr. False when the file
// cannot be written.
bool SaveLastPlayList(const std::string& file);

// The key names sort and extensions match under without regard to letter
// case. Names that are not valid UTF-8 fold their ASCII letters only.
std::string FoldedLocation(const std::string& location);

// Indexes of entries by a hash of their location, for a caller that compares
// the locations themselves. Open addressing in one array of 8-byte slots:
// nothing is allocated per entry, and a lookup reads one or two slots.
class TLocationIndex {
public:
    void Clear();
    void Reserve(size_t entries);
    size_t Size() const { return size_; }
    void Add(size_t hash, int index);
    // The lowest index filed under `hash` that `matches`; -1 when none.
    template <class Matches>
    int Lowest(size_t hash, Matches&& matches) const
    {
        if (slots_.empty())
            return -1;
        const uint32_t tag = tagOf(hash);
        const size_t mask = slots_.size() - 1;
        int found = -1;
        for (size_t i = tag & mask; slots_[i].Index >= 0; i = (i + 1) & mask)
            if (slots_[i].Tag == tag && (found < 0 || slots_[i].Index < found) && matches(slots_[i].Index))
                found = slots_[i].Index;
        return found;
    }

private:
    struct Slot {
        uint32_t Tag;
        int32_t Index; // -1: empty
    };
    static uint32_t tagOf(size_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }
    void place(Slot slot);
    void grow(size_t capacity);
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

// The playlist model: PlayListPaths, PlayIndex and PlayingIndex (engine
// records) kept in step with the list control. Locations are the file
// system's bytes (an address as given); two locations are the same entry
// only when their bytes are equal, as the file system compares names. Every change of the list goes
// through here, so the duplicate index below stays in step with the paths.
class TPlayList {
public:
    // Keeps the entries' texts and selection in a store of its own until a
    // list control shows them (ShowIn).
    TPlayList();
    explicit TPlayList(PlayListView& view);
    ~TPlayList();
    TPlayList(const TPlayList&) = delete;
    TPlayList& operator=(const TPlayList&) = delete;

    PlayListView& View() { return *view_; }
    // The control takes over the entries' texts and selection; every later
    // change goes to it.
    void ShowIn(PlayListView& view);
    // The control goes away: its texts and selection go back to the store.
    // Nothing happens when another control has taken over since.
    void LeaveView(PlayListView& view);
    int Count() const;

    // Closes the player and empties both lists; both indices become -1.
    void ClearList();
    // Removes the selected entries. The current entry stays current when it
    // survives, else the entry that took its place; the playing index
    // follows its entry, or becomes -1 when that entry went.
    void RemoveSelected();
    void SelectAll();
    // Every selected block moves one place up / down; a block touching the
    // end stays. The indices are positions and do not follow the entries.
    void MoveSelectionUp();
    void MoveSelectionDown();
    // Replaces the list by one address (not current until Play).
    void SetAddress(const std::string& address);

    // Writes the display texts, CR LF after each, to the ".pls" form of the
    // chosen name. Returns false with the reason in `error`; an existing file
    // is only replaced once the new one is complete.
    bool WritePlayListFile(const std::string& chosen, std::string& writtenName,
                           std::string& error) const;

    // Dropped or chosen paths: files (whatever their extension; playlist
    // files add their entries, see AddPlayListFile) and folders; the last file
    // added becomes current. With "GENERALAUTOSORT" on, the outermost adding
    // call ends by sorting.
    void AddPaths(const std::vector<std::string>& paths);
    // Absolute locations named when the program is started: files, folders
    // (their media files in name order), addresses, and missing files (kept,
    // so the player names them when it fails). Added in the given order; the
    // first entry they give becomes current.
    void AddLocations(const std::vector<std::string>& locations);
    // Returns the index of the folder's first media file; -1 when none.
    int AddFolder(const std::string& folder);
    void AddFile(const std::string& path);
    void AddSimilarFiles(const std::string& path);
    // Adds the entries of a ".pls", ".m3u" or ".m3u8" file, each as itself
    // (no similar files); the first of them becomes current. Entries naming
    // no existing file are skipped and counted in one message.
    void AddPlayListFile(const std::string& listPath);

    // Sorts by file name in natural order ("E2" before "E10", Korean names
    // by collation); the current and the playing entry keep their entries.
    void SortByName();

    // The list kept between runs: replaces the list by the file's entries
    // and its current entry, starting nothing. False when there is no file.
    bool LoadLastList(const std::string& file);

    // Index of the entry whose location has exactly these bytes; -1 when absent.
    int IndexOf(const std::string& location) const;

private:
    struct ScanCache;
    class ScanScope;

    void appendEntry(std::string location, const std::string& text);
    // The location's index, appended first when absent.
    int ensureEntry(const std::string& location);
    int addNamedFile(const std::string& path, bool withSimilar);
    // The outermost adding call is ending.
    void addingDone(const ScanCache& scan);
    void rebuildIndex() const;
    void syncIndex() const;

    // The entries' texts and selection while no control shows them.
    std::unique_ptr<PlayListView> store_;
    PlayListView* view_;
    // Hash of a location -> its index in PlayListPaths, where the location
    // itself is compared: a list of 100,000 entries keeps no second copy of
    // every path.
    mutable TLocationIndex index_;
    mutable bool indexValid_ = false;
    // Folder listings and counts shared by the nested calls of one adding
    // operation.
    ScanCache* scan_ = nullptr;
};

// The playlist of the run, shown by the playlist window once it exists.
TPlayList& PlayListModel();
