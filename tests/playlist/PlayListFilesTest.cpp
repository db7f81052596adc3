// Playlist files read back, the list kept between runs and sorting by name.
#include "FolderFixture.h"
#include "PlayListFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// The extension travels with the text. A .pls text without a [playlist] header is read as the own
// form: a byte-order mark is dropped, spaces and a leading # survive, and only empty or all-blank
// lines go. The common pls form takes File keys in any case, while m3u trims spaces and skips
// lines starting with #.
TEST(PlayListFileText, EntriesOfEachForm)
{
    struct Case {
        const char* what;
        const char* extension;
        std::string text;
        Names entries;
    };
    const Case cases[] = {
        {"own form, CR LF", ".pls", "one.avi\r\ntwo.mkv\r\n", {"one.avi", "two.mkv"}},
        {"own form keeps blanks and #", ".pls", " lead.avi\n#hash.avi\n\n  \ntail.avi ", {" lead.avi", "#hash.avi", "tail.avi "}},
        {"own form with byte-order mark", ".PLS", "\xEF\xBB\xBFone.avi\n", {"one.avi"}},
        {"common pls form", ".pls",
         "[playlist]\r\nFile1=/m/a.avi\r\nTitle1=A\r\nfile2 = b.avi\r\nLength1=-1\r\nNumberOfEntries=2\r\nVersion=2\r\n",
         {"/m/a.avi", "b.avi"}},
        {"m3u remarks and blanks", ".m3u", "#EXTM3U\n#EXTINF:10,A\n  a.avi  \n\n# note\nsub/b.avi\n", {"a.avi", "sub/b.avi"}},
        {"m3u8 addresses", ".m3u8", "http://h/s.mp3\r\nfile:///m/c.avi\r\n", {"http://h/s.mp3", "file:///m/c.avi"}},
        {"empty", ".m3u", "", {}},
    };
    for (const Case& c : cases) {
        Names got;
        for (const auto& e : ParsePlayListText(c.text, c.extension))
            got.push_back(e.Text);
        EXPECT_EQ(got, c.entries) << c.what;
    }
}

// Relative entries are joined to the folder as written, with .. kept. File URLs are
// percent-decoded, and one naming a host other than localhost resolves to an empty string. Other
// schemes pass through unchanged.
TEST(PlayListFileText, EntriesResolveAgainstTheListsFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.avi", "/lists/a.avi"},
        {"sub/b.avi", "/lists/sub/b.avi"},
        {"../c.avi", "/lists/../c.avi"},
        {"/abs/d.avi", "/abs/d.avi"},
        {"file:///abs/e%20f.avi", "/abs/e f.avi"},
        {"file://localhost/abs/g.avi", "/abs/g.avi"},
        {"file://otherhost/abs/g.avi", ""},
        {"http://host/stream", "http://host/stream"},
        {"mms://host/x", "mms://host/x"},
    };
    for (const auto& [entry, resolved] : cases)
        EXPECT_EQ(ResolvePlayListEntry(entry, "/lists"), resolved) << entry;
}

// Only the last extension counts, and its case is ignored. A name that is nothing but .m3u, or a
// list extension on a folder, does not count.
TEST(PlayListFileText, OnlyListExtensionsAreListFiles)
{
    for (const char* p : {"/a/x.pls", "/a/x.PLS", "/a/x.m3u", "/a/x.M3U8"})
        EXPECT_TRUE(IsPlayListFile(p)) << p;
    for (const char* p : {"/a/x.avi", "/a/pls", "/a/.m3u", "/a.m3u/x", "/a/x.m3u.txt"})
        EXPECT_FALSE(IsPlayListFile(p)) << p;
}

// Adds a sub folder for entries with sub paths and turns automatic sorting off, so lists keep the
// order of adding unless a test turns it on.
class PlayListFiles : public PlayListFolderTest {
protected:
    void SetUp() override
    {
        PlayListFolderTest::SetUp();
        ::mkdir((dir + "/sub").c_str(), 0755);
        PlayerInfo.GENERALAUTOSORT = false;
    }
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(PlayListFiles, AListAddsItsEntriesAsThemselvesAndCountsTheMissing)
{
    for (const char* n : {"E1.avi", "E2.avi", "E3.avi", "sub/S.mkv", "notes.txt"})
        touch(n);
    // Of the six entries, gone1.avi and gone2.avi are missing. notes.txt exists but is left out
    // without being counted, so the expected count is two.
    const std::string m3u = write("list.m3u", "#EXTM3U\nE3.avi\ngone1.avi\nsub/S.mkv\n" + dir + "/E1.avi\ngone2.avi\nnotes.txt\n");
    list.AddPaths({m3u});
    // No similar files of the entries, the missing left out, the first entry current.
    EXPECT_EQ(listed(), (Names{"E3.avi", "S.mkv", "E1.avi"}));
    EXPECT_EQ(PlayListPaths[1], dir + "/sub/S.mkv");
    EXPECT_EQ(PlayIndex, 0);
    EXPECT_EQ(scope.ui.captions, (Names{"[ 찾을 수 없는 파일 2개 건너뜀 ]"}));

    // The message outlasts the "[ 재생 ]" of the Play that follows at once.
    scope.ui.captions.clear();
    // Play shows its own caption and then repeats the missing-files caption so it stays visible.
    // The Next after it shows two captions of its own without the repeat.
    PlayOrder().Play();
    EXPECT_EQ(scope.ui.captions, (Names{"[ 재생 ]", "[ 찾을 수 없는 파일 2개 건너뜀 ]"}));
    scope.ui.captions.clear();
    PlayOrder().Next();
    EXPECT_EQ(scope.ui.captions, (Names{"[ 재생 ]", "[ 다음 파일 ]"}));
}

TEST_F(PlayListFiles, ListsGivenAsOneFileOrSeveralCountOnceAndNothingWhenAllAreFound)
{
    touch("A.avi");
    const std::string pls = write("own.pls", "A.avi\r\nmissing.avi\r\n");
    const std::string m3u8 = write("more.m3u8", "missing2.avi\n");
    // Two list files in one call share a single count: one missing entry from each gives one
    // caption with two.
    list.AddPaths({pls, m3u8});
    EXPECT_EQ(listed(), (Names{"A.avi"}));
    EXPECT_EQ(scope.ui.captions, (Names{"[ 찾을 수 없는 파일 2개 건너뜀 ]"}));

    // The command line's single file takes a list too.
    scope.ui.captions.clear();
    list.ClearList();
    // AddFile opens a list file too; with every entry found, no caption is shown.
    list.AddFile(write("ok.pls", "A.avi\r\n"));
    EXPECT_EQ(listed(), (Names{"A.avi"}));
    EXPECT_TRUE(scope.ui.captions.empty());
}

// A folder holding many entries of a list is read once instead of looked up
// per entry; what counts as found must not change: regular files and links
// to them are found, a folder, a dangling link and a name not there are not,
// wherever they stand among the many.
TEST_F(PlayListFiles, ManyEntriesOfOneFolderAreFoundAsOneByOne)
{
    std::string text = "#EXTM3U\n";
    Names expected;
    const auto entry = [&](const std::string& name, bool found) {
        text += name + "\n";
        if (found)
            expected.push_back(dir + "/" + name);
    };
    // Names ending in 3, 7 or 9 are expected missing: never made, a dangling link, or a folder.
    // The others are a regular file, or a link to one in sub, expected under the link's own path.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Many" + std::to_string(i) + ".avi";
        switch (i % 10) {
        case 3:   // never made
            entry(name, false);
            break;
        case 5:   // a link to a file of another folder
            touch("sub/target" + std::to_string(i) + ".avi");
            ASSERT_EQ(::symlink((dir + "/sub/target" + std::to_string(i) + ".avi").c_str(), (dir + "/" + name).c_str()), 0);
            entry(name, true);
            break;
        case 7:   // a link to nothing
            ASSERT_EQ(::symlink((dir + "/nowhere.avi").c_str(), (dir + "/" + name).c_str()), 0);
            entry(name, false);
            break;
        case 9:   // a folder with a media name
            ASSERT_EQ(::mkdir((dir + "/" + name).c_str(), 0755), 0);
            entry(name, false);
            break;
        default:
            touch(name);
            entry(name, true);
        }
    }
    // The same files named another way, and one of another folder, late in the list.
    entry("sub/../Many0.avi", true);
    // sub/../Many0.avi is expected as written and alongside Many0.avi itself, so entries are
    // neither normalised nor merged. sub/Late.avi adds a second folder at the end.
    touch("sub/Late.avi");
    entry("sub/Late.avi", true);
    const TPlayListFileContent content = ReadPlayListFile(write("many.m3u8", text));
    ASSERT_TRUE(content.Read);
    EXPECT_EQ(content.Locations, expected);
    // Three of every ten names are missing: 300 / 10 × 3 = 90, and the two late entries add none.
    EXPECT_EQ(content.Missing, 90);
}

TEST_F(PlayListFiles, SavedPlsReadsBackBesideItsFiles)
{
    touch("one.avi");
    touch("two.mkv");
    PlayerInfo.GENERALNEARFILEADD = false;
    list.AddPaths({dir + "/one.avi", dir + "/two.mkv"});
    std::string written, error;
    // The path is given without an extension; written reports the file actually made. Reading it
    // back restores both absolute paths in order.
    ASSERT_TRUE(list.WritePlayListFile(dir + "/saved", written, error)) << error;
    list.ClearList();
    list.AddPaths({written});
    EXPECT_EQ(PlayListPaths, (Names{dir + "/one.avi", dir + "/two.mkv"}));
}

TEST_F(PlayListFiles, ANameWithALineBreakIsLeftOutOfASavedList)
{
    // View and paths are set directly, keeping texts, selection and paths the same length, so the
    // middle path can hold a line break.
    view.texts = {"one.avi", "two\nparts.avi", "three.avi"};
    view.selected.assign(3, false);
    PlayListPaths = {dir + "/one.avi", dir + "/two\nparts.avi", dir + "/three.avi"};
    std::string written, error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(list.WritePlayListFile(dir + "/list", written, error)) << error;
    const std::string note = testing::internal::GetCapturedStderr();
    // Entries beside the saved list are written as bare names with CR LF ends. The broken name is
    // dropped with a note on standard error.
    EXPECT_EQ(readFile(written), "one.avi\r\nthree.avi\r\n");
    EXPECT_NE(note.find("line break"), std::string::npos) << note;

    // The list kept between runs leaves it out the same way, and the current
    // entry after it stays current.
    PlayIndex = 2;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveLastPlayList(dir + "/last.m3u8"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line break"), std::string::npos);
    // Dropping index 1 shifts the current index 2 down to 1, so the saved marker still names
    // three.avi. The kept list is m3u with absolute paths.
    EXPECT_EQ(readFile(dir + "/last.m3u8"),
              "#EXTM3U\n#TOVAN-CURRENT:1\n" + dir + "/one.avi\n" + dir + "/three.avi\n");
}

TEST_F(PlayListFiles, TheLastListComesBackWithItsCurrentEntry)
{
    struct Case {
        const char* what;
        Names files;       // on disk at the next start
        int current;       // saved
        Names expected;
        int expectedCurrent;
        int missing;
    };
    // In the second case the saved current a.avi is gone, so index 1 now names b.avi, the one
    // after it. In the third, b.avi at index 2 is gone, and index 2 lands on the stream that
    // followed it.
    const Case cases[] = {
        {"all there", {"c.avi", "a.avi", "b.avi"}, 1, {"c.avi", "a.avi", "b.avi"}, 1, 0},
        {"current gone: the next one", {"c.avi", "b.avi"}, 1, {"c.avi", "b.avi"}, 1, 1},
        {"current gone at the end of the files: the entry after it", {"c.avi", "a.avi"}, 2, {"c.avi", "a.avi"}, 2, 1},
        {"none current", {"c.avi", "a.avi", "b.avi"}, -1, {"c.avi", "a.avi", "b.avi"}, -1, 0},
    };
    // Each case rebuilds c, a and b plus a stream address, saves with the case's current index,
    // replaces the media files with the case's set and reloads.
    for (const Case& c : cases) {
        (void)!::system(("rm -f '" + dir + "'/*.avi").c_str());
        PlayerInfo.GENERALNEARFILEADD = false;
        list.ClearList();
        for (const char* n : {"c.avi", "a.avi", "b.avi"})
            list.AddFile(touch(n));
        // An address is not checked on disk, so it survives every case and stays last.
        PlayListPaths.push_back("http://radio/stream");
        view.AppendItem("http://radio/stream");
        PlayIndex = c.current;
        ASSERT_TRUE(SaveLastPlayList(dir + "/last.m3u8"));
        (void)!::system(("rm -f '" + dir + "'/*.avi").c_str());
        for (const auto& n : c.files)
            touch(n);

        scope.ui.captions.clear();
        scope.engine.calls.clear();
        list.ClearList();
        // Cleared again after ClearList so only what loading does is recorded; loading must open
        // nothing.
        scope.engine.calls.clear();
        ASSERT_TRUE(list.LoadLastList(dir + "/last.m3u8")) << c.what;
        Names expected = c.expected;
        expected.push_back("http://radio/stream");
        EXPECT_EQ(view.texts, expected) << c.what;
        EXPECT_EQ(PlayListPaths.back(), "http://radio/stream") << c.what;
        EXPECT_EQ(PlayIndex, c.expectedCurrent) << c.what;
        // Nothing is started.
        EXPECT_TRUE(scope.engine.opened().empty()) << c.what;
        EXPECT_EQ(scope.ui.captions.size(), c.missing ? 1u : 0u) << c.what;
    }
    EXPECT_FALSE(list.LoadLastList(dir + "/none.m3u8"));
}

TEST_F(PlayListFiles, AutoSortOrdersByNameNaturallyAndKeepsTheCurrentEntry)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    const Names added = {"Show E10.avi", "show e2.avi", "다.avi", "Show E1.avi", "가 10.avi", "가 9.avi", "나.avi"};
    for (const auto& n : added)
        list.AddFile(touch(n));
    ASSERT_EQ(listed(), added); // setting off: order of adding
    // Index 0 is Show E10.avi. The current, playing and selected entries are set before sorting so
    // the test can see them carried along.
    PlayIndex = 0;             // "Show E10.avi"
    PlayingIndex = 0;
    view.select({0, 2});

    PlayerInfo.GENERALAUTOSORT = true;
    list.AddFile(touch("Show E3.avi"));
    const Names sorted = listed();
    auto at = [&](const std::string& n) {
        return static_cast<int>(std::find(sorted.begin(), sorted.end(), n) - sorted.begin());
    };
    // Natural order: digit runs compare by value (E3 before E10, 9 before 10), letter case is
    // ignored, and the Hangul names follow 가, 나, 다.
    EXPECT_LT(at("Show E1.avi"), at("show e2.avi"));
    EXPECT_LT(at("show e2.avi"), at("Show E3.avi"));
    EXPECT_LT(at("Show E3.avi"), at("Show E10.avi"));
    EXPECT_LT(at("가 9.avi"), at("가 10.avi"));
    EXPECT_LT(at("가 10.avi"), at("나.avi"));
    EXPECT_LT(at("나.avi"), at("다.avi"));
    // Adding made the new file current; the playing entry and the selection
    // followed their entries.
    EXPECT_EQ(sorted[static_cast<size_t>(PlayIndex)], "Show E3.avi");
    EXPECT_EQ(sorted[static_cast<size_t>(PlayingIndex)], "Show E10.avi");
    // Show E10.avi and 다.avi stay selected wherever they land. min and max are used because their
    // order relative to each other is not asserted.
    EXPECT_EQ(view.SelectedIndexes(), (std::vector<int>{std::min(at("Show E10.avi"), at("다.avi")),
                                                         std::max(at("Show E10.avi"), at("다.avi"))}));
    // The duplicate index follows the new order.
    EXPECT_EQ(list.IndexOf(dir + "/나.avi"), at("나.avi"));
}

} // namespace
