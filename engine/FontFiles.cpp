#include "FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <vector>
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

bool hasHangul(FcPattern* font)
{
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset
        && FcCharSetHasChar(charset, HangulProbe);
}

bool fileHasHangul(const std::string& path)
{
    if (!FcInit())
        return false;
    // The first face of the file as fontconfig's cache knows it; reading the
    // file itself (its every glyph) costs about a millisecond, and only a
    // file fontconfig has not seen needs it.
    PatternPtr wanted(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_CHARSET, nullptr));
    if (wanted && objects) {
        FcPatternAddString(wanted.get(), FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
        FcPatternAddInteger(wanted.get(), FC_INDEX, 0);
        FontSetPtr known(FcFontList(nullptr, wanted.get(), objects.get()));
        if (known && known->nfont > 0)
            return hasHangul(known->fonts[0]);
    }
    int count = 0;
    PatternPtr pattern(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count));
    return pattern && hasHangul(pattern.get());
}

// The first font file of fontconfig's ranking for the pattern that renders Hangul.
std::string firstHangulFile(FcPattern* pattern)
{
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The best match heads the ranking and mostly has the glyphs; ranking
    // every installed font is for when it has not.
    if (PatternPtr best{FcFontMatch(nullptr, pattern, &result)}) {
        std::string file = patternString(best.get(), FC_FILE, 0);
        if (!file.empty() && FontRendersHangul(file))
            return file;
    }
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

namespace {
std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

bool FontFamilyInstalled(const std::string& family)
{
    // Read once per run; the start reads it on its font thread.
    static const std::set<std::string> families = [] {
        std::set<std::string> names;
        if (!FcInit())
            return names;
        PatternPtr pattern(FcPatternCreate());
        ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
        if (!pattern || !objects)
            return names;
        FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
        for (int i = 0; fonts && i < fonts->nfont; ++i)
            for (int k = 0;; ++k) {
                std::string name = patternString(fonts->fonts[i], FC_FAMILY, k);
                if (name.empty())
                    break;
                names.insert(asciiLower(std::move(name)));
            }
        return names;
    }();
    return families.count(asciiLower(family)) > 0;
}

const std::vector<TFaceStandIns>& KoreanFaceStandIns()
{
    static const std::vector<TFaceStandIns> table = {
        {"굴림", {"NanumGothic", "NanumBarunGothic"}},
        {"굴림체", {"NanumGothicCoding", "NanumBarunGothic"}},
        {"Gulim", {"NanumGothic", "NanumBarunGothic"}},
        {"GulimChe", {"NanumGothicCoding", "NanumBarunGothic"}},
    };
    return table;
}

std::string InstalledFaceFor(const std::string& face)
{
    if (FontFamilyInstalled(face))
        return face;
    for (const TFaceStandIns& row : KoreanFaceStandIns())
        if (asciiLower(row.Face) == asciiLower(face))
            for (const std::string& standIn : row.StandIns)
                if (FontFamilyInstalled(standIn))
                    return standIn;
    return face;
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

namespace {

constexpr std::string_view ValueSuffix = " (TrueType)";

std::vector<std::string_view> splitFamilies(std::string_view names)
{
    std::vector<std::string_view> out;
    for (;;) {
        const size_t at = names.find(" & ");
        out.push_back(names.substr(0, at));
        if (at == std::string_view::npos)
            return out;
        names.remove_prefix(at + 3);
    }
}

// Words fontconfig puts after the families of a face that is not regular.
bool endsWithStyleWord(std::string_view text)
{
    static constexpr std::string_view words[] = {"Bold", "Italic", "Oblique", "Light", "Medium", "Thin",
                                                 "Black", "Heavy", "ExtraBold", "SemiBold", "DemiBold",
                                                 "ExtraLight", "UltraLight", "UltraBold", "Condensed"};
    const size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos)
        return false;
    const std::string_view last = text.substr(blank + 1);
    for (std::string_view w : words)
        if (last == w)
            return true;
    return false;
}

// True when the value names the face's family exactly in that style ("" for
// the regular face).
bool namesFamilyInStyle(std::string_view name, const std::string& face, std::string_view style)
{
    if (name.size() >= ValueSuffix.size() && name.substr(name.size() - ValueSuffix.size()) == ValueSuffix)
        name.remove_suffix(ValueSuffix.size());
    if (!style.empty()) {
        if (name.size() <= style.size() + 1 || name.substr(name.size() - style.size()) != style
            || name[name.size() - style.size() - 1] != ' ')
            return false;
        name.remove_suffix(style.size() + 1);
    }
    const std::vector<std::string_view> families = splitFamilies(name);
    bool named = false;
    for (std::string_view family : families)
        named = named || family == face;
    if (!named)
        return false;
    // A regular face has no style after its last family.
    return !style.empty() || families.back() == face || !endsWithStyleWord(families.back());
}

} // namespace

std::string FindFontFile(const std::string& face, bool bold, bool italic)
{
    if (!fontKeyInstalled)
        InstallFontKey();
    std::string result;
    Registry machine(RegRoot::LocalMachine);
    if (!face.empty() && machine.keyExists(FontsRegistryKey)) {
        const RegValues values = machine.values(FontsRegistryKey);
        const std::string_view style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "";
        // The family in the wanted style, else its regular face, else the
        // first value whose name merely contains the face.
        const std::function<bool(const std::string&)> rules[] = {
            [&](const std::string& name) { return namesFamilyInStyle(name, face, style); },
            [&](const std::string& name) { return namesFamilyInStyle(name, face, ""); },
            [&](const std::string& name) { return name.find(face) != std::string::npos; },
        };
        for (const auto& rule : rules) {
            for (const auto& [name, data] : values)
                if (rule(name)) {
                    result = data;
                    break;
                }
            if (!result.empty())
                break;
        }
    }
    // The player needs a file it can open that has the Korean glyphs.
    if (FontRendersHangul(result))
        return result;
    std::string fallback = KoreanFallbackFontFile();
    return fallback.empty() ? WindowsDefaultFontFile : fallback;
}
