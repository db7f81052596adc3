#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// ASCII case folding, as the Windows INI and registry functions compare names.
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

// Locale-independent text of a double: shortest general form with at most 15
// significant digits and "." as the separator (1, 1.1, -0.5).
std::string formatDouble(double value);

// Fills a message pattern: each "%S" takes the next argument, "%%" is a
// percent sign ("[ 볼륨 %S%% ]" with 55 gives "[ 볼륨 55% ]").
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string> args);

// Appends "/" when the text does not end with one (and is not empty).
std::string withTrailingSlash(std::string path);
