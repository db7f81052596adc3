#include "FontFiles.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Real files of fonts-nanum, so the Hangul check sees real fonts.
const std::string Nanum = "/usr/share/fonts/truetype/nanum/";
const std::string Gothic = Nanum + "NanumGothic.ttf";
const std::string GothicBold = Nanum + "NanumGothicBold.ttf";
const std::string Barun = Nanum + "NanumBarunGothic.ttf";
const std::string Coding = Nanum + "NanumGothicCoding.ttf";
const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFilesTest : public ::testing::Test {
protected:
    TempHome home;
    void SetUp() override
    {
        for (const std::string& f : {Gothic, GothicBold, Barun, Coding, DejaVu})
            if (!fileExists(f))
                GTEST_SKIP() << "font package missing: " << f;
    }
    void TearDown() override { InstallFontKey(); }
};

TEST_F(FontFilesTest, TheFamilyInItsStyleWinsThenTheFirstValueNameContainingTheFace)
{
    InstallFontKey([] {
        return RegValues{
            {"NanumGothicCoding (TrueType)", Coding},
            {"NanumGothic Bold (TrueType)", GothicBold},
            {"NanumGothic (TrueType)", Gothic},
            {"NanumBarunGothic (TrueType)", Barun},
            {"DejaVu Sans (TrueType)", DejaVu},
        };
    });
    struct Case {
        const char* face;
        bool bold;
        std::string file;
    };
    const Case cases[] = {
        {"NanumGothic", false, Gothic},      // the family itself, not a longer name listed first
        {"NanumGothic", true, GothicBold},
        {"NanumGothic Bold", false, GothicBold},
        {"NanumGothic (", false, Gothic},
        {"BarunGothic", false, Barun},
        {"nanumgothic", false, Gothic},      // case-sensitive: no match, the fallback
        {"Nanum", false, Coding},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFontFile(c.face, c.bold), c.file) << c.face << " bold " << c.bold;
}

// Names as fontconfig gives them: every family of the file, the style after
// the last one.
TEST_F(FontFilesTest, KoreanFamilyNamesMapToTheirRegularOrStyledFace)
{
    InstallFontKey([] {
        return RegValues{
            {"NanumGothicCoding & 나눔고딕코딩 (TrueType)", Coding},
            {"NanumGothic & 나눔고딕 Bold (TrueType)", GothicBold},
            {"NanumGothic & 나눔고딕 (TrueType)", Gothic},
        };
    });
    struct Case {
        const char* face;
        bool bold, italic;
        std::string file;
    };
    const Case cases[] = {
        {"나눔고딕", false, false, Gothic},
        {"NanumGothic", false, false, Gothic},
        {"나눔고딕", true, false, GothicBold},
        {"나눔고딕", false, true, Gothic},        // no italic face: the regular one
        {"나눔고딕코딩", false, false, Coding},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFontFile(c.face, c.bold, c.italic), c.file) << c.face << c.bold << c.italic;
}

TEST_F(FontFilesTest, MissingFacesAndFilesWithoutHangulFallBackToTheKoreanFont)
{
    InstallFontKey([] {
        return RegValues{
            {"굴림 & 굴림체 & 돋움 & 돋움체 (TrueType)", "gulim.ttc"},   // no such file here
            {"DejaVu Sans (TrueType)", DejaVu},                          // no Hangul
            {"Ghost (TrueType)", "/nonexistent/ghost.ttf"},
        };
    });
    const std::string fallback = KoreanFallbackFontFile();
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(FontRendersHangul(fallback));
    EXPECT_EQ(fallback, Gothic);
    for (const char* face : {"굴림", "DejaVu Sans", "Ghost", "Not Installed", ""})
        EXPECT_EQ(FindFontFile(face), fallback) << face;

    InstallFontKey([] { return RegValues{}; });
    EXPECT_EQ(FindFontFile("굴림"), fallback);
}

TEST_F(FontFilesTest, HangulCheckTellsKoreanFontsFromOthers)
{
    // Installed files are known to fontconfig's cache; copies in a folder of
    // their own are not, and are read from the file.
    const std::string copies = home.path() + "/fonts/";
    ASSERT_TRUE(makeFolders(copies));
    const struct {
        std::string File;
        bool Korean;
    } cases[] = {
        {Gothic, true},
        {DejaVu, false},
        {copies + "copy-of-gothic.ttf", true},
        {copies + "copy-of-dejavu.ttf", false},
    };
    ASSERT_EQ(std::system(("cp " + Gothic + " " + cases[2].File + " && cp " + DejaVu + " " + cases[3].File).c_str()), 0);
    for (const auto& c : cases)
        EXPECT_EQ(FontRendersHangul(c.File), c.Korean) << c.File;
    EXPECT_FALSE(FontRendersHangul("/nonexistent/x.ttf"));
    EXPECT_FALSE(FontRendersHangul("NanumGothic.ttf"));   // relative: not a file we can name
}

TEST_F(FontFilesTest, FamilyCheckKnowsEveryNameOfAnInstalledFamilyAndNothingElse)
{
    const struct {
        const char* Family;
        bool Installed;
    } cases[] = {
        {"NanumGothic", true},
        {"nanumgothic", true},          // letter case does not matter
        {"DEJAVU SANS", true},
        {"나눔고딕", true},              // a family's other name counts too
        {"NanumGothicCoding", true},
        {"Nanum", false},               // part of a name is no family
        {"NanumGothic Bold", false},    // nor a family with its style
        {"No Such Family Anywhere", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontFamilyInstalled(c.Family), c.Installed) << c.Family;
}

TEST_F(FontFilesTest, MissingWindowsFacesResolveToTheirInstalledStandIns)
{
    // Only meaningful where the Windows faces are missing, as on every
    // machine without them.
    for (const char* face : {"굴림", "굴림체", "Gulim", "GulimChe"})
        if (FontFamilyInstalled(face))
            GTEST_SKIP() << face << " is installed here";
    const struct {
        const char* Face;
        const char* Expected;
    } cases[] = {
        {"굴림", "NanumGothic"},
        {"굴림체", "NanumGothicCoding"},
        {"gulim", "NanumGothic"},                      // letter case does not matter
        {"GulimChe", "NanumGothicCoding"},
        {"NanumMyeongjo", "NanumMyeongjo"},            // installed: kept
        {"DejaVu Sans", "DejaVu Sans"},
        {"No Such Family Anywhere", "No Such Family Anywhere"},   // no stand-in: left to fontconfig
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledFaceFor(c.Face), c.Expected) << c.Face;
}

TEST_F(FontFilesTest, FontconfigKeyListsInstalledFilesUnderFamilyNames)
{
    InstallFontKey();
    Registry machine(RegRoot::LocalMachine);
    ASSERT_TRUE(machine.keyExists(FontsRegistryKey));
    RegValues values = machine.values(FontsRegistryKey);
    ASSERT_EQ(values, FontconfigFontValues());
    ASSERT_FALSE(values.empty());
    bool sawGothic = false;
    for (const auto& [name, file] : values) {
        EXPECT_TRUE(name.ends_with(" (TrueType)")) << name;
        EXPECT_TRUE(fileExists(file)) << file;
        if (file == Gothic) {
            sawGothic = true;
            // Both of the family's names, so either spelling finds it.
            EXPECT_NE(name.find("NanumGothic"), std::string::npos) << name;
            EXPECT_NE(name.find("나눔고딕"), std::string::npos) << name;
        }
        if (file == GothicBold) {
            EXPECT_NE(name.find(" Bold (TrueType)"), std::string::npos) << name;
        }
    }
    EXPECT_TRUE(sawGothic);
    // The key is the machine's: nothing may be written into it.
    EXPECT_FALSE(machine.writeString(FontsRegistryKey, "x", "y"));

    EXPECT_EQ(FindFontFile("나눔바른고딕"), Barun);
    EXPECT_TRUE(FontRendersHangul(FindFontFile("굴림")));
}

} // namespace
