#pragma once
#include <string>
#include <string_view>

// Text in memory is UTF-8; a few files the player reads are in code page 949.
// Characters that code page cannot hold become "?".
std::string utf8ToCp949(std::string_view utf8);
std::string cp949ToUtf8(std::string_view cp949);

bool IsUtf8(std::string_view bytes);

// The UTF-8 text a file name (or path) is shown with; the name itself stays
// the file system's bytes. UTF-8 names show as they are; names written in
// code page 949 (older Korean disks and archives) are decoded from it; in
// anything else each byte that is not UTF-8 shows as U+FFFD.
std::string DisplayFileName(std::string_view bytes);
