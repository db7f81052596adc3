#include "ExeVersion.h"

#include "SystemInfo.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Built from pieces so this reader's own file holds no stray copy of the stamp.
const std::string& stampPrefix()
{
    static const std::string prefix = std::string("TOVAN_FILE") + "_VERSION=";
    return prefix;
}

// Room for four numbers of up to five digits, three dots and the terminator.
constexpr size_t MaxStampTail = 4 * 5 + 3 + 1;
constexpr size_t ChunkSize = 1 << 16;

// Parses "a.b.c.d" followed by the terminating NUL; each number fits 16 bits.
std::optional<TFileVersion> parseTail(std::string_view tail)
{
    std::array<int, 4> parts{};
    size_t pos = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        size_t digits = 0;
        long value = 0;
        while (pos < tail.size() && tail[pos] >= '0' && tail[pos] <= '9' && digits < 6) {
            value = value * 10 + (tail[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || value > 0xFFFF)
            return std::nullopt;
        parts[i] = static_cast<int>(value);
        const char expected = i + 1 < parts.size() ? '.' : '\0';
        if (pos >= tail.size() || tail[pos] != expected)
            return std::nullopt;
        ++pos;
    }
    return TFileVersion{parts[0], parts[1], parts[2], parts[3]};
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

TFileVersion ReadFileVersion(const std::string& path)
{
    if (!fileExists(path))
        return {};
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {};

    const std::string& prefix = stampPrefix();
    const size_t keep = prefix.size() + MaxStampTail;
    // A window over the file: the unread chunk plus the tail of the previous
    // one, so a stamp split between two reads is still found.
    std::string window;
    std::string chunk(ChunkSize, '\0');
    bool atEnd = false;
    size_t searchFrom = 0;
    while (!atEnd) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        atEnd = n < chunk.size();
        window.append(chunk.data(), n);
        size_t at = window.find(prefix, searchFrom);
        while (at != std::string::npos) {
            const size_t tailStart = at + prefix.size();
            if (!atEnd && window.size() - tailStart < MaxStampTail)
                break; // the rest of this candidate comes with the next read
            if (auto v = parseTail(std::string_view(window).substr(tailStart, MaxStampTail)))
                return *v;
            at = window.find(prefix, at + 1);
        }
        // Resume at the pending candidate, or where a prefix could still begin.
        if (at != std::string::npos)
            searchFrom = at;
        else
            searchFrom = window.size() >= prefix.size() ? window.size() - prefix.size() + 1 : 0;
        if (window.size() > keep) {
            const size_t drop = window.size() - keep;
            window.erase(0, drop);
            searchFrom = searchFrom > drop ? searchFrom - drop : 0;
        }
    }
    return {};
}

TFileVersion ReadOwnFileVersion()
{
    return ReadFileVersion(executablePath());
}
