#pragma once
#include <string>

// Set once at start by InitProgramPaths; both folders end in "/".
extern std::string ProgramName;
extern std::string AppPath;
extern std::string TextPath;

// Fills the three values from the running executable (or the given path, for
// tests) and the registry key "Software/" + ProgramName, writing what is
// missing: at once, or (Later) when WritePendingProgramPaths is called. The
// write waits for the disk, which a starting window need not do.
enum class PathsWrite { Now, Later };
void InitProgramPaths(PathsWrite write = PathsWrite::Now);
void InitProgramPaths(const std::string& executable, PathsWrite write = PathsWrite::Now);
// Writes the values InitProgramPaths left for later, if any; true when
// nothing is left unwritten.
bool WritePendingProgramPaths();

// The registry key of the program: "Software/" + ProgramName.
std::string ProgramRegistryKey();
