#pragma once
#include <string>

// The four numbers of a program's file version; all 0 when unknown. Shaped
// like the update check's version record so it can be copied field by field.
struct TFileVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
};

// Reads the version stamped into an executable by the build (the text
// "TOVAN_FILE_VERSION=a.b.c.d" in the file), without running it. A missing
// file, or a file without a well-formed stamp, gives 0.0.0.0.
TFileVersion ReadFileVersion(const std::string& path);

// The version of the running program, read the same way from its own file.
TFileVersion ReadOwnFileVersion();
