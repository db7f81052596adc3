#pragma once
#include <string>
#include <vector>

// The files a start reads are often no longer in memory: a desktop drops the
// page cache of files nobody has used for a minute or two. Read one by one,
// each costs the start a wait on the disk. Asked for together, ahead of their
// use, the disk reads them side by side while the start goes on. Nothing
// waits here: each file is only asked for, and a missing one is skipped.

// Asks for the whole of each file (a folder's files, not its subfolders).
void ReadAheadFiles(const std::vector<std::string>& paths);
void ReadAheadFolder(const std::string& folder);

// Asks for the running program's code and data: what the loader maps of its
// file, not the symbols a debugger reads.
void ReadAheadProgram();

// How many bytes of an ELF file the loader maps (the end of its last loaded
// segment); 0 when the file is not an ELF file of this machine's kind.
size_t LoadedImageSize(const std::string& elfFile);

// For a thread that works ahead for the start: the window's own thread, the
// display server and the window manager go first when they all want a CPU.
void WorkAheadInBackground();
