#pragma once
#include <string>

// Replaces a file's content as a whole: the reader sees the old file or the
// new one, never a torn mix. Returns false (errno set) on any failure, and the
// old file is left untouched.
bool writeFileAtomically(const std::string& path, const std::string& content);

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& content);
