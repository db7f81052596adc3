/*
 * Reads, edits and locates XDG mimeapps.list files. MimeAppsList keeps a file's lines as read:
 * entries scans them for a group header and the type's key, and setEntries rewrites, removes or
 * inserts a single line and leaves the rest in place. save writes the lines back as one
 * replacement. mimeAppsCascade orders a scope's files by weight from the environment, and
 * defaultApplication walks MimeAppsList objects built in that order.
 */
#include "MimeApps.h"

#include "AtomicFile.h"
#include "SystemInfo.h"
#include "TextUtil.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// The text between the brackets of a trimmed "[...]" line, empty for any other line, so callers
// take an empty result as not a header.
std::string_view groupName(std::string_view line)
{
    line = trimBlanks(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return {};
    return line.substr(1, line.size() - 2);
}

// The key of an entry line, "" for anything else.
std::string_view entryKey(std::string_view line)
{
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || trimBlanks(line).starts_with('#'))
        return {};
    return trimBlanks(line.substr(0, eq));
}

// Splits on ';' and drops blank ids: "a.desktop; ;b.desktop;" gives a.desktop and b.desktop, and
// the last pass after the trailing ';' finds an empty id and adds nothing.
std::vector<std::string> splitIds(std::string_view value)
{
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= value.size()) {
        size_t semi = value.find(';', start);
        if (semi == std::string_view::npos)
            semi = value.size();
        const std::string_view id = trimBlanks(value.substr(start, semi - start));
        if (!id.empty())
            ids.emplace_back(id);
        start = semi + 1;
    }
    return ids;
}

// Only an absolute value counts; an unset, empty or relative variable gives the fallback.
std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v == '/' ? std::string(v) : fallback;
}

std::string homeFolder()
{
    const char* h = std::getenv("HOME");
    return h && *h ? std::string(h) : std::string("/tmp");
}

// Entries that are empty or not absolute are dropped, so "/a::b:/c" gives /a and /c.
std::vector<std::string> pathList(const char* name, const std::string& fallback)
{
    std::vector<std::string> out;
    std::stringstream list(envOr(name, fallback));
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty() && dir.front() == '/')
            out.push_back(dir);
    return out;
}

// The desktop-specific file of each desktop named in XDG_CURRENT_DESKTOP comes
// before the plain one of the same folder.
void addFolder(std::vector<std::string>& files, std::string folder)
{
    folder = withTrailingSlash(std::move(folder));
    // With XDG_CURRENT_DESKTOP "GNOME:Unity" and folder /etc/xdg this adds
    // /etc/xdg/gnome-mimeapps.list and /etc/xdg/unity-mimeapps.list, then /etc/xdg/mimeapps.list.
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP"); desktops && *desktops) {
        std::stringstream list(desktops);
        for (std::string desktop; std::getline(list, desktop, ':');)
            if (!desktop.empty())
                files.push_back(folder + asciiLower(desktop) + "-mimeapps.list");
    }
    files.push_back(folder + "mimeapps.list");
}

} // namespace

MimeAppsList::MimeAppsList(std::string path) : path_(std::move(path))
{
    std::string text;
    // A file that cannot be read leaves lines_ empty and behaves as an empty file.
    if (!readWholeFile(path_, text))
        return;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines_.push_back(line);
}

std::vector<std::string> MimeAppsList::entries(const std::string& group, const std::string& mimeType) const
{
    bool inGroup = false;
    for (const std::string& line : lines_) {
        if (const std::string_view name = groupName(line); !name.empty()) {
            inGroup = name == group;
            continue;
        }
        // Group names compare exactly while the type's key ignores ASCII case; the first matching
        // line in any group of that name wins.
        if (inGroup && equalsNoCase(entryKey(line), mimeType))
            return splitIds(std::string_view(line).substr(line.find('=') + 1));
    }
    return {};
}

void MimeAppsList::setEntries(const std::string& group, const std::string& mimeType,
                              const std::vector<std::string>& ids)
{
    // Each id is followed by ';', so {a.desktop, b.desktop} gives "type=a.desktop;b.desktop;".
    std::string value;
    for (const std::string& id : ids)
        value += id + ";";
    const std::string newLine = mimeType + "=" + value;

    // The group's range of lines, and the type's line in it.
    size_t groupStart = lines_.size(), groupEnd = lines_.size(), found = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const std::string_view name = groupName(lines_[i]); !name.empty()) {
            // groupEnd becomes the first header after the group, or stays lines_.size() when the
            // group runs to the end; only the first group of that name is searched.
            if (groupStart != lines_.size() && groupEnd == lines_.size()) {
                groupEnd = i;
            }
            if (name == group && groupStart == lines_.size())
                groupStart = i;
            continue;
        }
        if (groupStart != lines_.size() && groupEnd == lines_.size() && found == lines_.size() &&
            equalsNoCase(entryKey(lines_[i]), mimeType))
            found = i;
    }
    if (found != lines_.size()) {
        if (!ids.empty()) {
            lines_[found] = newLine;
            return;
        }
        lines_.erase(lines_.begin() + static_cast<long>(found));
        // Keeps groupEnd on the next header, or on the new end, after the shift.
        --groupEnd;
        // A group left without entries goes too, with the blank line before it
        // when it was the last one.
        if (std::all_of(lines_.begin() + static_cast<long>(groupStart) + 1, lines_.begin() + static_cast<long>(groupEnd),
                        [](const std::string& l) { return trimBlanks(l).empty(); })) {
            lines_.erase(lines_.begin() + static_cast<long>(groupStart), lines_.begin() + static_cast<long>(groupEnd));
            // Removing the only entry from ["[A]", "x=1", "", "[Default Applications]", "t=a;"]
            // erases the last two lines and then the blank one, leaving ["[A]", "x=1"].
            if (groupStart > 0 && groupStart == lines_.size() && trimBlanks(lines_[groupStart - 1]).empty())
                lines_.pop_back();
        }
        return;
    }
    if (ids.empty())
        return;
    if (groupStart == lines_.size()) {
        // A blank line parts the new group from non-blank text before it.
        if (!lines_.empty() && !trimBlanks(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + group + "]");
        lines_.push_back(newLine);
        return;
    }
    // After the group's last entry, before the blank lines that part it from the next.
    size_t at = groupEnd;
    // With ["[D]", "a=x;", "", "[B]"], groupEnd is 3 and at stops at 2, so the new line follows
    // a=x; and the blank line stays before [B].
    while (at > groupStart + 1 && trimBlanks(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<long>(at), newLine);
}

bool MimeAppsList::save() const
{
    std::string target = path_;
    // realpath fails for a file that does not exist yet, and the path is then used as given.
    if (char resolved[PATH_MAX]; ::realpath(path_.c_str(), resolved))
        target = resolved;
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(target.substr(0, slash)))
        return false;
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return writeFileAtomically(target, text);
}

std::string mimeAppsPath(MimeAppsScope scope)
{
    if (scope == MimeAppsScope::System)
        return withTrailingSlash(envOr("TOVAN_SYSTEM_CONFIG_DIR", "/etc/xdg")) + "mimeapps.list";
    return withTrailingSlash(envOr("XDG_CONFIG_HOME", homeFolder() + "/.config")) + "mimeapps.list";
}

std::vector<std::string> mimeAppsCascade(MimeAppsScope scope)
{
    std::vector<std::string> files;
    if (scope == MimeAppsScope::User) {
        addFolder(files, envOr("XDG_CONFIG_HOME", homeFolder() + "/.config"));
    } else {
        // The system folder comes from mimeAppsPath, so TOVAN_SYSTEM_CONFIG_DIR moves the
        // cascade's first files as well.
        const std::string own = mimeAppsPath(MimeAppsScope::System);
        addFolder(files, own.substr(0, own.rfind('/')));
    }
    for (const std::string& dir : pathList("XDG_CONFIG_DIRS", "/etc/xdg"))
        addFolder(files, dir);
    if (scope == MimeAppsScope::User)
        addFolder(files, envOr("XDG_DATA_HOME", homeFolder() + "/.local/share") + "/applications");
    for (const std::string& dir : pathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        addFolder(files, dir + "/applications");

    // A folder named twice counts once, where it is most important.
    std::vector<std::string> unique;
    // The first occurrence stays: with neither TOVAN_SYSTEM_CONFIG_DIR nor XDG_CONFIG_DIRS set,
    // the system scope names /etc/xdg twice and keeps it first.
    for (const std::string& f : files)
        if (std::find(unique.begin(), unique.end(), f) == unique.end())
            unique.push_back(f);
    return unique;
}

std::string defaultApplication(const std::vector<MimeAppsList>& cascade, const std::string& mimeType,
                               const std::string& except)
{
    // A file whose line holds only `except` does not stop the search: with except "a.desktop",
    // "type=a.desktop;" in the first file and "type=b.desktop;" in the second gives b.desktop.
    for (const MimeAppsList& file : cascade)
        for (const std::string& id : file.entries(DefaultApplicationsGroup, mimeType))
            if (id != except)
                return id;
    return {};
}
