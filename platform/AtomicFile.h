#pragma once
#include <string>

// Replaces a file's content as a whole: the reader sees the old file or the
// new one, never a torn mix. Returns false (errno set) on any failure, and the
// old file is left untouched. A file or folder without write permission (the
// user made it read-only) is not replaced, also for root.
//
// Durable waits for the new content to reach the disk before the rename, so
// a crash never leaves an empty file in place of the old one. A file the
// program makes again from its settings at every start need not wait.
enum class WriteMode { Durable, Regenerated };
bool writeFileAtomically(const std::string& path, const std::string& content,
                         WriteMode mode = WriteMode::Durable);

// Whether writeFileAtomically may replace `path`: its folder takes new files
// and the file, when it exists, is writable.
bool fileReplaceable(const std::string& path);

// Removes what a killed writeFileAtomically of `path` left behind: the
// temporaries "<path>.tmp.<pid>" of our own user whose process is gone.
void removeStaleTemporaries(const std::string& path);

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& content);
