#pragma once
#include "RegistryStore.h"

#include <string>
#include <vector>

// The font list key of the machine registry, as the launch looks faces up.
extern const char* const FontsRegistryKey;

// The font file for a face, for "-font" and "-subfont": the value of the font
// key that names the face's family in the asked style, else its regular face,
// else the first value whose name contains the face. The result is always an
// existing file that renders Hangul (an absolute path): a face that is not
// installed, or whose file lacks Hangul, gives the installed Korean fallback.
// Only when no Korean font is installed at all is "gulim.ttc" returned.
std::string FindFontFile(const std::string& face, bool bold = false, bool italic = false);

// The font key's values from fontconfig: "<family> (TrueType)" (families of
// one file joined by " & ", a style other than Regular after them), data the
// absolute file path, in fontconfig's order.
RegValues FontconfigFontValues();

// Puts a provider behind the font key (fontconfig unless given). FindFontFile
// installs the fontconfig one on first use when none was installed.
void InstallFontKey(Registry::Provider provider = FontconfigFontValues);

// True when an installed font has the family name (any of its names; ASCII
// letters in either case). Answers without loading the toolkit's font list,
// which the first text drawn loads anyway.
bool FontFamilyInstalled(const std::string& family);

// The Windows faces the program names and the installed Korean faces that
// stand in for each when it is missing, in order of preference.
struct TFaceStandIns {
    const char* Face;
    std::vector<std::string> StandIns;
};
const std::vector<TFaceStandIns>& KoreanFaceStandIns();

// The face itself when installed, else its first installed stand-in, else the
// face unchanged (for fontconfig to choose). A font asked for by the face the
// toolkit has installed is matched at once; one asked for by a missing name
// first costs a sorted list of every font, per script and style.
std::string InstalledFaceFor(const std::string& face);

// The installed font file that renders Hangul and stands in for missing faces
// (NanumGothic when present); empty when there is none.
std::string KoreanFallbackFontFile();

// True when the file exists and its first face covers Hangul syllables.
bool FontRendersHangul(const std::string& path);
