/*
 * Tests ReadFileVersion, which looks anywhere in a file for the marker Stamp followed by four
 * dot-separated numbers and a zero byte. Any malformed, missing or oversized stamp yields 0.0.0.0.
 * Cases are written one at a time to the same file, using pseudo-random filler bytes to place the
 * stamp across the reader's 64 KiB read boundary. A last test reads the version a build stamped
 * into a sample program, and checks that this test program holds none.
 */
#include "ExeVersion.h"
#include "TempFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const TempHome Home;   // HOME, XDG folders and registry of this test program

// Prints a version as four dotted numbers so results compare as plain strings.
std::string text(const TFileVersion& v)
{
    std::ostringstream s;
    s << v.Major << '.' << v.Minor << '.' << v.Release << '.' << v.Build;
    return s.str();
}

// Built from two literals at run time, so the source holds no single literal of the whole marker,
// which the last test relies on.
const std::string Stamp = std::string("TOVAN_FILE") + "_VERSION=";
// Varied filler bytes, for example 7 for i = 0 and 138 for i = 1, with zero bytes among them.
std::string junk(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>((i * 131 + 7) % 256));
    return s;
}

TEST(ReadFileVersion, FindsAWellFormedStampAnywhereInTheFile)
{
    const struct {
        const char* what;
        std::string content;
        const char* expected;
    } cases[] = {
        {"stamp among binary bytes", junk(5000) + Stamp + "1.2.0.5" + '\0' + junk(300), "1.2.0.5"},
        {"largest numbers", Stamp + "65535.0.65535.1" + '\0', "65535.0.65535.1"},
        {"no stamp", junk(200000), "0.0.0.0"},
        {"empty file", "", "0.0.0.0"},
        {"a bare prefix, then the real stamp",
         std::string("x") + Stamp + '\0' + junk(100) + Stamp + "3.4.5.6" + '\0', "3.4.5.6"},
        {"three numbers", Stamp + "1.2.3" + '\0', "0.0.0.0"},
        {"a letter", Stamp + "1.2.3.x" + '\0', "0.0.0.0"},
        {"not terminated", Stamp + "1.2.3.4", "0.0.0.0"},
        {"text after the numbers", Stamp + "1.2.3.4beta" + '\0', "0.0.0.0"},
        {"a number beyond 16 bits", Stamp + "65536.0.0.0" + '\0', "0.0.0.0"},
        {"stamp split by the 64 KiB read", junk(65536 - 10) + Stamp + "7.8.9.10" + '\0', "7.8.9.10"},
        {"stamp numbers split by the read", junk(65536 - Stamp.size() - 3) + Stamp + "11.12.13.14" + '\0',
         "11.12.13.14"},
        {"stamp after the first read", junk(300000) + Stamp + "2.0.0.1" + '\0', "2.0.0.1"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("sample");
        // Each case overwrites the same file before reading it.
        WriteTextFile(path, c.content);
        EXPECT_EQ(text(ReadFileVersion(path)), c.expected) << c.what;
    }
}

TEST(ReadFileVersion, MissingFileOrFolderGivesZero)
{
    TempFolder dir;
    EXPECT_EQ(text(ReadFileVersion(dir.file("TovanPlayer"))), "0.0.0.0");
    // A folder cannot be read as a file, which also gives zero.
    EXPECT_EQ(text(ReadFileVersion(dir.path())), "0.0.0.0");
}

TEST(ReadFileVersion, ReadsTheVersionTheBuildStampedIntoAProgram)
{
    EXPECT_EQ(text(ReadFileVersion(VERSION_SAMPLE)), PROJECT_VERSION_TEXT);
    // Test programs carry no stamp; the reader's own text in this program must
    // not pass for one.
    EXPECT_EQ(text(ReadOwnFileVersion()), "0.0.0.0");
}

} // namespace
