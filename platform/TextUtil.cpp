/*
 * Byte-level text helpers: ASCII-only case mapping and comparison, blank trimming, rounding,
 * locale-independent number text and %S message filling.
 */
#include "TextUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::string asciiLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string asciiUpper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Only A-Z are folded; any other byte, including each byte of UTF-8 text, must match exactly, so
// "É" and "é" differ.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view trimBlanks(std::string_view s)
{
    size_t b = 0, e = s.size();
    // Only spaces and tabs count as blanks; other whitespace stays.
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

int RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

std::string formatDouble(double value)
{
    char buf[64];
    // %.15g drops trailing zeros and switches to exponent form for large values, so 0.1 + 0.2
    // gives "0.3" and 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    // %g follows LC_NUMERIC; the player wants "." whatever the locale.
    for (char* p = buf; *p; ++p)
        if (*p == ',')
            *p = '.';
    // Negative zero prints as "-0" and is returned as "0".
    if (std::strcmp(buf, "-0") == 0)
        return "0";
    return buf;
}

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string> args)
{
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '%' not followed by '%' or 'S', or ending the pattern, is copied as is; a "%S" beyond
        // the last argument expands to nothing, and extra arguments are ignored.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next == 'S') {
                if (arg != args.end())
                    out += *arg++;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}
