/*
 * Keeps where files were left, one record per path with the most recent first, and reads and
 * writes them as tab-separated key=value lines. The lower half drives one process-wide store
 * through a single session: ResumeBeginSource identifies the file and looks up its position and
 * tracks, ResumeAtPlaybackStart seeks there and restores the track choice, and ResumeLeaveSource
 * or ResumeSourceEnded record or drop the position and save at once. ResumeStore() rebuilds and
 * reloads the store whenever its file path changes, and SetResumeStoreFile also discards the
 * session.
 */
#include "ResumeStore.h"

#include "AtomicFile.h"
#include "CommandChannel.h"
#include "EngineUi.h"
#include "FilePaths.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace {

// Written as the first line by Save; Load skips it like any line starting with '#'.
constexpr const char* FileHeader = "# TovanPlayer positions: one file per line, most recent first";

// Only the separators of the line format are escaped; every other byte of a
// path is kept as it is.
std::string escapeValue(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char buf[4];
            // Two hex digits of the byte, so '%' becomes "%25" and a tab "%09"; the buffer holds
            // '%', two digits and the terminator.
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

template <typename T>
bool parseNumber(std::string_view text, T& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" and an empty text both fail.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<TFileIdentity> FileIdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The modification time is folded into one nanosecond count, so a rewrite within the same
    // second still changes the identity.
    return TFileIdentity{path, static_cast<int64_t>(st.st_size),
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TResumeStore::TResumeStore(std::string fileName, size_t limit) : fileName_(std::move(fileName)), limit_(limit) {}

std::string TResumeStore::FormatRecord(const TResumeRecord& r)
{
    std::string line = "path=" + escapeValue(r.File.Path);
    line += "\tsize=" + std::to_string(r.File.Size);
    line += "\tmtime=" + std::to_string(r.File.ModifiedNs);
    line += "\tpos=" + std::to_string(r.Position);
    for (const auto& [key, value] : r.Fields)
        line += "\t" + key + "=" + escapeValue(value);
    return line;
}

std::optional<TResumeRecord> TResumeStore::ParseRecord(const std::string& line)
{
    TResumeRecord r;
    bool hasPath = false, hasSize = false, hasTime = false, hasPos = false;
    size_t start = 0;
    // The condition is `<=` so that a trailing empty field is still visited; after the last field
    // start becomes size()+1 and the loop ends.
    while (start <= line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        std::string_view field(line.data() + start, end - start);
        start = end + 1;
        size_t eq = field.find('=');
        // Fields without '=' or with an empty key are skipped rather than rejecting the line.
        if (eq == std::string_view::npos || eq == 0)
            continue;
        std::string_view key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "path") {
            r.File.Path = PercentDecoded(value);
            hasPath = !r.File.Path.empty();
        } else if (key == "size") {
            hasSize = parseNumber(value, r.File.Size);
        } else if (key == "mtime") {
            hasTime = parseNumber(value, r.File.ModifiedNs);
        } else if (key == "pos") {
            // A zero or negative position makes the line invalid, so only positions worth resuming
            // are ever loaded.
            hasPos = parseNumber(value, r.Position) && r.Position > 0;
        } else {
            // Any other key is kept decoded so Save writes it back; a key repeated on one line
            // keeps its last value.
            r.Fields[std::string(key)] = PercentDecoded(value);
        }
    }
    if (!hasPath || !hasSize || !hasTime || !hasPos)
        return std::nullopt;
    return r;
}

void TResumeStore::Load()
{
    records_.clear();
    std::string content;
    if (!readWholeFile(fileName_, content))
        return;
    size_t start = 0;
    // Lines past the limit are never read, so a file that grew beyond it is trimmed at the next
    // Save.
    while (start < content.size() && records_.size() < limit_) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        auto record = ParseRecord(line);
        // A path listed twice keeps its first (most recent) line.
        if (record && !Find(record->File.Path))
            records_.push_back(std::move(*record));
    }
}

bool TResumeStore::Save() const
{
    std::string content = std::string(FileHeader) + "\n";
    for (const TResumeRecord& r : records_)
        content += FormatRecord(r) + "\n";
    return writeFileAtomically(fileName_, content);
}

const TResumeRecord* TResumeStore::Find(const std::string& path) const
{
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const TResumeRecord& r) { return r.File.Path == path; });
    return it == records_.end() ? nullptr : &*it;
}

int TResumeStore::PositionOf(const TFileIdentity& file) const
{
    const TResumeRecord* r = Find(file.Path);
    // A record for the same path but another size or mtime is a different file, and gives 0.
    return r && r->File == file ? r->Position : 0;
}

bool TResumeStore::Leave(const TFileIdentity& file, int position, int length,
                         const std::map<std::string, std::string>& fields)
{
    // With length 1000 and EdgeShare 0.05, positions 50..950 are kept; position 20 or 980, or an
    // unknown length of 0, forgets the record instead, and the return value then says whether one
    // existed.
    const bool inMiddle = length > 0 && position >= length * EdgeShare && position <= length * (1 - EdgeShare);
    if (!inMiddle)
        return Forget(file.Path);
    TResumeRecord record;
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const TResumeRecord& r) { return r.File.Path == file.Path; });
    if (it != records_.end()) {
        // What else was chosen for the same file stays with it.
        if (it->File == file)
            record.Fields = std::move(it->Fields);
        records_.erase(it);
    }
    record.File = file;
    record.Position = position;
    for (const auto& [key, value] : fields)
        record.Fields[key] = value;
    // The new record goes to the front, so the oldest one is the one cut off at the limit.
    records_.insert(records_.begin(), std::move(record));
    if (records_.size() > limit_)
        records_.resize(limit_);
    return true;
}

bool TResumeStore::Forget(const std::string& path)
{
    return std::erase_if(records_, [&](const TResumeRecord& r) { return r.File.Path == path; }) > 0;
}

// ---- the engine's use of the store ----------------------------------------

namespace {

// Set only by SetResumeStoreFile; when empty, storePath falls back to TextPath.
std::string storeFile;
std::unique_ptr<TResumeStore> store;

// The local file of the current source, while the setting is on.
struct ResumeSession {
    std::optional<TFileIdentity> File;
    int Target = 0;        // where to start it
    bool Pending = false;  // the start has not been seen yet
    bool Started = false;  // playing since the last start, position worth keeping
    bool First = true;     // the next start is the first one
    std::optional<int> Audio;  // the tracks chosen when the file was left
    std::optional<TSubtitleChoice> Subtitle;
};
ResumeSession session;

// The chosen tracks as fields of a record: "aid" the audio track's id; "sid"
// "none", a subtitle track's id, or "file" and the id of a subtitle file.
constexpr const char* FileSubtitle = "file";

std::map<std::string, std::string> trackFields()
{
    std::map<std::string, std::string> fields;
    if (TracksInfo.ChosenAudio)
        fields["aid"] = std::to_string(*TracksInfo.ChosenAudio);
    if (const auto& s = TracksInfo.ChosenSubtitle)
        fields["sid"] = s->Id < 0 ? "none" : (s->External ? FileSubtitle : "") + std::to_string(s->Id);
    return fields;
}

std::optional<int> idOfText(std::string_view text)
{
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Negative ids are rejected here; "none" is matched before this is reached.
    if (ec != std::errc() || end != text.data() + text.size() || id < 0)
        return std::nullopt;
    return id;
}

void readTrackFields(const TResumeRecord& record)
{
    if (auto a = record.Fields.find("aid"); a != record.Fields.end())
        session.Audio = idOfText(a->second);
    auto s = record.Fields.find("sid");
    if (s == record.Fields.end())
        return;
    std::string_view text = s->second;
    if (text == "none") {
        session.Subtitle = TSubtitleChoice{};
        return;
    }
    // "file2" becomes external id 2; a bare "file" leaves no number to parse, so no subtitle
    // choice is set.
    const bool external = text.substr(0, std::strlen(FileSubtitle)) == FileSubtitle;
    if (external)
        text.remove_prefix(std::strlen(FileSubtitle));
    if (auto id = idOfText(text))
        session.Subtitle = TSubtitleChoice{external, *id};
}

void saveStore()
{
    // A failed write is only reported; the records stay in memory and are written again at the
    // next save.
    if (!ResumeStore().Save())
        std::fprintf(stderr, "TovanPlayer: cannot write %s: %s\n", ResumeStore().FileName().c_str(),
                     std::strerror(errno));
}

} // namespace

namespace {
// Empty before the data folder is known: nothing is then kept anywhere.
std::string storePath()
{
    if (!storeFile.empty())
        return storeFile;
    return TextPath.empty() ? std::string() : TextPath + "Positions.txt";
}
} // namespace

TResumeStore& ResumeStore()
{
    const std::string wanted = storePath();
    // A changed path gives a fresh store loaded from the new file; an empty path gives a store
    // whose Load finds nothing.
    if (!store || store->FileName() != wanted) {
        store = std::make_unique<TResumeStore>(wanted);
        store->Load();
    }
    return *store;
}

void SetResumeStoreFile(const std::string& fileName)
{
    storeFile = fileName;
    store.reset();
    session = ResumeSession{};
}

void ResumeBeginSource(const std::string& source, bool isFile)
{
    session = ResumeSession{};
    if (!isFile || !PlayerInfo.GENERALSTARTPOSITION || storePath().empty())
        return;
    session.File = FileIdentityOf(source);
    if (!session.File)
        return;
    session.Target = ResumeStore().PositionOf(*session.File);
    // A positive target implies a record with this path exists, so the Find below is not null.
    session.Pending = session.Target > 0;
    if (session.Pending)
        readTrackFields(*ResumeStore().Find(session.File->Path));
}

void ResumeAtPlaybackStart()
{
    if (!session.File)
        return;
    // A source that cannot seek starts from its beginning; it may be reopened
    // seekable, but that is no longer its first start.
    const bool seekable = FileInfo.Seekable != 0;
    // Sent once the tracks are known (ApplyTrackChoice), and again after a relaunch.
    if (std::exchange(session.First, false)) {
        if (session.Audio)
            TracksInfo.ChosenAudio = session.Audio;
        if (session.Subtitle)
            TracksInfo.ChosenSubtitle = session.Subtitle;
    }
    // Pending is cleared even when no seek happens, so a source reopened seekable later does not
    // jump to the old position.
    if (session.Pending) {
        session.Pending = false;
        // An unknown length (0 or less) still allows the seek; a known one must exceed the target.
        if (seekable && (FileInfo.Length <= 0 || session.Target < FileInfo.Length)) {
            SendCommand(PropertyCommand("time_pos", session.Target));
            PosInfo.Position = session.Target;
            Ui().ShowCommandCaption(ResumeMessage(session.Target));
        }
    }
    // A source that cannot seek is never marked started, so ResumeLeaveSource records nothing for
    // it.
    session.Started = seekable;
}

void ResumeLeaveSource()
{
    if (!session.File || !session.Started)
        return;
    // Cleared first so that a second leave without a new start does not record again.
    session.Started = false;
    if (ResumeStore().Leave(*session.File, PosInfo.Position, FileInfo.Length, trackFields()))
        saveStore();
}

void ResumeSourceEnded()
{
    if (!session.File)
        return;
    // Pending is dropped too, so a late playback-start report after the end does not seek back.
    session.Started = false;
    session.Pending = false;
    if (ResumeStore().Forget(session.File->Path))
        saveStore();
}

std::string ResumeMessage(int seconds)
{
    return FormatMessage("[ 이어보기 : %S ]", {FormatSeconds(seconds)});
}
