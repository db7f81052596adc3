#include "PlayListFile.h"

#include "ProgramPaths.h"
#include "TextUtil.h"
#include "AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <sys/stat.h>
#include <unordered_map>

namespace {

constexpr std::string_view CurrentTag = "#TOVAN-CURRENT:";

// The extension of the last path component, dot included. A name with no dot, or whose only dot is
// its first character, has none: "/a.b/c" gives "", "/m/.x" gives "" and "/m/s.MP3" gives ".MP3".
std::string_view extensionOfName(std::string_view path)
{
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot);
}

// stat follows symbolic links, so a link to a regular file counts as one here.
bool isRegular(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the paths of a list name regular files. A folder many entries lie
// in is read once, and a name it lists as a regular file needs no lookup of
// its own: a saved list of 100,000 files would otherwise cost a path lookup
// apiece. Anything else (a link, a type the folder does not tell, a name it
// does not list) is looked up as before. Only the 64-bit hashes of the names
// are kept (a folder of 100,000 files in 2 MB): two names sharing one are
// too rare to matter, and would only keep an entry that then fails to open.
class RegularFiles {
public:
    // The folder part keeps its trailing slash, so "/m/a.mp3" is filed under "/m/". A path without
    // a slash, or ending in one, goes straight to stat. A folder is listed only on its 64th
    // question; before that, and on any hash miss, stat answers, so the listing can only speed up
    // a yes.
    bool Has(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash + 1 < path.size()) {
            const std::string_view folderPart(path.data(), slash + 1);
            // Entries of one folder mostly follow each other.
            if (!last_ || last_->first != folderPart) {
                auto it = folders_.find(folderPart);
                if (it == folders_.end())
                    it = folders_.emplace(std::string(folderPart), Folder{}).first;
                last_ = &*it;
            }
            Folder& folder = last_->second;
            // Read is set even when opendir fails, so a folder that cannot be opened is never
            // tried again and its empty set sends every later name to stat.
            if (!folder.Read && ++folder.Asked >= ListedAfter) {
                folder.Read = true;
                list(last_->first, folder.Regular);
            }
            // The name is hashed the same way list hashes d_name, so equal names give equal
            // hashes.
            if (folder.Read && folder.Regular.Has(std::hash<std::string_view>{}(std::string_view(path).substr(slash + 1))))
                return true;
        }
        return isRegular(path);
    }

private:
    static constexpr int ListedAfter = 64;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A set of name hashes, open addressing: one probe or two per name
    // asked, where a sorted array costs a dozen scattered reads.
    class Names {
    public:
        void Fill(const std::vector<size_t>& hashes)
        {
            // The capacity is a power of two at least twice the number of names, so the mask works
            // and at most half the slots are full, which ends every probe at an empty slot. For 20
            // names: 16 < 40 gives 32, 32 < 40 gives 64.
            size_t capacity = 16;
            while (capacity < hashes.size() * 2)
                capacity *= 2;
            slots_.assign(capacity, Empty);
            for (size_t h : hashes)
                for (size_t i = h & (capacity - 1);; i = (i + 1) & (capacity - 1))
                    if (slots_[i] == Empty || slots_[i] == stored(h)) {
                        slots_[i] = stored(h);
                        break;
                    }
        }
        bool Has(size_t h) const
        {
            if (slots_.empty())
                return false;
            const size_t mask = slots_.size() - 1;
            for (size_t i = h & mask;; i = (i + 1) & mask) {
                if (slots_[i] == stored(h))
                    return true;
                if (slots_[i] == Empty)
                    return false;
            }
        }

    private:
        static constexpr size_t Empty = 0;
        // 0 marks an empty slot, so a name hashing to 0 is kept as 1 and shares that value with a
        // name hashing to 1, a collision of the kind the class already accepts.
        static size_t stored(size_t h) { return h == Empty ? 1 : h; }
        std::vector<size_t> slots_;
    };
    struct Folder {
        int Asked = 0;
        bool Read = false;
        Names Regular;
    };
    // Only entries the folder reports as DT_REG are kept; links and DT_UNKNOWN entries are left to
    // stat in Has.
    static void list(const std::string& folder, Names& regular)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        std::vector<size_t> hashes;
        while (const dirent* e = ::readdir(dir))
            if (e->d_type == DT_REG)
                hashes.push_back(std::hash<std::string_view>{}(e->d_name));
        ::closedir(dir);
        regular.Fill(hashes);
    }
    std::unordered_map<std::string, Folder, Hash, std::equal_to<>> folders_;
    std::pair<const std::string, Folder>* last_ = nullptr;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns 'A'..'F' into 'a'..'f'; no other byte lands in that range, so
    // anything that is not a hex digit still gives -1.
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecoded(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        // Both digits must exist and be hex: "%41" at the end of "x%41" decodes to one byte, while
        // "%4" or "%zz" are copied as they stand.
        if (s[i] == '%' && i + 2 < s.size() && (hi = hexValue(s[i + 1])) >= 0 && (lo = hexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

// "scheme://": letters, digits, "+", "-", "." before "://".
bool IsAddressLocation(std::string_view s)
{
    size_t p = s.find("://");
    if (p == std::string_view::npos || p == 0)
        return false;
    return std::all_of(s.begin(), s.begin() + static_cast<long>(p), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
            || c == '.';
    });
}

// The extension is compared in ASCII lower case, so "List.M3U" counts.
bool IsPlayListFile(const std::string& path)
{
    const std::string ext = asciiLower(extensionOfName(path));
    return ext == ".pls" || ext == ".m3u" || ext == ".m3u8";
}

bool BreaksLine(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::vector<TPlayListFileEntry> ParsePlayListText(std::string_view text, std::string_view extension,
                                                  int* current)
{
    if (current)
        *current = -1;
    // A UTF-8 byte order mark at the start is dropped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string ext = asciiLower(extension);
    const bool m3u = ext == ".m3u" || ext == ".m3u8";

    std::vector<std::string_view> lines;
    // Each CR and each LF ends a line, so CR LF leaves an empty line between two names; blank
    // lines are skipped later. A final line break adds no extra line.
    for (size_t start = 0; start < text.size();) {
        // A plain scan: find_first_of looks each byte up in the set of two.
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The common ".pls" form: a "[playlist]" section of FileN= keys.
    bool sectioned = false;
    // Only the first non-blank line decides the form, and ".m3u"/".m3u8" text is never read as
    // sectioned.
    for (std::string_view line : lines) {
        line = trimBlanks(line);
        if (line.empty())
            continue;
        sectioned = !m3u && asciiLower(line) == "[playlist]";
        break;
    }

    std::vector<TPlayListFileEntry> entries;
    for (std::string_view line : lines) {
        if (sectioned) {
            std::string_view t = trimBlanks(line);
            size_t eq = t.find('=');
            if (eq == std::string_view::npos)
                continue;
            std::string key = asciiLower(trimBlanks(t.substr(0, eq)));
            // The key must be "file" plus at least one digit, so "file" or "file1a" is skipped;
            // the number does not order entries, which keep file order.
            if (key.size() <= 4 || key.compare(0, 4, "file") != 0
                || !std::all_of(key.begin() + 4, key.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            std::string_view value = trimBlanks(t.substr(eq + 1));
            if (!value.empty())
                entries.push_back({std::string(value), static_cast<int>(entries.size())});
            continue;
        }
        if (m3u) {
            // The tag is matched on the untrimmed line, letter case included; a later valid tag
            // line overrides an earlier one. Its value counts entries, not lines.
            if (line.substr(0, CurrentTag.size()) == CurrentTag && current) {
                std::string_view n = line.substr(CurrentTag.size());
                int value = -1;
                auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
                if (ec == std::errc() && end == n.data() + n.size())
                    *current = value;
            }
            // M3U names are trimmed, and every other "#" line, such as EXTINF, is skipped.
            line = trimBlanks(line);
            if (line.empty() || line.front() == '#')
                continue;
        } else if (trimBlanks(line).empty()) {
            // The program's own form: every byte of a line is the name.
            continue;
        }
        // In the program's own form the untrimmed line is the whole name, blanks at its ends
        // included.
        entries.push_back({std::string(line), static_cast<int>(entries.size())});
    }
    return entries;
}

std::string ResolvePlayListEntry(const std::string& entry, const std::string& folder)
{
    if (entry.compare(0, 7, "file://") == 0) {
        std::string rest = entry.substr(7);
        // "file://host/path": only the local host is ours.
        size_t slash = rest.find('/');
        if (slash == std::string::npos)
            return {};
        std::string host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return {};
        return percentDecoded(rest.substr(slash));
    }
    if (IsAddressLocation(entry))
        return entry;
    if (!entry.empty() && entry.front() == '/')
        return entry;
    // A relative name is taken from the list's own folder.
    return withTrailingSlash(folder) + entry;
}

TPlayListFileContent ReadPlayListFile(const std::string& listPath)
{
    TPlayListFileContent content;
    std::string text;
    if (!readWholeFile(listPath, text))
        return content;
    content.Read = true;
    size_t slash = listPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : listPath.substr(0, slash + 1);
    int current = -1;
    auto entries = ParsePlayListText(text, extensionOfName(listPath), &current);
    // The text is freed before the locations are built, so both are not held at full size at once.
    std::string().swap(text);
    content.Locations.reserve(entries.size());
    RegularFiles files;
    for (TPlayListFileEntry& e : entries) {
        std::string location = ResolvePlayListEntry(e.Text, folder);
        bool found = !location.empty() && (IsAddressLocation(location) || files.Has(location));
        // A list written on Windows separates folders with backslashes.
        if (!found && !location.empty() && !IsAddressLocation(location) && e.Text.find('\\') != std::string::npos) {
            std::string slashed = e.Text;
            std::replace(slashed.begin(), slashed.end(), '\\', '/');
            location = ResolvePlayListEntry(slashed, folder);
            found = isRegular(location);
        }
        // Let go of the entry's text at once: its room serves the next location.
        std::string().swap(e.Text);
        if (!found) {
            ++content.Missing;
            continue;
        }
        // The saved ordinal maps to the first kept entry at or after it: with ordinal 2, entry 2
        // missing and entry 3 kept as the second location, Current is 1.
        if (current >= 0 && content.Current < 0 && e.Ordinal >= current)
            content.Current = static_cast<int>(content.Locations.size());
        content.Locations.push_back(std::move(location));
    }
    // When every entry at or after the ordinal is missing, the last kept entry becomes current.
    if (current >= 0 && content.Current < 0 && !content.Locations.empty())
        content.Current = static_cast<int>(content.Locations.size()) - 1;
    return content;
}

std::string LastPlayListFile()
{
    return TextPath + "LastList.m3u8";
}

// Locations holding CR or LF are left out, since a line cannot hold them. The saved current is the
// position among written lines of the first written entry at or after `current`: for [a, "b\n", c]
// with current 1, it writes a and c and the tag value 1, which reads back as c.
std::string LastPlayListText(const std::vector<std::string>& locations, int current,
                             std::vector<std::string>* leftOut)
{
    std::string body;
    int written = 0, writtenCurrent = -1;
    for (size_t i = 0; i < locations.size(); ++i) {
        if (BreaksLine(locations[i])) {
            if (leftOut)
                leftOut->push_back(locations[i]);
            continue;
        }
        if (static_cast<int>(i) >= current && writtenCurrent < 0 && current >= 0)
            writtenCurrent = written;
        body += locations[i] + "\n";
        ++written;
    }
    std::string text = "#EXTM3U\n";
    if (writtenCurrent >= 0)
        text += std::string(CurrentTag) + std::to_string(writtenCurrent) + "\n";
    return text + body;
}
