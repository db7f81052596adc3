#pragma once
#include <string>

// Set once at start by InitProgramPaths; both folders end in "/".
extern std::string ProgramName;
extern std::string AppPath;
extern std::string TextPath;

// Fills the three values from the running executable (or the given path, for
// tests) and the registry key "Software/" + ProgramName, writing what is missing.
void InitProgramPaths();
void InitProgramPaths(const std::string& executable);

// The registry key of the program: "Software/" + ProgramName.
std::string ProgramRegistryKey();
