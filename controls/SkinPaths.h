#pragma once
#include <array>
#include <string>

// The skin folder, its background ("BG") and button ("BT") folders, each
// ending in "/". Set once at start by SetSkinFolders.
extern std::string SkinPath;
extern std::string SkinBGPath;
extern std::string SkinBTPath;

// The skin every other skin falls back on, picture by picture.
inline constexpr const char* DefaultSkinName = "Default";

// AppPath + "Skins/" + name + "/", and its BG/ and BT/ folders.
void SetSkinFolders(const std::string& name);

// Full name of a skin file: ".jpg" from the background folder, anything else
// (the ".bmp" buttons, thumbs and switches) from the button folder.
std::string SkinFile(const std::string& fileName);
// The same file in the Default skin.
std::string DefaultSkinFile(const std::string& fileName);

// How a button row finds its five pictures.
enum class RowKind {
    Normal,   // stem_default / stem_over / stem_click
    NoClick,  // pressed picture is the "_over" file
    OneFile,  // the stem is the whole file name; all five from it
};

// Picture, normal, hover, pressed, disabled - file names within the button folder.
struct TButtonFiles {
    std::string picture, normal, hover, pressed, disabled;
};
TButtonFiles ButtonRowFiles(const std::string& stem, RowKind kind);
