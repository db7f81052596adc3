#pragma once
#include "Records.h"

#include <string>

// The ASS style file the player reads with "-ass-styles": one style "Default"
// built from the subtitle settings.

// The file's bytes (code page 949) for the given settings.
std::string SubtitleStyleBytes(const TPlayerSettings& settings);

// The ASS colour "&H" + alpha + BGR, as the style line carries it.
std::string AssColour(TColor colour, int alpha);

// Writes TextPath + "SubFontStyle.ass" from PlayerInfo, replacing it whole.
// False when the file cannot be written; the old file then stays as it was.
bool WriteSubtitleStyle();

// The style file's path.
std::string SubtitleStylePath();
