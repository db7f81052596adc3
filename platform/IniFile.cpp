/*
 * Reads and edits an INI file as a list of lines that keep their own line ends, so a rewrite
 * changes only the lines it touches. Lookups ignore case in section and key names and read only
 * the first section of each name. snapshot() parses once into a map for many reads, while find()
 * rescans the lines on each call. Writes go through setValue and store, which replaces the file
 * atomically and throws IniWriteError on failure. Between beginUpdate and commitUpdate the lines
 * stay in memory: reads see the pending edits, and one store writes them all.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "TextUtil.h"

#include <unordered_set>

namespace {

std::string_view withoutBom(std::string_view s)
{
    // The byte order mark is stripped from any line that starts with it, so a mark on the first
    // line does not hide that line's section or key.
    if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF")
        return s.substr(3);
    return s;
}

// The name of a "[section]" line, or false when the line is no section header.
bool sectionOf(std::string_view line, std::string_view& name)
{
    std::string_view t = trimBlanks(withoutBom(line));
    if (t.empty() || t.front() != '[')
        return false;
    // Text after the first closing bracket is ignored, so "[Main] ; note" names "Main".
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = trimBlanks(t.substr(1, close - 1));
    return true;
}

bool keyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    line = withoutBom(line);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trimBlanks(line.substr(0, eq));
    // A key starting with ';' marks a comment line, even when the line holds '='.
    if (key.empty() || key.front() == ';')
        return false;
    value = trimBlanks(line.substr(eq + 1));
    // The profile functions drop one pair of enclosing quotes.
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                              (value.front() == '\'' && value.back() == '\'')))
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

IniWriteError::IniWriteError(const std::string& fileName)
    : std::runtime_error("Unable to write to " + fileName)
{
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::vector<IniFile::Line> IniFile::load() const
{
    // During a batch the pending lines stand in for the file, so reads see edits that are not yet
    // stored.
    if (batching_)
        return pending_;
    std::vector<Line> lines;
    std::string content;
    // A missing or unreadable file reads as no lines at all.
    if (!readWholeFile(path_, content))
        return lines;
    size_t i = 0;
    while (i < content.size()) {
        size_t j = i;
        while (j < content.size() && content[j] != '\n' && content[j] != '\r')
            ++j;
        Line l;
        l.text = content.substr(i, j - i);
        if (j < content.size()) {
            // CRLF counts as one line end, and a lone CR or LF is kept as it was. A last line with
            // no end keeps an empty end. Joining text and end in store therefore gives back the
            // same bytes.
            if (content[j] == '\r' && j + 1 < content.size() && content[j + 1] == '\n') {
                l.end = "\r\n";
                j += 2;
            } else {
                l.end = std::string(1, content[j]);
                j += 1;
            }
        }
        lines.push_back(std::move(l));
        i = j;
    }
    return lines;
}

void IniFile::store(const std::vector<Line>& lines) const
{
    std::string content;
    for (const Line& l : lines) {
        content += l.text;
        content += l.end;
    }
    if (!writeFileAtomically(path_, content))
        throw IniWriteError(path_);
}

namespace {

std::string lookupName(std::string_view section, std::string_view key)
{
    std::string name = asciiLower(section);
    // The nul separator keeps the two parts apart, so section "ab" with key "c" and section "a"
    // with key "bc" map to different names.
    name.push_back('\0');
    name += asciiLower(key);
    return name;
}

} // namespace

namespace {

// Calls visit(section in lower case, key, value) for each key line that
// counts, in file order, until visit returns false: the lines of the first
// section of each name; a later section of the same name is not read.
template <typename Lines, typename Visit>
void forEachKey(const Lines& lines, Visit visit)
{
    std::unordered_set<std::string> sectionsSeen;
    bool active = false;
    std::string section;
    for (const auto& l : lines) {
        std::string_view name;
        if (sectionOf(l.text, name)) {
            section = asciiLower(name);
            // insert succeeds only the first time a name is seen, so later sections of that name
            // are skipped. Keys before any section are never visited, because active starts false.
            active = sectionsSeen.insert(section).second;
            continue;
        }
        std::string_view k, v;
        if (active && keyOf(l.text, k, v) && !visit(section, k, v))
            return;
    }
}

} // namespace

IniFile::Snapshot IniFile::snapshot() const
{
    Snapshot snap;
    forEachKey(load(), [&](const std::string& section, std::string_view key, std::string_view value) {
        snap.values_.emplace(lookupName(section, key), std::string(value));   // the first key wins
        return true;
    });
    return snap;
}

const std::string* IniFile::Snapshot::find(std::string_view section, std::string_view key) const
{
    const auto it = values_.find(lookupName(section, key));
    return it == values_.end() ? nullptr : &it->second;
}

std::string IniFile::Snapshot::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    const std::string* value = find(section, key);
    return value ? *value : std::string(def);
}

bool IniFile::Snapshot::keyExists(std::string_view section, std::string_view key) const
{
    return find(section, key) != nullptr;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    const std::string wanted = asciiLower(section);
    std::optional<std::string> found;
    forEachKey(load(), [&](const std::string& s, std::string_view k, std::string_view v) {
        // Other keys return true to keep scanning; the first match returns false and stops the
        // walk.
        if (s != wanted || !equalsNoCase(k, key))
            return true;
        found = std::string(v);
        return false;
    });
    return found;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    return find(section, key).value_or(std::string(def));
}

bool IniFile::keyExists(std::string_view section, std::string_view key) const
{
    return find(section, key).has_value();
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& l : load()) {
        std::string_view name;
        if (sectionOf(l.text, name))
            names.emplace_back(name);
    }
    return names;
}

void IniFile::setValue(std::vector<Line>& lines, std::string_view section, std::string_view key,
                       std::string_view value)
{
    // New lines take the first line end found in the file, so a CRLF file stays CRLF. An empty
    // file, or one whose lines have no ends, gets "\n".
    std::string newline = "\n";
    for (const Line& l : lines)
        if (!l.end.empty()) {
            newline = l.end;
            break;
        }
    std::string entry = std::string(key) + "=" + std::string(value);

    // Find the first section of that name.
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        // The match ignores case, the same as reads; start stays at lines.size() when no such
        // section exists.
        if (sectionOf(lines[i].text, name) && equalsNoCase(name, section)) {
            start = i;
            break;
        }
    }
    if (start == lines.size()) {
        // A last line without a line end gets one first; otherwise the new header would be joined
        // onto it.
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = newline;
        lines.push_back({"[" + std::string(section) + "]", newline});
        lines.push_back({entry, newline});
        return;
    }
    size_t lastContent = start;
    size_t i = start + 1;
    for (; i < lines.size(); ++i) {
        std::string_view name;
        if (sectionOf(lines[i].text, name))
            break;
        std::string_view k, v;
        if (keyOf(lines[i].text, k, v) && equalsNoCase(k, key)) {
            // Only the first matching key in the section is replaced, and it keeps its line end;
            // the key is written in the caller's case.
            lines[i].text = entry;
            return;
        }
        // lastContent marks the last non-blank line, so a new key goes right after the section's
        // content and before the blank lines ahead of the next section. For example, with "[A]",
        // "x=1", "", "[B]", it is inserted after "x=1".
        if (!trimBlanks(lines[i].text).empty())
            lastContent = i;
    }
    if (lines[lastContent].end.empty())
        lines[lastContent].end = newline;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), Line{entry, newline});
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // A line end inside a value would split it into two lines of the file.
    std::string clean(value);
    for (char& c : clean)
        if (c == '\n' || c == '\r')
            c = ' ';
    // Inside a batch only the pending lines change; nothing reaches the file until commitUpdate.
    if (batching_) {
        setValue(pending_, section, key, clean);
        return;
    }
    // Outside a batch, each write reloads the file, edits it, and stores it whole.
    std::vector<Line> lines = load();
    setValue(lines, section, key, clean);
    store(lines);
}

void IniFile::beginUpdate()
{
    // A nested begin is ignored, so it neither reloads nor discards the pending edits.
    if (batching_)
        return;
    pending_ = load();
    batching_ = true;
}

void IniFile::commitUpdate()
{
    if (!batching_)
        return;
    // The batch ends before store runs. If store throws, the pending edits have already been moved
    // out and are lost.
    batching_ = false;
    std::vector<Line> lines = std::move(pending_);
    pending_.clear();
    store(lines);
}

void IniFile::abandonUpdate()
{
    // The pending edits are dropped; the file itself was never touched during the batch.
    batching_ = false;
    pending_.clear();
}
