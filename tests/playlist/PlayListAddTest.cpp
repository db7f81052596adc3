#include "FolderFixture.h"
#include "Cp949.h"
#include "CommandLine.h"
#include "FilePaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PlayListAdding : public PlayListFolderTest {};

using Names = std::vector<std::string>;

TEST(PlayListExtensions, TheMediaExtensionsAndNothingElse)
{
    for (const char* ext : {".avi", ".divx", ".mpeg", ".mpg", ".mpe", ".dat", ".ts", ".tp", ".wmv", ".asf",
                            ".mkv", ".mp4", ".rm", ".rmvb", ".k3g", ".skm", ".flv", ".mov", ".ogm", ".ogv",
                            ".webm", ".m4v", ".m2ts", ".mts", ".3gp",
                            ".mp3", ".wma", ".wav", ".ra", ".flac", ".ogg",
                            ".mka", ".m4a", ".aac", ".opus", ".oga"})
        EXPECT_TRUE(IsPlayableFile(std::string("/m/file") + ext)) << ext;
    const std::pair<const char*, bool> cases[] = {
        {"/m/MOVIE.AVI", true},      {"/m/Movie.Mkv", true},   {"/m/a.b.mp3", true},
        {"/m/list.pls", false},      {"/m/sub.smi", false},    {"/m/noext", false},
        {"/m/dir.avi/file", false},  {"/m/file.avi.txt", false}, {"/m/.avi", true},
        {"/m/file.", false},         {"", false},              {"/m/file.WEBM", true},
        {"/m/file.m4", false},       {"/m/file.opu", false},   {"/m/file.3gp2", false},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(IsPlayableFile(path), want) << path;
}

TEST_F(PlayListAdding, SimilarFilesOfAnEpisode)
{
    touchAll({"Show.E03.avi", "Other.avi", "Show.E01.avi", "Show.E01.smi", "Show.E02.avi"});
    list.AddFile(dir + "/Show.E02.avi");
    EXPECT_EQ(listed(), (Names{"Show.E01.avi", "Show.E02.avi", "Show.E03.avi"}));
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListAdding, SimilarFilesOffAddsOnlyTheFile)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    touchAll({"Show.E01.avi", "Show.E02.avi", "Show.E03.avi"});
    list.AddFile(dir + "/Show.E02.avi");
    EXPECT_EQ(listed(), (Names{"Show.E02.avi"}));
    EXPECT_EQ(PlayIndex, 0);
}

TEST_F(PlayListAdding, StemEndsAtTheFirstDotAndIsAPrefix)
{
    touchAll({"My.Show.E01.avi", "My.Show.E02.avi", "Mystery.avi", "my.lower.avi", "My.Other.AVI",
              "My.Show.E01.mkv", "Your.Show.avi"});
    list.AddFile(dir + "/My.Show.E01.avi");
    // Byte-wise stem (case matters), extension without regard to case, listed
    // in name order without regard to case.
    EXPECT_EQ(listed(), (Names{"My.Other.AVI", "My.Show.E01.avi", "My.Show.E02.avi", "Mystery.avi"}));
    EXPECT_EQ(PlayIndex, 1);
}

// Linux names differ by their bytes: two files whose names differ only in
// case are two files, and two entries.
TEST_F(PlayListAdding, NamesDifferingInCaseAreTwoEntries)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    touchAll({"a.avi", "A.AVI", "b.avi", "Ärger.mkv", "ärger.mkv"});
    list.AddPaths({dir + "/A.AVI", dir + "/b.avi", dir + "/a.avi", dir + "/Ärger.mkv", dir + "/ärger.mkv"});
    EXPECT_EQ(listed(), (Names{"A.AVI", "b.avi", "a.avi", "Ärger.mkv", "ärger.mkv"}));
    EXPECT_EQ(PlayIndex, 4);
    EXPECT_EQ(list.IndexOf(dir + "/a.avi"), 2);
    EXPECT_EQ(list.IndexOf(dir + "/B.AVI"), -1);

    // The same bytes again add nothing and make the existing entry current.
    list.AddFile(dir + "/A.AVI");
    EXPECT_EQ(view.ItemCount(), 5);
    EXPECT_EQ(PlayIndex, 0);

    // A folder holding both takes both; similar files take both too.
    list.ClearList();
    list.AddPaths({dir});
    EXPECT_EQ(listed(), (Names{"A.AVI", "a.avi", "b.avi", "Ärger.mkv", "ärger.mkv"}));
    list.ClearList();
    PlayerInfo.GENERALNEARFILEADD = true;
    list.AddFile(dir + "/Ärger.mkv");
    EXPECT_EQ(listed(), (Names{"Ärger.mkv"})) << "the stem compares bytes";
    list.AddFile(dir + "/a.avi");
    EXPECT_EQ(listed(), (Names{"Ärger.mkv", "a.avi"}));
}

TEST_F(PlayListAdding, DroppedFolderTakesOnlyPlainPlayableFiles)
{
    touchAll({"b.mp3", "A.avi", "c.txt", "D.MKV"});
    touch(".hidden.avi");
    touch("readonly.avi", 0444);
    ::mkdir((dir + "/sub").c_str(), 0755);
    std::ofstream(dir + "/sub/inner.avi") << "x";
    ::mkdir((dir + "/folder.avi").c_str(), 0755);
    ::symlink((dir + "/sub").c_str(), (dir + "/link.avi").c_str());
    ::symlink((dir + "/b.mp3").c_str(), (dir + "/linked.mp3").c_str());
    ::mkfifo((dir + "/pipe.avi").c_str(), 0644);

    PlayListPaths = {"/elsewhere/kept.avi"};
    view.AppendItem("kept.avi");
    list.AddPaths({dir});
    EXPECT_EQ(listed(), (Names{"kept.avi", "A.avi", "b.mp3", "D.MKV", "linked.mp3"}));
    EXPECT_EQ(PlayIndex, 4);
    EXPECT_TRUE(scope.engine.calls.empty()) << "adding neither closes nor plays";

    // The same hidden and read-only files dropped by themselves are taken.
    list.AddPaths({dir + "/.hidden.avi", dir + "/readonly.avi"});
    EXPECT_EQ(view.texts.back(), "readonly.avi");
    EXPECT_EQ(view.texts[view.texts.size() - 2], ".hidden.avi");
    EXPECT_EQ(PlayIndex, 6);
}

// A file named explicitly plays whatever its extension (the player
// decides); folders and similar files keep to the media extensions.
TEST_F(PlayListAdding, NamedFilesAreTakenWhateverTheirExtension)
{
    touchAll({"notes.txt", "notes2.txt", "noext", "clip.avi"});
    list.AddPaths({dir + "/notes.txt", dir + "/noext", dir + "/missing.avi", home.path() + "/nofolder", "",
                   dir + "/notes.txt/x.avi"});
    EXPECT_EQ(listed(), (Names{"notes.txt", "noext"})) << "no similar files for other extensions";
    EXPECT_EQ(PlayIndex, 1);

    list.ClearList();
    list.AddFile(dir);
    list.AddFile(dir + "/missing.avi");
    list.AddFolder(dir + "/notes.txt");
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_EQ(PlayIndex, -1);
    EXPECT_EQ(list.AddFolder(dir), 0);
    EXPECT_EQ(listed(), (Names{"clip.avi"}));
}

TEST_F(PlayListAdding, LastAddedFileBecomesCurrent)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    touchAll({"A.avi", "B.avi", "C.avi"});
    list.AddPaths({dir + "/C.avi", dir + "/A.avi", dir + "/B.avi"});
    EXPECT_EQ(listed(), (Names{"C.avi", "A.avi", "B.avi"}));
    EXPECT_EQ(PlayIndex, 2);
    list.AddPaths({dir + "/A.avi"});
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListAdding, AwkwardNamesArriveUnchanged)
{
    const std::string names[] = {
        "-rf.avi", "--help.mp3", "with space.avi", "quote\"d.avi", "single'quote.avi", "new\nline.avi",
        "tab\there.avi", "semi;colon $HOME.avi", std::string("bad\xff\xfe utf8.avi"), "\xc3\x28.avi",
        "한글 파일.mkv",
    };
    for (const auto& n : names)
        touch(n);
    list.AddPaths({dir});
    ASSERT_EQ(view.ItemCount(), static_cast<int>(std::size(names)));
    for (const auto& n : names) {
        int i = list.IndexOf(dir + "/" + n);
        ASSERT_GE(i, 0) << n;
        EXPECT_EQ(PlayListPaths[static_cast<size_t>(i)], dir + "/" + n);
        EXPECT_EQ(view.texts[static_cast<size_t>(i)], DisplayFileName(n));
    }
    // Two names that are not UTF-8 and differ only in an invalid byte stay apart.
    touch("x\xff.avi");
    touch("x\xfe.avi");
    list.AddPaths({dir + "/x\xff.avi", dir + "/x\xfe.avi"});
    EXPECT_EQ(view.ItemCount(), static_cast<int>(std::size(names)) + 2);
}

TEST_F(PlayListAdding, BigFolderWithSimilarFilesAddsEveryFileOnceInOrder)
{
    const int n = 10000;
    for (int i = n - 1; i >= 0; --i) {
        char name[64];
        std::snprintf(name, sizeof name, "Show.E%05d.avi", i);
        int fd = ::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
        ::close(fd);
    }
    for (int i = 0; i < n; ++i) {
        PlayListPaths.push_back("/old/entry" + std::to_string(i) + ".avi");
        view.AppendItem("entry" + std::to_string(i) + ".avi");
    }
    const int repaintsBefore = view.repaints;
    list.AddPaths({dir});
    ASSERT_EQ(view.ItemCount(), 2 * n);
    EXPECT_EQ(view.texts[n], "Show.E00000.avi");
    EXPECT_EQ(view.texts[2 * n - 1], "Show.E09999.avi");
    EXPECT_EQ(PlayIndex, 2 * n - 1);
    EXPECT_EQ(view.repaints - repaintsBefore, 1) << "one repaint for the whole drop";
}

// The index files entries by hash alone; the caller tells which really
// match. Hashes that share their slot, or their whole 32-bit tag, must all
// be found again through every growth, and the lowest match wins.
TEST(LocationIndex, EveryEntryFiledUnderAHashIsFoundThroughGrowthAndTheLowestMatchWins)
{
    TLocationIndex index;
    EXPECT_EQ(index.Lowest(42, [](int) { return true; }), -1);
    const size_t sameTag = 0x0000000100000001ULL; // tag 0, like the hash 0
    struct Filed {
        size_t Hash;
        int Index;
    };
    std::vector<Filed> filed;
    // Every fourth shares one tag, every fourth crowds into one slot with a
    // few others, the rest spread over the table.
    const auto kind = [](int i) { return i % 4; };
    for (int i = 0; i < 5000; ++i) {
        const size_t hash = kind(i) == 0   ? (i % 8 == 0 ? 0 : sameTag)
                            : kind(i) == 1 ? static_cast<size_t>(i % 64) << 20
                                           : static_cast<size_t>(i) * 0x9E3779B97F4A7C15ULL;
        filed.push_back({hash, i});
        index.Add(hash, i);
    }
    EXPECT_EQ(index.Size(), filed.size());
    for (const Filed& f : filed) {
        // Only the entry itself matches: it is found under its hash.
        EXPECT_EQ(index.Lowest(f.Hash, [&](int i) { return i == f.Index; }), f.Index);
        // Everything matches: the lowest index filed under that tag (entry 0
        // holds tag 0 for both hashes that share it, entry k the hash k << 20).
        const int lowest = kind(f.Index) == 0 ? 0 : kind(f.Index) == 1 ? f.Index % 64 : f.Index;
        ASSERT_EQ(index.Lowest(f.Hash, [](int) { return true; }), lowest) << f.Index;
    }
    EXPECT_EQ(index.Lowest(0x123456789ULL, [](int) { return true; }), -1);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Lowest(0, [](int) { return true; }), -1);
}

TEST_F(PlayListAdding, HundredThousandEntries)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        PlayListPaths.push_back("/old/Entry" + std::to_string(i) + ".avi");
        view.AppendItem("Entry" + std::to_string(i) + ".avi");
    }
    touch("entry5.avi");
    list.AddFile(dir + "/entry5.avi");
    EXPECT_EQ(view.ItemCount(), n + 1);
    EXPECT_EQ(list.IndexOf("/old/Entry99999.avi"), n - 1);
    EXPECT_EQ(list.IndexOf("/OLD/ENTRY99999.AVI"), -1);
    list.SelectAll();
    view.selected[0] = false;
    PlayIndex = 50;
    list.RemoveSelected();
    EXPECT_EQ(view.texts, Names{"Entry0.avi"});
    EXPECT_EQ(PlayIndex, 0);
}

// What the program is started with: every location in the order given, the
// first one current.
TEST_F(PlayListAdding, StartLocationsFillTheListInOrderAndTheFirstIsCurrent)
{
    touchAll({"Show.E01.avi", "Show.E02.avi", "Show.E03.avi", "clip.webm", "notes.txt"});
    const std::string folder = home.path() + "/F";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "/sub").c_str(), 0755);
    for (const char* n : {"b.mkv", "A.avi", "c.txt", "10.mp3", "2.mp3"})
        std::ofstream(folder + "/" + n) << "x";
    const std::string empty = home.path() + "/Empty";
    ::mkdir(empty.c_str(), 0755);

    struct Case {
        const char* what;
        std::vector<std::string> locations;
        Names listed;
        int current;
    } cases[] = {
        {"one file brings its similar files", {dir + "/Show.E02.avi"},
         {"Show.E01.avi", "Show.E02.avi", "Show.E03.avi"}, 1},
        {"several files keep their order", {dir + "/Show.E03.avi", dir + "/Show.E01.avi"},
         {"Show.E03.avi", "Show.E01.avi"}, 0},
        {"a named file of any extension", {dir + "/notes.txt"}, {"notes.txt"}, 0},
        {"a webm", {dir + "/clip.webm"}, {"clip.webm"}, 0},
        {"a folder: its media in name order", {folder}, {"10.mp3", "2.mp3", "A.avi", "b.mkv"}, 0},
        {"a folder after a file", {dir + "/notes.txt", folder},
         {"notes.txt", "10.mp3", "2.mp3", "A.avi", "b.mkv"}, 0},
        {"an empty folder gives nothing, the next plays", {empty, dir + "/clip.webm"}, {"clip.webm"}, 0},
        {"an address", {"http://127.0.0.1:9/live.mp3"}, {"http://127.0.0.1:9/live.mp3"}, 0},
        {"a missing file is kept for the player to name", {dir + "/gone.avi", dir + "/clip.webm"},
         {"gone.avi", "clip.webm"}, 0},
        {"the same file twice is one entry", {dir + "/clip.webm", dir + "/notes.txt", dir + "/clip.webm"},
         {"clip.webm", "notes.txt"}, 0},
        {"nothing playable", {empty}, {}, -1},
    };
    for (const Case& c : cases) {
        list.ClearList();
        list.AddLocations(c.locations);
        EXPECT_EQ(listed(), c.listed) << c.what;
        EXPECT_EQ(PlayIndex, c.current) << c.what;
    }
}

// A name in code page 949 goes from the command line to the player's argv
// with its bytes untouched, and is shown decoded.
TEST_F(PlayListAdding, Cp949NamesKeepTheirBytesToThePlayer)
{
    const std::string name = utf8ToCp949("한글 영상.E01.avi");
    ASSERT_EQ(name, "\xC7\xD1\xB1\xDB \xBF\xB5\xBB\xF3.E01.avi");
    touch(name);
    touch(utf8ToCp949("한글 영상.E02.avi"));
    touch("x\xFF.avi");

    const std::vector<std::string> locations = AbsoluteLocations({name}, dir);
    list.AddLocations(locations);
    ASSERT_EQ(PlayListPaths.size(), 2u) << "the similar file is found by its bytes";
    EXPECT_EQ(PlayListPaths[0], dir + "/" + name);
    EXPECT_EQ(view.texts, (Names{"한글 영상.E01.avi", "한글 영상.E02.avi"}));
    ASSERT_EQ(PlayIndex, 0);
    EXPECT_EQ(CommandLineArgv(ComposeCommandLine(PlayListPaths[0])).back(), dir + "/" + name);

    // Through a folder listing: the same bytes, a mark for what is neither.
    list.ClearList();
    list.AddPaths({dir});
    ASSERT_EQ(PlayListPaths.size(), 3u);
    const int stray = list.IndexOf(dir + "/x\xFF.avi");
    ASSERT_GE(stray, 0);
    EXPECT_EQ(view.texts[static_cast<size_t>(stray)], "x\uFFFD.avi");
    const int korean = list.IndexOf(dir + "/" + name);
    ASSERT_GE(korean, 0);
    EXPECT_EQ(view.texts[static_cast<size_t>(korean)], "한글 영상.E01.avi");
}

} // namespace
