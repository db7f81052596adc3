/*
 * Keeps each registry root as one text file of [key] headers and quoted name=value lines, parsed
 * whole on every read and rewritten whole on every change. Reads hold a shared flock on a
 * companion lock file. Changes go through modifyStore, which locks exclusively, reloads, applies a
 * callback and writes atomically only when the callback reports a change. Virtual keys are checked
 * before the file: reads call their provider, and writeStrings refuses them.
 */
#include "RegistryStore.h"

#include <algorithm>

#include "AtomicFile.h"
#include "TextUtil.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct RegKey {
    std::string name;
    RegValues values;
};

struct VirtualKey {
    RegRoot root;
    std::string key;
    Registry::Provider provider;
};

// Process-wide list of virtual keys, matched by root and by key ignoring ASCII case.
std::vector<VirtualKey>& virtualKeys()
{
    static std::vector<VirtualKey> keys;
    return keys;
}

// Both separators become '/' and are stripped at both ends, so "\Software\Tovan\" names the same
// key as "Software/Tovan"; case is kept as given.
std::string normalizeKey(std::string_view key)
{
    std::string k(key);
    for (char& c : k)
        if (c == '\\')
            c = '/';
    while (!k.empty() && k.back() == '/')
        k.pop_back();
    while (!k.empty() && k.front() == '/')
        k.erase(k.begin());
    return k;
}

const char* rootFileName(RegRoot root)
{
    switch (root) {
    case RegRoot::CurrentUser: return "HKEY_CURRENT_USER.reg";
    case RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE.reg";
    case RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT.reg";
    }
    return "HKEY_CURRENT_USER.reg";
}

// Calls mkdir on each prefix that ends before a '/' and on the whole path ("/a/b" tries "/a", then
// "/a/b"); EEXIST is not an error, and any other failure returns false.
bool makeDirs(const std::string& dir)
{
    std::string partial;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < dir.size())
            partial.push_back(dir[i]);
    }
    return true;
}

// Undone by unquote for the five bytes it rewrites; all other bytes, non-ASCII included, pass
// unchanged, so values read back exactly.
std::string escape(std::string_view s)
{
    std::string r;
    for (char c : s) {
        switch (c) {
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\0': r += "\\0"; break;
        default: r.push_back(c);
        }
    }
    return r;
}

// Reads a quoted string starting at s[pos] == '"'; pos ends after the closing quote.
bool unquote(const std::string& s, size_t& pos, std::string& out)
{
    if (pos >= s.size() || s[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"')
            return true;
        // Only n, r and 0 are translated; any other escaped byte, such as \" or \\, stands for
        // itself.
        if (c == '\\' && pos < s.size()) {
            char e = s[pos++];
            switch (e) {
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case '0': out.push_back('\0'); break;
            default: out.push_back(e);
            }
        } else {
            out.push_back(c);
        }
    }
    return false;
}

// A trailing "\r" is dropped, so CRLF and LF files parse alike; empty lines and lines starting
// with ';' are skipped.
std::vector<RegKey> parse(const std::string& content)
{
    std::vector<RegKey> keys;
    size_t i = 0;
    while (i < content.size()) {
        size_t j = content.find('\n', i);
        if (j == std::string::npos)
            j = content.size();
        std::string line = content.substr(i, j - i);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        i = j + 1;
        if (line.empty() || line[0] == ';')
            continue;
        // A [name] line opens a key; value lines attach to the last opened key, and those before
        // any header are dropped.
        if (line[0] == '[' && line.back() == ']') {
            keys.push_back({normalizeKey(std::string_view(line).substr(1, line.size() - 2)), {}});
            continue;
        }
        if (keys.empty())
            continue;
        std::string name, value;
        size_t pos = 0;
        // '@' is the default value with an empty name; otherwise a quoted name must be followed
        // directly by '=', or the line is skipped.
        if (line[0] == '@') {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        if (!unquote(line, pos, value))
            continue;
        keys.back().values.emplace_back(name, value);
    }
    return keys;
}

// An empty name is written as '@', which parse reads back as the default value.
std::string serialize(RegRoot root, const std::vector<RegKey>& keys)
{
    std::string out = "; TovanPlayer registry store: ";
    out += rootFileName(root);
    out += "\n";
    for (const RegKey& k : keys) {
        out += "\n[" + k.name + "]\n";
        for (const auto& [name, value] : k.values) {
            if (name.empty())
                out += "@";
            else
                out += "\"" + escape(name) + "\"";
            out += "=\"" + escape(value) + "\"\n";
        }
    }
    return out;
}

// First key equal ignoring ASCII case; the returned pointer is invalidated by any push_back on the
// vector.
RegKey* findKey(std::vector<RegKey>& keys, const std::string& name)
{
    for (RegKey& k : keys)
        if (equalsNoCase(k.name, name))
            return &k;
    return nullptr;
}

// Holds the store's advisory lock for one read or read-modify-write.
class StoreLock {
public:
    // Locks a separate ".lock" file, not the store: the store is replaced atomically, and a flock
    // on the replaced file would not be seen by a process opening the new one.
    StoreLock(const std::string& file, bool exclusive)
    {
        std::string lockName = file + ".lock";
        fd_ = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
        }
    }
    ~StoreLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

const VirtualKey* virtualKeyFor(RegRoot root, const std::string& key)
{
    for (const VirtualKey& v : virtualKeys())
        if (v.root == root && equalsNoCase(v.key, key))
            return &v;
    return nullptr;
}

} // namespace

// TOVAN_REGISTRY_DIR is used as given; otherwise TovanRegistry goes under XDG_CONFIG_HOME, else
// $HOME/.config, else /tmp, each variable counting only when non-empty.
std::string registryDirectory()
{
    if (const char* d = std::getenv("TOVAN_REGISTRY_DIR"); d && *d)
        return d;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        base = "/tmp";
    return base + "/TovanRegistry";
}

void removeStaleRegistryTemporaries()
{
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine, RegRoot::ClassesRoot})
        removeStaleTemporaries(Registry(root).fileName());
}

Registry::Registry(RegRoot root) : root_(root) {}

std::string Registry::fileName() const
{
    return registryDirectory() + "/" + rootFileName(root_);
}

// Registering the same root and key again, in any case, replaces the provider instead of adding an
// entry.
void Registry::setVirtualKey(RegRoot root, std::string key, Provider provider)
{
    std::string k = normalizeKey(key);
    for (VirtualKey& v : virtualKeys())
        if (v.root == root && equalsNoCase(v.key, k)) {
            v.provider = std::move(provider);
            return;
        }
    virtualKeys().push_back({root, k, std::move(provider)});
}

namespace {

std::vector<RegKey> loadKeys(const std::string& file)
{
    std::string content;
    if (!readWholeFile(file, content))
        return {};
    return parse(content);
}

} // namespace

// A virtual key always exists; for stored keys, a file that cannot be read counts as holding no
// keys.
bool Registry::keyExists(std::string_view key) const
{
    std::string k = normalizeKey(key);
    if (virtualKeyFor(root_, k))
        return true;
    StoreLock lock(fileName(), false);
    std::vector<RegKey> keys = loadKeys(fileName());
    return findKey(keys, k) != nullptr;
}

// Goes through values(), so a virtual key's provider runs on every read.
std::optional<std::string> Registry::readString(std::string_view key, std::string_view name) const
{
    for (const auto& [n, v] : values(key))
        if (equalsNoCase(n, name))
            return v;
    return std::nullopt;
}

RegValues Registry::values(std::string_view key) const
{
    std::string k = normalizeKey(key);
    if (const VirtualKey* v = virtualKeyFor(root_, k))
        return v->provider ? v->provider() : RegValues{};
    StoreLock lock(fileName(), false);
    std::vector<RegKey> keys = loadKeys(fileName());
    if (RegKey* found = findKey(keys, k))
        return found->values;
    return {};
}

namespace {

// The folder is made first because the lock file lives in it. Reload, change and write all happen
// under the exclusive lock, so concurrent writers cannot overwrite each other's change. A callback
// returning false writes nothing and still reports success.
template <typename Change>
bool modifyStore(RegRoot root, const std::string& file, Change change)
{
    if (!makeDirs(registryDirectory()))
        return false;
    StoreLock lock(file, true);
    std::vector<RegKey> keys = loadKeys(file);
    if (!change(keys))
        return true; // nothing to write
    return writeFileAtomically(file, serialize(root, keys));
}

} // namespace

bool Registry::createKey(std::string_view key)
{
    std::string k = normalizeKey(key);
    if (virtualKeyFor(root_, k))
        return true;
    return modifyStore(root_, fileName(), [&](std::vector<RegKey>& keys) {
        if (findKey(keys, k))
            return false;
        keys.push_back({k, {}});
        return true;
    });
}

bool Registry::writeString(std::string_view key, std::string_view name, std::string_view value)
{
    return writeStrings(key, {{std::string(name), std::string(value)}});
}

// Each value updates the first stored name equal ignoring case, keeping that spelling and place,
// or is appended. On a missing key, {"A","1"},{"a","2"} ends as one value "A" = "2".
bool Registry::writeStrings(std::string_view key, const RegValues& values)
{
    std::string k = normalizeKey(key);
    if (virtualKeyFor(root_, k))
        return false;
    return modifyStore(root_, fileName(), [&](std::vector<RegKey>& keys) {
        RegKey* found = findKey(keys, k);
        bool changed = false;
        if (!found) {
            keys.push_back({k, {}});
            found = &keys.back();
            changed = true;
        }
        for (const auto& wanted : values) {
            auto it = std::find_if(found->values.begin(), found->values.end(),
                                   [&](const auto& nv) { return equalsNoCase(nv.first, wanted.first); });
            if (it == found->values.end()) {
                found->values.push_back(wanted);
                changed = true;
            } else if (it->second != wanted.second) {
                it->second = wanted.second;
                changed = true;
            }
        }
        return changed;
    });
}

// Removes only the first matching value. Returns true only when one was removed and the file
// written; a missing key or value writes nothing and gives false.
bool Registry::deleteValue(std::string_view key, std::string_view name)
{
    std::string k = normalizeKey(key);
    bool removed = false;
    bool ok = modifyStore(root_, fileName(), [&](std::vector<RegKey>& keys) {
        RegKey* found = findKey(keys, k);
        if (!found)
            return false;
        for (auto it = found->values.begin(); it != found->values.end(); ++it)
            if (equalsNoCase(it->first, name)) {
                found->values.erase(it);
                removed = true;
                return true;
            }
        return false;
    });
    return ok && removed;
}
