#pragma once
#include <string>
#include <vector>

// The three texts of the program information window, kept per user under
// TextPath + "Text/" so a user or an update can change them.
inline constexpr const char* ProgramTextFile = "Text/Program.txt";
inline constexpr const char* HistoryTextFile = "Text/History.txt";
inline constexpr const char* ShortcutTextFile = "Text/Shortcut.txt";

// Lines of a text file; empty when the file cannot be read. UTF-8 is taken as
// it is; anything else is read as code page 949, the form older copies of
// these files were written in. Line ends may be "\n" or "\r\n".
std::vector<std::string> ReadTextLines(const std::string& path);

// The history names the product's previous brand on its newest entry; the
// lowest line that mentions it becomes the current product line. Returns
// whether a line was replaced.
bool ReplaceBrandLine(std::vector<std::string>& lines);

// Copies every text file the program ships beside itself (AppPath + "Text/")
// into TextPath + "Text/" when it is missing there. Existing files are never
// touched: the user's copy wins.
void InstallTextFiles();
