#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// An unterminated rest longer than this is dropped, so a player that never
// ends a line cannot make the buffer grow without bound.
constexpr size_t MaxPendingOutput = 1024 * 1024;

// Splits the complete lines off the front of `data` and hands each to
// `handle`: CR LF and LF LF end one line, CR CR two, a lone CR or LF one.
// What follows the last line end stays in `data` for the next chunk.
void ProcessLines(std::string& data, const std::function<void(std::string_view)>& handle);
// The same, handing every line to HandlePlayerLine.
void ProcessLines(std::string& data);

// Applies one line of the player's output to the engine records.
void HandlePlayerLine(std::string_view line);

// The integer of a text: leading blanks skipped, an optional sign, the digits
// up to the first other character ("12.7" gives 12, no digits give 0). A minus
// counts only when nothing but the sign and digits follow the blanks.
int IntegerOfText(std::string_view text);
// The text as a decimal number with "." as separator, whatever the locale;
// nothing when it is not one.
std::optional<double> NumberOfText(std::string_view text);
// "#0.0": at least one digit before the point, exactly one after, rounded.
std::string FormatPercent(double value);
