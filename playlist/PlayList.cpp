#include "PlayList.h"

#include "PlaybackEngine.h"
#include "PlayListFile.h"
#include "PlayOrder.h"
#include "Records.h"
#include "TextUtil.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "AtomicFile.h"
#include "Cp949.h"
#include "FilePaths.h"

namespace {

// Saved lists at least this long give their reading's freed heap back.
constexpr size_t TrimAfterEntries = 10000;

// The one list of media extensions: folders, similar files and the open
// dialogs take these. A file named explicitly plays whatever its extension.
constexpr std::array<std::string_view, 36> PlayableExtensions = {
    ".avi", ".divx", ".mpeg", ".mpg", ".mpe", ".dat", ".ts", ".tp", ".wmv",
    ".asf", ".mkv", ".mp4", ".rm", ".rmvb", ".k3g", ".skm", ".flv", ".mov",
    ".ogm", ".ogv", ".webm", ".m4v", ".m2ts", ".mts", ".3gp",
    ".mp3", ".wma", ".wav", ".ra", ".flac", ".ogg", ".mka", ".m4a", ".aac", ".opus", ".oga",
};

// The extension of the file-name part, from its last dot; empty without one.
std::string_view extensionOf(std::string_view path)
{
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One entry of a folder listing. `plain` stands for the only attribute set
// the adding rules take: a regular file (links to one included), not hidden,
// writable by the user.
struct FolderEntry {
    std::string name;
    bool plain = false;
};

struct FolderListing {
    bool ok = false;
    std::vector<FolderEntry> entries; // name order without regard to case
    // Folded extension -> positions in `entries`, sorted byte-wise by name,
    // so the names starting with a stem form one range.
    std::unordered_map<std::string, std::vector<int>> byExtension;
    bool byExtensionBuilt = false;
    // Stem + extension pairs already taken from this listing.
    std::unordered_set<std::string> similarDone;
};

FolderListing readFolder(const std::string& folder)
{
    FolderListing listing;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return listing;
    listing.ok = true;
    const int fd = ::dirfd(dir);
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.name = std::move(name);
        if (entry.name[0] != '.') {
            struct stat st {};
            // An entry that vanished since the listing fails here and is skipped.
            // Read-only: the user cannot write it. Root passes every access
            // check, so a file without any write permission counts as well.
            entry.plain = ::fstatat(fd, entry.name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)
                && (st.st_mode & 0222) != 0 && ::faccessat(fd, entry.name.c_str(), W_OK, 0) == 0;
        }
        listing.entries.push_back(std::move(entry));
    }
    ::closedir(dir);

    // A directory lists in no useful order; episodes must come out in order.
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(listing.entries.size());
    for (size_t i = 0; i < listing.entries.size(); ++i)
        keys.emplace_back(FoldedLocation(listing.entries[i].name), static_cast<int>(i));
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return listing.entries[a.second].name < listing.entries[b.second].name;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(keys.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(listing.entries[k.second]));
    listing.entries = std::move(sorted);
    return listing;
}

void buildExtensionIndex(FolderListing& listing)
{
    if (listing.byExtensionBuilt)
        return;
    listing.byExtensionBuilt = true;
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        std::string_view ext = extensionOf(listing.entries[i].name);
        if (!ext.empty())
            listing.byExtension[FoldedLocation(std::string(ext))].push_back(static_cast<int>(i));
    }
    for (auto& [ext, positions] : listing.byExtension)
        std::sort(positions.begin(), positions.end(),
                  [&](int a, int b) { return listing.entries[a].name < listing.entries[b].name; });
}

// One message for the entries of the playlist files of one operation that
// named no existing file; it outlasts the Play that may follow.
void queueSkippedNotice(int missing)
{
    PlayOrder().QueueNotice(FormatMessage("[ 찾을 수 없는 파일 %S개 건너뜀 ]", {std::to_string(missing)}));
}

void noteLineBreakLeftOut(const std::string& file)
{
    std::fprintf(stderr, "TovanPlayer: %s: left out an entry whose name holds a line break\n", file.c_str());
}

// Drops the elements at the given indices (ascending, no repeats).
template <typename T>
void eraseIndices(std::vector<T>& items, const std::vector<int>& ascending)
{
    size_t next = 0, kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (next < ascending.size() && ascending[next] == static_cast<int>(i)) {
            ++next;
            continue;
        }
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

// The entries' texts and selection while no list control shows them.
class ItemStore : public PlayListView {
public:
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int index) const override { return valid(index) ? items_[index].text : std::string(); }
    void AppendItem(const std::string& text) override { items_.push_back({text, false}); }
    void RemoveItems(const std::vector<int>& ascending) override { eraseIndices(items_, ascending); }
    void ClearItems() override { items_.clear(); }
    void SwapItems(int a, int b) override
    {
        if (valid(a) && valid(b))
            std::swap(items_[a].text, items_[b].text);
    }
    bool IsSelected(int index) const override { return valid(index) && items_[index].selected; }
    // -1 selects or deselects every item, as the list control does.
    void SetSelected(int index, bool selected) override
    {
        if (index < 0) {
            for (Item& item : items_)
                item.selected = selected;
        } else if (valid(index)) {
            items_[index].selected = selected;
        }
    }
    void SelectAllItems() override { SetSelected(-1, true); }
    std::vector<int> SelectedIndexes() const override
    {
        std::vector<int> selected;
        for (int i = 0; i < ItemCount(); ++i)
            if (items_[i].selected)
                selected.push_back(i);
        return selected;
    }
    // Only a control has an item the user moved to.
    int FocusedItem() const override { return -1; }
    void BeginUpdate() override {}
    void EndUpdate() override {}

private:
    struct Item {
        std::string text;
        bool selected = false;
    };
    bool valid(int index) const { return index >= 0 && index < ItemCount(); }
    std::vector<Item> items_;
};

// Replaces what the view shows by the texts, the given indices selected.
void showItems(PlayListView& view, const std::vector<std::string>& texts, const std::vector<int>& selected)
{
    PlayListUpdateScope update(view);
    view.ClearItems();
    for (const std::string& text : texts)
        view.AppendItem(text);
    for (int i : selected)
        view.SetSelected(i, true);
}

// The texts and selection of one view shown by another.
void copyItems(const PlayListView& from, PlayListView& to)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(from.ItemCount()));
    for (int i = 0; i < from.ItemCount(); ++i)
        texts.push_back(from.ItemText(i));
    showItems(to, texts, from.SelectedIndexes());
}

} // namespace

bool IsPlayableFile(const std::string& path)
{
    std::string ext = asciiLower(extensionOf(path));
    return std::find(PlayableExtensions.begin(), PlayableExtensions.end(), ext) != PlayableExtensions.end();
}

std::string OpenDialogFilter()
{
    std::string patterns;
    for (std::string_view ext : PlayableExtensions) {
        patterns += '*';
        patterns += ext;
        patterns += ' ';
    }
    const std::string lists = "*.pls *.m3u *.m3u8";
    return "재생 가능한 파일 (" + patterns + lists + ");;리스트 (" + lists + ")";
}

std::string FileNamePart(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string EntryText(const std::string& location)
{
    return HasAddressScheme(location) ? location : DisplayFileName(FileNamePart(location));
}

std::string PlayListFileName(const std::string& chosen)
{
    size_t slash = chosen.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = chosen.rfind('.');
    // A leading dot names a hidden file; it does not start an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return chosen + ".pls";
    return chosen.substr(0, dot) + ".pls";
}

std::string FoldedLocation(const std::string& location)
{
    if (isAscii(location))
        return asciiLower(location);
    if (!IsUtf8(location))
        return asciiLower(location); // such names sort by their bytes
    return QString::fromStdString(location).toCaseFolded().toStdString();
}

struct TPlayList::ScanCache {
    std::unordered_map<std::string, FolderListing> folders;
    // Entries of playlist files that named no existing file.
    int missing = 0;

    FolderListing& listing(const std::string& folder)
    {
        auto it = folders.find(folder);
        if (it == folders.end())
            it = folders.emplace(folder, readFolder(folder)).first;
        return it->second;
    }
};

// The outermost adding call owns the folder listings; the calls it makes
// share them, so a folder is read once per operation however many of its
// files are added.
class TPlayList::ScanScope {
public:
    explicit ScanScope(TPlayList& list) : list_(list)
    {
        if (!list_.scan_) {
            owned_ = std::make_unique<ScanCache>();
            list_.scan_ = owned_.get();
        }
    }
    ~ScanScope()
    {
        if (!owned_)
            return;
        list_.scan_ = nullptr;
        list_.addingDone(*owned_);
    }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;

private:
    TPlayList& list_;
    std::unique_ptr<ScanCache> owned_;
};

TPlayList::TPlayList() : store_(std::make_unique<ItemStore>()), view_(store_.get()) {}

TPlayList::TPlayList(PlayListView& view) : store_(std::make_unique<ItemStore>()), view_(&view) {}

TPlayList::~TPlayList() = default;

void TPlayList::ShowIn(PlayListView& view)
{
    if (&view == view_)
        return;
    copyItems(*view_, view);
    if (view_ == store_.get())
        store_->ClearItems();
    view_ = &view;
}

void TPlayList::LeaveView(PlayListView& view)
{
    if (&view != view_)
        return;
    copyItems(view, *store_);
    view_ = store_.get();
}

TPlayList& PlayListModel()
{
    static TPlayList model;
    return model;
}

int TPlayList::Count() const
{
    return static_cast<int>(::PlayListPaths.size());
}

void TLocationIndex::Clear()
{
    std::vector<Slot>().swap(slots_);
    size_ = 0;
}

void TLocationIndex::Reserve(size_t entries)
{
    size_t capacity = 16;
    while (capacity < entries * 2)
        capacity *= 2;
    if (capacity > slots_.size())
        grow(capacity);
}

void TLocationIndex::Add(size_t hash, int index)
{
    if ((size_ + 1) * 2 > slots_.size())
        grow(std::max<size_t>(16, slots_.size() * 2));
    place({tagOf(hash), index});
    ++size_;
}

void TLocationIndex::place(Slot slot)
{
    const size_t mask = slots_.size() - 1;
    size_t i = slot.Tag & mask;
    while (slots_[i].Index >= 0)
        i = (i + 1) & mask;
    slots_[i] = slot;
}

void TLocationIndex::grow(size_t capacity)
{
    std::vector<Slot> old(capacity, Slot{0, -1});
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.Index >= 0)
            place(slot);
}

void TPlayList::rebuildIndex() const
{
    index_.Clear();
    index_.Reserve(::PlayListPaths.size());
    for (size_t i = 0; i < ::PlayListPaths.size(); ++i)
        index_.Add(std::hash<std::string>{}(::PlayListPaths[i]), static_cast<int>(i));
    indexValid_ = true;
}

void TPlayList::syncIndex() const
{
    // The engine records can also be reset from outside (start-up, tests).
    if (!indexValid_ || index_.Size() != ::PlayListPaths.size())
        rebuildIndex();
}

int TPlayList::IndexOf(const std::string& location) const
{
    syncIndex();
    return index_.Lowest(std::hash<std::string>{}(location),
                         [&](int i) { return ::PlayListPaths[static_cast<size_t>(i)] == location; });
}

void TPlayList::appendEntry(std::string location, const std::string& text)
{
    syncIndex();
    const size_t hash = std::hash<std::string>{}(location);
    ::PlayListPaths.push_back(std::move(location));
    view_->AppendItem(text);
    index_.Add(hash, static_cast<int>(::PlayListPaths.size() - 1));
}

void TPlayList::ClearList()
{
    PlayerEngine().ClosePlayer();
    PlayIndex = -1;
    PlayingIndex = -1;
    ::PlayListPaths.clear();
    view_->ClearItems();
    index_.Clear();
    indexValid_ = true;
    PlayOrder().ResetRound();
}

void TPlayList::RemoveSelected()
{
    const std::vector<int> gone = view_->SelectedIndexes();
    if (gone.empty())
        return;
    const int oldCount = Count();
    const int newCount = oldCount - static_cast<int>(gone.size());
    auto removedBefore = [&](int index) {
        return static_cast<int>(std::lower_bound(gone.begin(), gone.end(), index) - gone.begin());
    };
    auto isGone = [&](int index) { return std::binary_search(gone.begin(), gone.end(), index); };

    int newPlay = -1;
    if (newCount > 0 && PlayIndex >= 0) {
        // A surviving entry keeps its place in the order; a removed one hands
        // over to the next survivor, or the last entry when none follows.
        int from = std::min(PlayIndex, oldCount);
        newPlay = std::min(from - removedBefore(from), newCount - 1);
    }
    int newPlaying = -1;
    if (PlayingIndex >= 0 && PlayingIndex < oldCount && !isGone(PlayingIndex))
        newPlaying = PlayingIndex - removedBefore(PlayingIndex);

    eraseIndices(::PlayListPaths, gone);
    {
        PlayListUpdateScope update(*view_);
        view_->RemoveItems(gone);
    }
    PlayIndex = newPlay;
    PlayingIndex = newPlaying;
    indexValid_ = false;
}

void TPlayList::SelectAll()
{
    if (Count() > 0)
        view_->SelectAllItems();
}

void TPlayList::MoveSelectionUp()
{
    const int count = Count();
    if (count < 2)
        return;
    PlayListUpdateScope update(*view_);
    for (int i = 1; i < count; ++i) {
        if (view_->IsSelected(i) && !view_->IsSelected(i - 1)) {
            std::swap(::PlayListPaths[i], ::PlayListPaths[i - 1]);
            view_->SwapItems(i, i - 1);
            view_->SetSelected(i - 1, true);
            view_->SetSelected(i, false);
            indexValid_ = false;
        }
    }
}

void TPlayList::MoveSelectionDown()
{
    const int count = Count();
    if (count < 2)
        return;
    PlayListUpdateScope update(*view_);
    for (int i = count - 2; i >= 0; --i) {
        if (view_->IsSelected(i) && !view_->IsSelected(i + 1)) {
            std::swap(::PlayListPaths[i], ::PlayListPaths[i + 1]);
            view_->SwapItems(i, i + 1);
            view_->SetSelected(i + 1, true);
            view_->SetSelected(i, false);
            indexValid_ = false;
        }
    }
}

void TPlayList::SetAddress(const std::string& address)
{
    if (address.empty())
        return;
    ClearList();
    appendEntry(address, address);
}

int TPlayList::ensureEntry(const std::string& location)
{
    int index = IndexOf(location);
    if (index < 0) {
        appendEntry(location, EntryText(location));
        index = Count() - 1;
    }
    return index;
}

bool TPlayList::WritePlayListFile(const std::string& chosen, std::string& writtenName,
                                  std::string& error) const
{
    writtenName.clear();
    error.clear();
    const int count = view_->ItemCount();
    if (count == 0 || chosen.empty())
        return false;
    const std::string name = PlayListFileName(chosen);
    std::string content;
    for (int i = 0; i < count; ++i) {
        std::string text = view_->ItemText(i);
        // A line break inside a name would split it into two entries.
        if (BreaksLine(text)) {
            noteLineBreakLeftOut(name);
            continue;
        }
        content += text;
        content += "\r\n";
    }
    if (!writeFileAtomically(name, content)) {
        error = "Cannot create file \"" + name + "\". " + std::strerror(errno);
        return false;
    }
    writtenName = name;
    return true;
}

void TPlayList::AddPaths(const std::vector<std::string>& paths)
{
    ScanScope scan(*this);
    PlayListUpdateScope update(*view_);
    for (const std::string& path : paths) {
        if (!isRegularFile(path))
            AddFolder(path);
        else
            AddFile(path);
    }
}

void TPlayList::AddLocations(const std::vector<std::string>& locations)
{
    ScanScope scan(*this);
    PlayListUpdateScope update(*view_);
    // Siblings of one named file fill the list around it; several names are
    // a list of their own, kept in the order given.
    const bool withSimilar = locations.size() == 1;
    int first = -1;
    for (const std::string& location : locations) {
        int added = -1;
        switch (ClassifyLocation(location)) {
        case LocationKind::Folder:
            added = AddFolder(location);
            break;
        case LocationKind::File:
            if (IsPlayListFile(location)) {
                AddPlayListFile(location);
                added = PlayIndex;
            } else {
                added = addNamedFile(location, withSimilar);
            }
            break;
        case LocationKind::Address:
        case LocationKind::Missing: // the player says why it cannot open it
            added = ensureEntry(location);
            break;
        }
        if (first < 0)
            first = added;
    }
    if (first >= 0)
        PlayIndex = first;
}

int TPlayList::AddFolder(const std::string& folder)
{
    if (folder.empty())
        return -1;
    ScanScope scan(*this);
    PlayListUpdateScope update(*view_);
    const std::string prefix = withTrailingSlash(folder);
    const FolderListing& listing = scan_->listing(prefix);
    int first = -1;
    for (const FolderEntry& entry : listing.entries) {
        if (entry.name[0] == '.' || !entry.plain)
            continue;
        std::string path = prefix + entry.name;
        if (IsPlayableFile(path)) {
            AddFile(path);
            if (first < 0)
                first = IndexOf(path);
        }
    }
    return first;
}

void TPlayList::AddFile(const std::string& path)
{
    if (path.empty() || !isRegularFile(path))
        return;
    if (IsPlayListFile(path)) {
        AddPlayListFile(path);
        return;
    }
    ScanScope scan(*this);
    PlayListUpdateScope update(*view_);
    PlayIndex = addNamedFile(path, true);
}

int TPlayList::addNamedFile(const std::string& path, bool withSimilar)
{
    // The similar-files rule is a rule of the media extensions.
    if (withSimilar && PlayerInfo.GENERALNEARFILEADD && IsPlayableFile(path))
        AddSimilarFiles(path);
    return ensureEntry(path);
}

void TPlayList::AddPlayListFile(const std::string& listPath)
{
    const TPlayListFileContent content = ReadPlayListFile(listPath);
    if (!content.Read)
        return;
    ScanScope scan(*this);
    PlayListUpdateScope update(*view_);
    scan_->missing += content.Missing;
    int first = -1;
    for (const std::string& location : content.Locations) {
        if (!IsAddressLocation(location) && !IsPlayableFile(location))
            continue;
        PlayIndex = ensureEntry(location);
        if (first < 0)
            first = PlayIndex;
    }
    // A list plays from its top.
    if (first >= 0)
        PlayIndex = first;
}

void TPlayList::addingDone(const ScanCache& scan)
{
    if (PlayerInfo.GENERALAUTOSORT)
        SortByName();
    if (scan.missing > 0)
        queueSkippedNotice(scan.missing);
}

void TPlayList::SortByName()
{
    const int count = Count();
    if (count < 2)
        return;
    QCollator collator{QLocale(QLocale::Korean, QLocale::SouthKorea)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(count));
    for (const std::string& location : ::PlayListPaths) {
        const std::string name = FileNamePart(location);
        keys.push_back(collator.sortKey(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return c != 0 ? c < 0 : ::PlayListPaths[static_cast<size_t>(a)] < ::PlayListPaths[static_cast<size_t>(b)];
    });
    bool moved = false;
    for (int i = 0; i < count && !moved; ++i)
        moved = order[static_cast<size_t>(i)] != i;
    if (!moved)
        return;

    std::vector<std::string> paths, texts;
    std::vector<int> newPosition(static_cast<size_t>(count));
    std::vector<int> selected;
    paths.reserve(static_cast<size_t>(count));
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int from = order[static_cast<size_t>(i)];
        newPosition[static_cast<size_t>(from)] = i;
        paths.push_back(std::move(::PlayListPaths[static_cast<size_t>(from)]));
        texts.push_back(view_->ItemText(from));
        if (view_->IsSelected(from))
            selected.push_back(i);
    }
    ::PlayListPaths = std::move(paths);
    showItems(*view_, texts, selected);
    auto follow = [&](int index) {
        return index >= 0 && index < count ? newPosition[static_cast<size_t>(index)] : index;
    };
    PlayIndex = follow(PlayIndex);
    PlayingIndex = follow(PlayingIndex);
    indexValid_ = false;
}

bool TPlayList::LoadLastList(const std::string& file)
{
    TPlayListFileContent content = ReadPlayListFile(file);
    if (!content.Read)
        return false;
    ClearList();
    {
        PlayListUpdateScope update(*view_);
        ::PlayListPaths.reserve(content.Locations.size());
        syncIndex();
        index_.Reserve(content.Locations.size());
        // The locations move into the list: a long list is not held twice.
        for (std::string& location : content.Locations)
            if (IndexOf(location) < 0) {
                const std::string text = EntryText(location);
                appendEntry(std::move(location), text);
            }
    }
    PlayIndex = content.Current < Count() ? content.Current : Count() - 1;
    if (content.Missing > 0)
        queueSkippedNotice(content.Missing);
#ifdef __GLIBC__
    // Reading a long list leaves megabytes of freed room in the heap (the
    // file's text, its entries); hand the pages back rather than keep them
    // for the rest of the run.
    if (content.Locations.size() >= TrimAfterEntries) {
        content = {};
        ::malloc_trim(0);
    }
#endif
    return true;
}

bool SaveLastPlayList(const std::string& file)
{
    std::vector<std::string> leftOut;
    const std::string text = LastPlayListText(::PlayListPaths, PlayIndex, &leftOut);
    for (size_t i = 0; i < leftOut.size(); ++i)
        noteLineBreakLeftOut(file);
    return writeFileAtomically(file, text);
}

void TPlayList::AddSimilarFiles(const std::string& path)
{
    size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t firstDot = name.find('.');
    if (firstDot == std::string::npos)
        return;
    const std::string stem = name.substr(0, firstDot);
    const std::string ext = FoldedLocation(std::string(extensionOf(name)));

    ScanScope scan(*this);
    FolderListing& listing = scan_->listing(folder);
    if (!listing.ok)
        return;
    // Within one operation the list only grows, so a stem already taken
    // from this folder has nothing left to add.
    if (!listing.similarDone.insert(stem + '\0' + ext).second)
        return;
    buildExtensionIndex(listing);
    auto group = listing.byExtension.find(ext);
    if (group == listing.byExtension.end())
        return;

    const auto& byName = group->second;
    auto first = std::lower_bound(byName.begin(), byName.end(), stem, [&](int pos, const std::string& s) {
        return listing.entries[pos].name < s;
    });
    std::vector<int> matches;
    for (auto it = first; it != byName.end(); ++it) {
        const std::string& candidate = listing.entries[*it].name;
        if (candidate.compare(0, stem.size(), stem) != 0)
            break;
        matches.push_back(*it);
    }
    std::sort(matches.begin(), matches.end()); // back to listing order

    PlayListUpdateScope update(*view_);
    for (int pos : matches) {
        const FolderEntry& entry = listing.entries[pos];
        if (!entry.plain)
            continue;
        ensureEntry(folder + entry.name);
    }
}
