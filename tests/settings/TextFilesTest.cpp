/*
 * Tests for reading text files into lines, rewriting the brand line of a history, copying shipped
 * texts into the user's folder, and checking the shipped shortcut list. ReadTextLines is expected
 * to accept UTF-8 with or without a BOM, CP949, and both LF and CRLF line ends. The install tests
 * place AppPath and TextPath in a temporary home. The shortcut test reads the real list from
 * TOVAN_TEXT_DIR and checks each key row against Qt's portable key names.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>
#include <fstream>
#include <set>

#include "AtomicFile.h"
#include "Cp949.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "TempHome.h"
#include "TextFiles.h"

namespace {

// Creates the parent folder first, so that tests can write straight into new nested folders.
void writeFile(const std::string& path, const std::string& content)
{
    ASSERT_TRUE(makeFolders(path.substr(0, path.rfind('/'))));
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path)
{
    std::string content;
    readWholeFile(path, content);
    return content;
}

}  // namespace

TEST(TextFiles, MissingFileGivesNoLines)
{
    TempHome home;
    EXPECT_TRUE(ReadTextLines(home.path() + "/nothing.txt").empty());
}

TEST(TextFiles, LinesFromEveryFormTheFilesCome)
{
    TempHome home;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // Lines carry no line ends. An empty middle line is kept, but a final line end adds no line. A
    // leading UTF-8 BOM is dropped, CP949 bytes come out as UTF-8, and an empty file gives no
    // lines.
    const std::vector<Case> cases = {
        {"unix", "첫 줄\n둘째 줄\n", {"첫 줄", "둘째 줄"}},
        {"windows", "첫 줄\r\n\r\n셋째 줄", {"첫 줄", "", "셋째 줄"}},
        {"bom", "\xEF\xBB\xBF" "단축키\n", {"단축키"}},
        {"cp949", utf8ToCp949("루모 플레이어\r\n변경사항\r\n"), {"루모 플레이어", "변경사항"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const std::string path = home.path() + "/" + c.name + ".txt";
        writeFile(path, c.content);
        EXPECT_EQ(ReadTextLines(path), c.lines) << c.name;
    }
}

TEST(TextFiles, BrandLineReplacement)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"last line names the other brand",
         {"2008.11.03", "   - 루모 플레이어 (0.9.7)"},
         {"2008.11.03", "   - 토반 플레이어 1.0"},
         true},
        {"only the lowest of several",
         {"   - 루모 플레이어 (0.9)", "2008.11.03", "   - 루모 플레이어 (0.9.7)", "   - 자막 수정"},
         {"   - 루모 플레이어 (0.9)", "2008.11.03", "   - 토반 플레이어 1.0", "   - 자막 수정"},
         true},
        {"no mention keeps the history",
         {"2009.04.20", "   - 토반 플레이어 1.0"},
         {"2009.04.20", "   - 토반 플레이어 1.0"},
         false},
        {"empty history", {}, {}, false},
    };
    // Each case is copied, because ReplaceBrandLine edits the vector in place and cases is const.
    for (Case c : cases) {
        // The return value says whether a line was replaced. Only the lowest matching line
        // changes, and the lines around it stay.
        EXPECT_EQ(ReplaceBrandLine(c.lines), c.replaced) << c.name;
        EXPECT_EQ(c.lines, c.expected) << c.name;
    }
}

class InstallTextFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPath = home.path() + "/app/";
        TextPath = home.path() + "/user/";
    }
    TempHome home;
};

TEST_F(InstallTextFilesTest, CopiesMissingFilesIntoANewTextFolder)
{
    writeFile(AppPath + "Text/Program.txt", "설명\n");
    writeFile(AppPath + "Text/History.txt", "변경\n");
    writeFile(AppPath + "Text/Shortcut.txt", "Space\t재생\n");

    // Each shipped file that is missing from TextPath's Text folder is copied byte for byte, and
    // the folder is made as needed.
    InstallTextFiles();

    EXPECT_EQ(readFile(TextPath + "Text/Program.txt"), "설명\n");
    EXPECT_EQ(readFile(TextPath + "Text/History.txt"), "변경\n");
    EXPECT_EQ(readFile(TextPath + "Text/Shortcut.txt"), "Space\t재생\n");
}

TEST_F(InstallTextFilesTest, NeverOverwritesTheUsersCopy)
{
    writeFile(AppPath + "Text/Program.txt", "새 설명\n");
    writeFile(AppPath + "Text/History.txt", "새 변경\n");
    writeFile(TextPath + "Text/Program.txt", "사용자가 고친 설명\n");

    // Program.txt keeps the user's text, while History.txt, which is missing there, is copied.
    InstallTextFiles();

    EXPECT_EQ(readFile(TextPath + "Text/Program.txt"), "사용자가 고친 설명\n");
    EXPECT_EQ(readFile(TextPath + "Text/History.txt"), "새 변경\n");
    // Nothing shipped, nothing made up.
    EXPECT_FALSE(fileExists(TextPath + "Text/Shortcut.txt"));
}

TEST_F(InstallTextFilesTest, NothingShippedLeavesTheUserFolderAlone)
{
    // With no shipped files, the Text folder is not even created.
    InstallTextFiles();
    EXPECT_FALSE(folderExists(TextPath + "Text"));
}

// The shipped shortcut list: every key column must be a key name the toolkit
// understands as written, and no key may be listed for two commands.
TEST(ShippedTexts, ShortcutKeysAreValidAndListedOnce)
{
    const std::vector<std::string> lines = ReadTextLines(TOVAN_TEXT_DIR "/Shortcut.txt");
    ASSERT_FALSE(lines.empty());
    std::set<QString> seen;
    int keys = 0;
    for (const std::string& line : lines) {
        // Rows without a tab are skipped. A row with a tab is a key, the tab, then a description
        // that must not be empty.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;  // title, section headings, blank lines
        const QString key = QString::fromUtf8(line.substr(0, tab));
        EXPECT_FALSE(line.substr(tab + 1).empty()) << line;
        // insert returns false for a second key with the same text.
        EXPECT_TRUE(seen.insert(key).second) << "listed twice: " << line;
        ++keys;
        // Rows whose key starts with this word are counted and checked for duplicates, but are not
        // parsed as key sequences.
        if (key.startsWith(QStringLiteral("마우스")))
            continue;
        // Parsing must give exactly one key, and printing it back must give the same text. The
        // spelling, case and modifier order must therefore match Qt's portable form.
        const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
        EXPECT_EQ(sequence.count(), 1) << line;
        EXPECT_EQ(sequence.toString(QKeySequence::PortableText), key) << line;
    }
    // More than 60 key rows are expected in the shipped list.
    EXPECT_GT(keys, 60);
}
