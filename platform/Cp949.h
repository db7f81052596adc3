#pragma once
#include <string>
#include <string_view>

// Text in memory is UTF-8; a few files the player reads are in code page 949.
// Characters that code page cannot hold become "?".
std::string utf8ToCp949(std::string_view utf8);
std::string cp949ToUtf8(std::string_view cp949);
