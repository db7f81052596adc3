#pragma once
#include <string>

// Replaces a file's content as a whole: the reader sees the old file or the
// new one, never a torn mix. Returns false (errno set) on any failure, and the
// old file is left untouched. A file or folder without write permission (the
// user made it read-only) is not replaced, also for root.
bool writeFileAtomically(const std::string& path, const std::string& content);

// Whether writeFileAtomically may replace `path`: its folder takes new files
// and the file, when it exists, is writable.
bool fileReplaceable(const std::string& path);

// Removes what a killed writeFileAtomically of `path` left behind: the
// temporaries "<path>.tmp.<pid>" of our own user whose process is gone.
void removeStaleTemporaries(const std::string& path);

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& content);
