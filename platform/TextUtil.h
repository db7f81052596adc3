#pragma once
#include <string>
#include <string_view>

// ASCII case folding, as the Windows INI and registry functions compare names.
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

// Locale-independent text of a double: shortest general form with at most 15
// significant digits and "." as the separator (1, 1.1, -0.5).
std::string formatDouble(double value);

// Appends "/" when the text does not end with one (and is not empty).
std::string withTrailingSlash(std::string path);
