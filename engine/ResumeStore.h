#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Identifies one version of a file: the same path with another size or
// modification time is another file as far as resuming goes.
struct TFileIdentity {
    std::string Path;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The identity of a regular file now; nothing for anything else.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);

// What is kept of one file. `Fields` holds every other key=value of its line
// (written back as read), so the other values of a file (the chosen tracks)
// ride along with the position.
struct TResumeRecord {
    TFileIdentity File;
    int Position = 0; // seconds
    std::map<std::string, std::string> Fields;
};

// Where files were left, most recent first, in a small text file: one line
// per file of tab-separated key=value fields ("path" escaped, "size",
// "mtime", "pos"). Display-free; the engine feeds it.
class TResumeStore {
public:
    static constexpr size_t DefaultLimit = 300;
    // Left before this share of the length or after 1 - it: not kept.
    static constexpr double EdgeShare = 0.05;

    explicit TResumeStore(std::string fileName, size_t limit = DefaultLimit);

    const std::string& FileName() const { return fileName_; }

    // Reads the file (a missing or unreadable one gives an empty store).
    void Load();
    // Replaces the file atomically; false when it cannot be written.
    bool Save() const;

    // The position to start the file at: 0 unless a record of the same path,
    // size and modification time exists.
    int PositionOf(const TFileIdentity& file) const;
    const TResumeRecord* Find(const std::string& path) const;
    // The file was left at `position` of `length` seconds. Kept when it lies
    // inside the middle 90 %; otherwise (or without a length) its record
    // goes. `fields` are set on a kept record beside those it had. True when
    // the store changed.
    bool Leave(const TFileIdentity& file, int position, int length,
               const std::map<std::string, std::string>& fields = {});
    // Drops the file's record (it was played to its end). True when it had one.
    bool Forget(const std::string& path);

    const std::vector<TResumeRecord>& Records() const { return records_; }

    // Line form of one record and back (tests, and the file itself).
    static std::string FormatRecord(const TResumeRecord& record);
    static std::optional<TResumeRecord> ParseRecord(const std::string& line);

private:
    std::string fileName_;
    size_t limit_;
    std::vector<TResumeRecord> records_;
};

// ---- the engine's use of the store ----------------------------------------

// The process-wide store in TextPath, read on first use.
TResumeStore& ResumeStore();
// Points the process-wide store at another file (tests); empty: TextPath's.
void SetResumeStoreFile(const std::string& fileName);

// A new source is being opened: a local file becomes the one whose position
// is remembered and, with "GENERALSTARTPOSITION" on, resumed.
void ResumeBeginSource(const std::string& source, bool isFile);
// The player reports the start of playback: a seekable file with a kept
// position is moved there with an on-screen message, and the audio track and
// subtitle chosen for it become the engine's choice again. Only the first
// start after ResumeBeginSource counts.
void ResumeAtPlaybackStart();
// The source is being closed or stopped: its position is recorded, with the
// audio track and subtitle the user chose ("aid", "sid" fields).
void ResumeLeaveSource();
// The source was played to its end: its record goes.
void ResumeSourceEnded();

// The message shown when a file resumes ("[ 이어보기 : 00:33:10 ]").
std::string ResumeMessage(int seconds);
