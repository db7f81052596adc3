#include "SubtitleStyle.h"

#include "AtomicFile.h"
#include "Cp949.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"

#include <algorithm>
#include <cstdio>

namespace {

// The player's ASS reader expects exactly this header; the LF CR after
// "Collisions: Normal" is what the player has always been given.
constexpr const char* StyleHeader =
    "[Script Info]\n"
    "ScriptType: v4.00+\n"
    "Collisions: Normal\n\r"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, BackColour, OutlineColour, Bold, Italic, "
    "Alignment, BorderStyle, Outline, Shadow, MarginL, MarginR, MarginV\n";

const char* boolField(bool value)
{
    return value ? "-1," : "0,";
}

// 0 outline, 1 opaque box. Any other stored value would drop a field and shift
// every later one, so it falls back to the outline.
const char* borderStyleField(int style)
{
    return style == 1 ? "3," : "1,";
}

std::string number(int value)
{
    return std::to_string(value);
}

} // namespace

std::string AssColour(TColor colour, int alpha)
{
    char buf[32];
    // Only the three colour bytes belong to the colour; the alpha has its own.
    std::snprintf(buf, sizeof buf, "&H%02X%06X", static_cast<unsigned>(std::clamp(alpha, 0, 255)),
                  static_cast<unsigned>(colour) & 0xFFFFFFu);
    return buf;
}

std::string SubtitleStyleBytes(const TPlayerSettings& s)
{
    std::string text = StyleHeader;
    text += "Style: Default,";
    text += s.SUBFONTNAME + ", ";
    text += number(s.SUBFONTSIZE) + ", ";
    text += AssColour(s.SUBFONTCOLOR, s.SUBFONTALPHA) + ",";
    text += AssColour(s.SUBFONTBORDERCOLOR, s.SUBFONTBORDERALPHA) + ",";
    text += AssColour(s.SUBFONTSHADOWCOLOR, s.SUBFONTSHADOWALPHA) + ",";
    text += boolField(s.SUBFONTBOLD);
    text += boolField(s.SUBFONTITALIC);
    text += number(s.SUBFONTALIGNHORIZONTAL + 3 * s.SUBFONTALIGNVERTICAL + 1) + ",";
    text += borderStyleField(s.SUBFONTBORDERSTYLE);
    text += number(s.SUBFONTOUTLINE) + ",";
    text += number(s.SUBFONTSHADOW) + ",";
    text += number(s.SUBFONTMARGINSLEFT) + ",";
    text += number(s.SUBFONTMARGINSRIGHT) + ",";
    text += number(s.SUBFONTMARGINSVERTICAL) + "\n";
    text += "\r\n";
    return utf8ToCp949(text);
}

std::string SubtitleStylePath()
{
    return TextPath + "SubFontStyle.ass";
}

bool WriteSubtitleStyle()
{
    if (!TextPath.empty())
        makeFolders(TextPath);
    // Made from the settings at every start: a file that already says the
    // same is left alone, and a new one need not wait for the disk (one lost
    // to a crash is made again at the next start).
    const std::string bytes = SubtitleStyleBytes(PlayerInfo);
    std::string stored;
    if (readWholeFile(SubtitleStylePath(), stored) && stored == bytes)
        return true;
    return writeFileAtomically(SubtitleStylePath(), bytes, WriteMode::Regenerated);
}
