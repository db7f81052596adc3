/*
 * Builds the skin folder names from AppPath and maps a picture's file name to its folder by
 * extension, for the chosen skin or the Default one.
 */
#include "SkinPaths.h"

#include "ProgramPaths.h"
#include "TextUtil.h"

std::string SkinPath;
std::string SkinBGPath;
std::string SkinBTPath;

namespace {

std::string SkinFolder(const std::string& name)
{
    return withTrailingSlash(withTrailingSlash(AppPath) + "Skins/" + name);
}

bool IsBackground(const std::string& fileName)
{
    auto dot = fileName.rfind('.');
    // Only the text after the last dot counts, in any case: "Top.JPG" is a background, while
    // "logo" and "a.jpeg" go to the button folder.
    return dot != std::string::npos && asciiLower(fileName.substr(dot)) == ".jpg";
}

} // namespace

void SetSkinFolders(const std::string& name)
{
    SkinPath = SkinFolder(name);
    SkinBGPath = withTrailingSlash(SkinPath + "BG");
    SkinBTPath = withTrailingSlash(SkinPath + "BT");
}

std::string SkinFile(const std::string& fileName)
{
    return (IsBackground(fileName) ? SkinBGPath : SkinBTPath) + fileName;
}

std::string DefaultSkinFile(const std::string& fileName)
{
    return SkinFolder(DefaultSkinName) + (IsBackground(fileName) ? "BG/" : "BT/") + fileName;
}

TButtonFiles ButtonRowFiles(const std::string& stem, RowKind kind)
{
    if (kind == RowKind::OneFile)
        return {stem, stem, stem, stem, stem};
    const std::string normal = stem + "_default.bmp";
    const std::string over = stem + "_over.bmp";
    // For stem "bt_play": normal bt_play_default.bmp, hover bt_play_over.bmp, pressed
    // bt_play_click.bmp; picture and disabled reuse the normal file.
    const std::string pressed = kind == RowKind::NoClick ? over : stem + "_click.bmp";
    return {normal, normal, over, pressed, normal};
}
