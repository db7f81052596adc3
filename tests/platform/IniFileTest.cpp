/*
 * Tests IniFile, which reads values from sectioned key=value files and rewrites those files in
 * place; the files are made with writeFileAtomically inside a TempHome. Lookups ignore letter case
 * and take the first match, and writes keep every line they do not change while placing new keys
 * and sections as the expected texts show. A write that cannot replace the file throws
 * IniWriteError. Between beginUpdate and commitUpdate, writes stay off the disk.
 */
#include "AtomicFile.h"
#include "IniFile.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::string readFile(const std::string& path)
{
    std::string s;
    // The result of readWholeFile is not checked here.
    readWholeFile(path, s);
    return s;
}

class IniFileTest : public ::testing::Test {
protected:
    TempHome home;
    // Members are built in declaration order, so home exists before file calls its path(); putting
    // file first would use an unbuilt TempHome.
    std::string file = home.path() + "/test.ini";
    // A fatal ASSERT inside a void helper returns only from put, so the calling test goes on after
    // a failed write.
    void put(const std::string& content) { ASSERT_TRUE(writeFileAtomically(file, content)); }
};

TEST_F(IniFileTest, ReadsWithWindowsProfileRules)
{
    // The file starts with a UTF-8 byte order mark. It uses CRLF in one section and LF in another,
    // and it holds a line with no '=' and a second [main] section.
    put("\xEF\xBB\xBF[Main]\r\n"
        "  Key1 = value one  \r\n"
        "garbage line without equals\r\n"
        "key1=second is ignored\r\n"
        "Quoted=\"in quotes\"\r\n"
        "[main]\r\n"
        "Key2=from the duplicate section\r\n"
        "[Other]\n"
        "Bin=\x01\x02\xFF\n");
    IniFile ini(file);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"MAIN", "KEY1", "value one"},              // case-insensitive, trimmed, first key wins
        {"Main", "quoted", "in quotes"},            // one pair of quotes dropped
        {"main", "Key2", "default"},                // a second section of the same name is not read
        {"Other", "Bin", "\x01\x02\xFF"},           // binary bytes pass through
        {"Missing", "Key1", "default"},
        {"Main", "garbage line without equals", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, WriteKeepsUnknownLinesAndCreatesWhatIsMissing)
{
    const std::string original = "; a comment\r\n[Keep]\r\nUnknown=1\r\nnot a key line\r\n\r\n[Main]\r\nA=1\r\n";
    put(original);
    IniFile ini(file);
    // The key takes the spelling passed, "a", while the header keeps its own "[Main]".
    ini.writeString("main", "a", "2");   // replaces in place
    ini.writeString("Main", "B", "3");   // appended to its section
    ini.writeString("New", "C", "4");    // new section at the end
    EXPECT_EQ(readFile(file),
              "; a comment\r\n[Keep]\r\nUnknown=1\r\nnot a key line\r\n\r\n[Main]\r\na=2\r\nB=3\r\n[New]\r\nC=4\r\n");
}

TEST_F(IniFileTest, NewKeyGoesBeforeTheBlankLinesOfItsSection)
{
    put("[S]\nA=1\n\n[T]\nX=1\n");
    IniFile ini(file);
    ini.writeString("S", "B", "2");
    // B=2 goes after A=1 and before the blank line that ends section S, not after it.
    EXPECT_EQ(readFile(file), "[S]\nA=1\nB=2\n\n[T]\nX=1\n");
}

TEST_F(IniFileTest, LastLineWithoutEndAndMissingFile)
{
    put("[S]\nA=1");
    IniFile ini(file);
    // The last line has no newline, so the write adds one before B=2 and also ends the file with a
    // newline.
    ini.writeString("S", "B", "2");
    EXPECT_EQ(readFile(file), "[S]\nA=1\nB=2\n");

    IniFile fresh(home.path() + "/none.ini");
    EXPECT_EQ(fresh.readString("S", "A", "d"), "d");
    fresh.writeString("S", "A", "x");
    // Writing to a missing file creates it with LF line ends.
    EXPECT_EQ(readFile(home.path() + "/none.ini"), "[S]\nA=x\n");
}

TEST_F(IniFileTest, ValueWithLineBreakStaysOneLine)
{
    IniFile ini(file);
    ini.writeString("S", "A", "one\ntwo");
    ini.writeString("S", "B", "b");
    // The line break was stored as a space, so the value reads back as "one two" and B, written on
    // the next line, still parses.
    EXPECT_EQ(ini.readString("S", "A", ""), "one two");
    EXPECT_EQ(ini.readString("S", "B", ""), "b");
}

TEST_F(IniFileTest, VeryLongLineSurvives)
{
    // The 300000-byte value must come back whole after the file is rewritten around it.
    std::string longValue(300000, 'x');
    put("[S]\nLong=" + longValue + "\n");
    IniFile ini(file);
    ini.writeString("S", "Other", "1");
    EXPECT_EQ(ini.readString("S", "Long", ""), longValue);
}

TEST_F(IniFileTest, FailedWriteRaisesTheErrorAndKeepsTheOldFile)
{
    // A folder in place of the file: the replacement cannot happen.
    std::string dir = home.path() + "/blocked.ini";
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    IniFile blocked(dir);
    try {
        blocked.writeString("S", "A", "1");
        FAIL() << "no error raised";
    } catch (const IniWriteError& e) {
        // The message is "Unable to write to " followed by the path as given.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir);
    }

    put("[S]\nA=old\n");
    IniFile ini(file);
    ini.beginUpdate();
    ini.writeString("S", "A", "new");
    EXPECT_EQ(readFile(file), "[S]\nA=old\n") << "a batch reaches the file only on commit";
    // commitUpdate is the one write that carries the whole batch to the file.
    ini.commitUpdate();
    EXPECT_EQ(readFile(file), "[S]\nA=new\n");
}

} // namespace
