#include "FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <unistd.h>

const char* const FontsRegistryKey = "SOFTWARE/Microsoft/Windows NT/CurrentVersion/Fonts";

namespace {

// The face Windows would have used; kept for a system without any Korean font.
constexpr const char* WindowsDefaultFontFile = "gulim.ttc";
// The Korean font the Linux build stands in with (fonts-nanum).
constexpr const char* PreferredKoreanFamily = "NanumGothic";
// HANGUL SYLLABLE GA: a font that has it renders Korean text.
constexpr FcChar32 HangulProbe = 0xAC00;

bool fontKeyInstalled = false;

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

std::string patternString(FcPattern* p, const char* object, int index)
{
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, index, &s) != FcResultMatch || !s)
        return {};
    return reinterpret_cast<const char*>(s);
}

bool isRegularStyle(const std::string& style)
{
    return style.empty() || style == "Regular" || style == "Normal" || style == "Book" ||
           style == "Roman";
}

std::string valueName(FcPattern* font)
{
    std::string families;
    for (int i = 0;; ++i) {
        std::string family = patternString(font, FC_FAMILY, i);
        if (family.empty())
            break;
        if (!families.empty())
            families += " & ";
        families += family;
    }
    std::string style = patternString(font, FC_STYLE, 0);
    if (!isRegularStyle(style))
        families += " " + style;
    return families + " (TrueType)";
}

bool fileHasHangul(const std::string& path)
{
    if (!FcInit())
        return false;
    int count = 0;
    PatternPtr pattern(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count));
    if (!pattern)
        return false;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern.get(), FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return false;
    return FcCharSetHasChar(charset, HangulProbe);
}

// The first font file of fontconfig's ranking for the pattern that renders Hangul.
std::string firstHangulFile(FcPattern* pattern)
{
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(nullptr, pattern, FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        std::string file = patternString(sorted->fonts[i], FC_FILE, 0);
        if (!file.empty() && FontRendersHangul(file))
            return file;
    }
    return {};
}

} // namespace

RegValues FontconfigFontValues()
{
    RegValues values;
    if (!FcInit())
        return values;
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr));
    if (!pattern || !objects)
        return values;
    FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return values;
    for (int i = 0; i < fonts->nfont; ++i) {
        std::string file = patternString(fonts->fonts[i], FC_FILE, 0);
        if (file.empty() || patternString(fonts->fonts[i], FC_FAMILY, 0).empty())
            continue;
        values.emplace_back(valueName(fonts->fonts[i]), file);
    }
    return values;
}

void InstallFontKey(Registry::Provider provider)
{
    Registry::setVirtualKey(RegRoot::LocalMachine, FontsRegistryKey, std::move(provider));
    fontKeyInstalled = true;
}

bool FontRendersHangul(const std::string& path)
{
    // Each file is queried once per run: the launch asks again on every start.
    static std::map<std::string, bool> known;
    if (path.empty() || path.front() != '/' || ::access(path.c_str(), R_OK) != 0)
        return false;
    auto it = known.find(path);
    if (it != known.end())
        return it->second;
    bool has = fileHasHangul(path);
    known.emplace(path, has);
    return has;
}

std::string KoreanFallbackFontFile()
{
    static std::string cached;
    if (!cached.empty() && FontRendersHangul(cached))
        return cached;
    if (!FcInit())
        return {};
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(PreferredKoreanFamily));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    cached = firstHangulFile(pattern.get());
    return cached;
}

std::string FindFontFile(const std::string& face)
{
    if (!fontKeyInstalled)
        InstallFontKey();
    std::string result;
    Registry machine(RegRoot::LocalMachine);
    if (!face.empty() && machine.keyExists(FontsRegistryKey)) {
        for (const auto& [name, data] : machine.values(FontsRegistryKey)) {
            if (name.find(face) != std::string::npos) {
                result = data;
                break;
            }
        }
    }
    // The player needs a file it can open that has the Korean glyphs.
    if (FontRendersHangul(result))
        return result;
    std::string fallback = KoreanFallbackFontFile();
    return fallback.empty() ? WindowsDefaultFontFile : fallback;
}
