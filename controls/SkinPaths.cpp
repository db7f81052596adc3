#include "SkinPaths.h"

#include "ProgramPaths.h"
#include "TextUtil.h"

std::string SkinPath;
std::string SkinBGPath;
std::string SkinBTPath;

void SetSkinFolders(const std::string& name)
{
    SkinPath = withTrailingSlash(withTrailingSlash(AppPath) + "Skins/" + name);
    SkinBGPath = withTrailingSlash(SkinPath + "BG");
    SkinBTPath = withTrailingSlash(SkinPath + "BT");
}

std::string SkinFile(const std::string& fileName)
{
    auto dot = fileName.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : asciiLower(fileName.substr(dot));
    return (ext == ".jpg" ? SkinBGPath : SkinBTPath) + fileName;
}

TButtonFiles ButtonRowFiles(const std::string& stem, RowKind kind)
{
    if (kind == RowKind::OneFile)
        return {stem, stem, stem, stem, stem};
    const std::string normal = stem + "_default.bmp";
    const std::string over = stem + "_over.bmp";
    const std::string pressed = kind == RowKind::NoClick ? over : stem + "_click.bmp";
    return {normal, normal, over, pressed, normal};
}
