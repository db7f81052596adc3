/*
 * Checks the subtitle style file built from TPlayerSettings. SubtitleStyleBytes gives the whole
 * text in CP949, AssColour formats one colour field, and WriteSubtitleStyle writes the bytes for
 * PlayerInfo into TextPath. The defaults are compared byte for byte. The per-setting cases decode
 * the output and compare only the Style line, so each expected line can be written as plain UTF-8.
 * The write tests reset the shared records and point TextPath into a fresh TempHome first, since
 * PlayerInfo and TextPath are program-wide.
 */
#include "AtomicFile.h"
#include "Cp949.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SubtitleStyle.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every written file must start with exactly these bytes, and styleLine uses their length to find
// where the Style line begins.
const std::string Header =
    "[Script Info]\n"
    "ScriptType: v4.00+\n"
    "Collisions: Normal\n\r"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, BackColour, OutlineColour, Bold, Italic, "
    "Alignment, BorderStyle, Outline, Shadow, MarginL, MarginR, MarginV\n";

// The style line of the written file, decoded, without its LF and the CR LF.
std::string styleLine(const TPlayerSettings& s)
{
    std::string text = cp949ToUtf8(SubtitleStyleBytes(s));
    EXPECT_EQ(text.substr(0, Header.size()), Header);
    EXPECT_TRUE(text.ends_with("\n\r\n")) << text;
    // The file ends with the Style line's LF followed by CR LF, so three bytes are dropped from
    // the end.
    size_t start = Header.size();
    return text.substr(start, text.size() - start - 3);
}

TEST(SubtitleStyle, DefaultSettingsGiveTheWholeFileByteForByte)
{
    TPlayerSettings s;
    // The expected text is compared undecoded, so the face name must come out as exactly these
    // bytes, not just decode to the same text.
    const std::string expected = Header +
        "Style: Default,\xB1\xBC\xB8\xB2, 20, &H00FFFFFF,&H00000000,&H00000000,-1,0,2,1,1,2,20,20,5\n\r\n";
    EXPECT_EQ(SubtitleStyleBytes(s), expected);
}

TEST(SubtitleStyle, EachSettingLandsInItsField)
{
    struct Case {
        const char* what;
        std::function<void(TPlayerSettings&)> change;
        const char* line;
    };
    // Colours read alpha first, then the stored colour's six digits as they are: 0x0000FF with
    // alpha 128 gives &H800000FF. The border colour fills the fifth field and the shadow colour
    // the sixth. Bold and italic give -1 or 0. The alignment values fit 1 + horizontal + 3 ×
    // vertical, so 2 and 2 give 9, and 0 and 1 give 4.
    const Case cases[] = {
        {"alpha 128 on red text", [](TPlayerSettings& s) { s.SUBFONTCOLOR = 0x0000FF; s.SUBFONTALPHA = 128; },
         "Style: Default,굴림, 20, &H800000FF,&H00000000,&H00000000,-1,0,2,1,1,2,20,20,5"},
        {"border and shadow colours with their alphas",
         [](TPlayerSettings& s) {
             s.SUBFONTBORDERCOLOR = 0x123456; s.SUBFONTBORDERALPHA = 255;
             s.SUBFONTSHADOWCOLOR = 0x00FF00; s.SUBFONTSHADOWALPHA = 10;
         },
         "Style: Default,굴림, 20, &H00FFFFFF,&HFF123456,&H0A00FF00,-1,0,2,1,1,2,20,20,5"},
        {"border style 1 is the opaque box", [](TPlayerSettings& s) { s.SUBFONTBORDERSTYLE = 1; },
         "Style: Default,굴림, 20, &H00FFFFFF,&H00000000,&H00000000,-1,0,2,3,1,2,20,20,5"},
        {"unknown border style keeps every field in place", [](TPlayerSettings& s) { s.SUBFONTBORDERSTYLE = 5; },
         "Style: Default,굴림, 20, &H00FFFFFF,&H00000000,&H00000000,-1,0,2,1,1,2,20,20,5"},
        {"not bold, italic", [](TPlayerSettings& s) { s.SUBFONTBOLD = false; s.SUBFONTITALIC = true; },
         "Style: Default,굴림, 20, &H00FFFFFF,&H00000000,&H00000000,0,-1,2,1,1,2,20,20,5"},
        {"top right", [](TPlayerSettings& s) { s.SUBFONTALIGNHORIZONTAL = 2; s.SUBFONTALIGNVERTICAL = 2; },
         "Style: Default,굴림, 20, &H00FFFFFF,&H00000000,&H00000000,-1,0,9,1,1,2,20,20,5"},
        {"middle left", [](TPlayerSettings& s) { s.SUBFONTALIGNHORIZONTAL = 0; s.SUBFONTALIGNVERTICAL = 1; },
         "Style: Default,굴림, 20, &H00FFFFFF,&H00000000,&H00000000,-1,0,4,1,1,2,20,20,5"},
        {"face, size, outline, shadow and margins",
         [](TPlayerSettings& s) {
             s.SUBFONTNAME = "NanumGothic"; s.SUBFONTSIZE = 36; s.SUBFONTOUTLINE = 3; s.SUBFONTSHADOW = 0;
             s.SUBFONTMARGINSLEFT = 7; s.SUBFONTMARGINSRIGHT = 8; s.SUBFONTMARGINSVERTICAL = 40;
         },
         "Style: Default,NanumGothic, 36, &H00FFFFFF,&H00000000,&H00000000,-1,0,2,1,3,0,7,8,40"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults, so one case's change cannot show up in the next.
        TPlayerSettings s;
        c.change(s);
        EXPECT_EQ(styleLine(s), c.line) << c.what;
    }
}

TEST(SubtitleStyle, ColourIsAlphaThenBgrInUpperCaseHex)
{
    EXPECT_EQ(AssColour(0xFFFFFF, 0), "&H00FFFFFF");
    EXPECT_EQ(AssColour(0x0000FF, 128), "&H800000FF");
    EXPECT_EQ(AssColour(0x0a0b0c, 1), "&H010A0B0C");
    // A stored colour with a high byte or an alpha out of range must not
    // widen the field past eight digits.
    EXPECT_EQ(AssColour(static_cast<TColor>(0xFF00FF00), 0), "&H0000FF00");
    // Alpha is held to 0..255, so 300 gives FF and -4 gives 00.
    EXPECT_EQ(AssColour(0, 300), "&HFF000000");
    EXPECT_EQ(AssColour(0, -4), "&H00000000");
}

TEST(SubtitleStyle, WriteReplacesTheFileInTextPathFromPlayerInfo)
{
    TempHome home;
    ResetAllRecords();
    TextPath = home.path() + "/text/";   // missing: the write creates it
    PlayerInfo.SUBFONTCOLOR = 0x00FF00;
    ASSERT_TRUE(WriteSubtitleStyle());
    std::string first;
    ASSERT_TRUE(readWholeFile(TextPath + "SubFontStyle.ass", first));
    EXPECT_EQ(first, SubtitleStyleBytes(PlayerInfo));
    EXPECT_NE(first.find("&H0000FF00"), std::string::npos);

    PlayerInfo.SUBFONTCOLOR = 0x0000FF;
    ASSERT_TRUE(WriteSubtitleStyle());
    std::string second;
    ASSERT_TRUE(readWholeFile(TextPath + "SubFontStyle.ass", second));
    EXPECT_EQ(second, SubtitleStyleBytes(PlayerInfo));
    EXPECT_EQ(second.find("&H0000FF00"), std::string::npos);
    EXPECT_NE(second.find("&H000000FF"), std::string::npos);

    // The same style again (every start): the file is not replaced, so a
    // second name linked to it still names the same file.
    const std::string file = TextPath + "SubFontStyle.ass";
    // The extra hard link raises the count to 2. Had the write put a new file in its place, the
    // name would point at a new inode with one link, so a count of 2 afterwards shows the file was
    // left as it was.
    ASSERT_EQ(::link(file.c_str(), (file + ".watch").c_str()), 0);
    ASSERT_TRUE(WriteSubtitleStyle());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
}

TEST(SubtitleStyle, UnwritableTextPathReportsFailure)
{
    TempHome home;
    ResetAllRecords();
    // A file where the folder should be.
    ASSERT_TRUE(writeFileAtomically(home.path() + "/blocker", "x"));
    // The path runs through a regular file, so the folder cannot be made and the write must report
    // false.
    TextPath = home.path() + "/blocker/";
    EXPECT_FALSE(WriteSubtitleStyle());
}

} // namespace
