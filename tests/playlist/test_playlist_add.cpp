/*
 * Checks how the play list decides which paths are playable and how AddFile, AddPaths and
 * AddFolder grow it. It covers pulling in the similar files of an episode, merging entries that
 * differ only in letter case, and filtering the contents of a dropped folder. It also checks which
 * entry becomes current. Each case seeds the folder, list, view, PlayListPaths and PlayIndex that
 * the fixture provides, keeping PlayListPaths and the view's rows in step. It then reads the
 * outcome back through listed(), the view's texts and IndexOf.
 */
#include "FolderFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty subclass, so these cases report under their own suite name while reusing the folder
// fixture's setup.
class PlayListAdding : public PlayListFolderTest {};

using Names = std::vector<std::string>;

TEST(PlayListExtensions, TheTwentySixExtensionsAndNothingElse)
{
    // Each of these extensions counts as playable when it ends a plain file path.
    for (const char* ext : {".avi", ".divx", ".mpeg", ".mpg", ".mpe", ".dat", ".ts", ".tp", ".wmv", ".asf",
                            ".mkv", ".mp4", ".rm", ".rmvb", ".k3g", ".skm", ".flv", ".mov", ".ogm", ".ogv",
                            ".mp3", ".wma", ".wav", ".ra", ".flac", ".ogg"})
        EXPECT_TRUE(IsPlayableFile(std::string("/m/file") + ext)) << ext;
    // Only the extension of the last path component counts, and letter case is ignored. A name
    // that is just ".avi" is accepted. A trailing dot, an extension in a folder name, an extension
    // followed by another one, and an empty path are refused.
    const std::pair<const char*, bool> cases[] = {
        {"/m/MOVIE.AVI", true},      {"/m/Movie.Mkv", true},   {"/m/a.b.mp3", true},
        {"/m/list.pls", false},      {"/m/sub.smi", false},    {"/m/noext", false},
        {"/m/dir.avi/file", false},  {"/m/file.avi.txt", false}, {"/m/.avi", true},
        {"/m/file.", false},         {"", false},              {"/m/file.m4a", false},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(IsPlayableFile(path), want) << path;
}

TEST_F(PlayListAdding, SimilarFilesOfAnEpisode)
{
    // Other.avi has another stem and the .smi file is not playable, so neither is listed. The
    // three episodes are sorted, which puts the added E02 at index 1, and that index becomes
    // current.
    touchAll({"Show.E03.avi", "Other.avi", "Show.E01.avi", "Show.E01.smi", "Show.E02.avi"});
    list.AddFile(dir + "/Show.E02.avi");
    EXPECT_EQ(listed(), (Names{"Show.E01.avi", "Show.E02.avi", "Show.E03.avi"}));
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListAdding, SimilarFilesOffAddsOnlyTheFile)
{
    // With similar-file adding off, only the given file goes in, so it lands at index 0.
    PlayerInfo.GENERALNEARFILEADD = false;
    touchAll({"Show.E01.avi", "Show.E02.avi", "Show.E03.avi"});
    list.AddFile(dir + "/Show.E02.avi");
    EXPECT_EQ(listed(), (Names{"Show.E02.avi"}));
    EXPECT_EQ(PlayIndex, 0);
}

TEST_F(PlayListAdding, StemEndsAtTheFirstDotAndIsAPrefix)
{
    // The stem "My" must match byte for byte as a prefix, so Mystery.avi and My.Other.AVI join
    // while my.lower.avi and Your.Show.avi do not. The .mkv copy stays out because only files with
    // the added file's extension are taken.
    touchAll({"My.Show.E01.avi", "My.Show.E02.avi", "Mystery.avi", "my.lower.avi", "My.Other.AVI",
              "My.Show.E01.mkv", "Your.Show.avi"});
    list.AddFile(dir + "/My.Show.E01.avi");
    // Byte-wise stem (case matters), extension without regard to case, listed
    // in name order without regard to case.
    EXPECT_EQ(listed(), (Names{"My.Other.AVI", "My.Show.E01.avi", "My.Show.E02.avi", "Mystery.avi"}));
    // Case-blind sorting puts My.Other.AVI first, so the added file is current at index 1.
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListAdding, DuplicatesDifferingInCaseAreNotAddedTwice)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    touch("a.avi");
    touch("b.avi");
    // PlayListPaths and the view's rows are filled in step; entry i of one matches row i of the
    // other.
    PlayListPaths = {dir + "/A.AVI", dir + "/B.avi"};
    view.AppendItem("A.AVI");
    view.AppendItem("B.avi");
    list.AddFile(dir + "/a.avi");
    EXPECT_EQ(listed(), (Names{"A.AVI", "B.avi"}));
    EXPECT_EQ(PlayIndex, 0) << "the existing entry becomes current";

    // Non-ASCII letters fold as well.
    touch("Ärger.mkv");
    // The second add finds the first by a case-blind match, so only one new row appears. Any
    // casing then finds it at index 2.
    list.AddFile(dir + "/Ärger.mkv");
    list.AddFile(dir + "/ärger.mkv");
    EXPECT_EQ(list.IndexOf(dir + "/äRGER.MKV"), 2);
    EXPECT_EQ(view.ItemCount(), 3);
}

TEST_F(PlayListAdding, DroppedFolderTakesOnlyPlainPlayableFiles)
{
    touchAll({"b.mp3", "A.avi", "c.txt", "D.MKV"});
    touch(".hidden.avi");
    // Created with mode 0444 so that it is read-only.
    touch("readonly.avi", 0444);
    ::mkdir((dir + "/sub").c_str(), 0755);
    std::ofstream(dir + "/sub/inner.avi") << "x";
    ::mkdir((dir + "/folder.avi").c_str(), 0755);
    ::symlink((dir + "/sub").c_str(), (dir + "/link.avi").c_str());
    ::symlink((dir + "/b.mp3").c_str(), (dir + "/linked.mp3").c_str());
    ::mkfifo((dir + "/pipe.avi").c_str(), 0644);

    // An entry already in the list stays first, and the folder's files are appended after it in
    // case-blind name order.
    PlayListPaths = {"/elsewhere/kept.avi"};
    view.AppendItem("kept.avi");
    list.AddPaths({dir});
    // Left out are the hidden and read-only files, the subfolder, which is not searched, a folder
    // named like a video, a link to a folder and a pipe. A link to a regular file is taken. The
    // last file appended, at index 4, becomes current.
    EXPECT_EQ(listed(), (Names{"kept.avi", "A.avi", "b.mp3", "D.MKV", "linked.mp3"}));
    EXPECT_EQ(PlayIndex, 4);
    EXPECT_TRUE(scope.engine.calls.empty()) << "adding neither closes nor plays";

    // The same hidden and read-only files dropped by themselves are taken.
    list.AddPaths({dir + "/.hidden.avi", dir + "/readonly.avi"});
    EXPECT_EQ(view.texts.back(), "readonly.avi");
    EXPECT_EQ(view.texts[view.texts.size() - 2], ".hidden.avi");
    EXPECT_EQ(PlayIndex, 6);
}

TEST_F(PlayListAdding, PathsThatAreNotPlayableFilesAddNothing)
{
    touch("list.pls");
    touch("notes.txt");
    // A non-playable extension, a missing file or folder, an empty path and a path beneath a
    // regular file each add nothing. So do a folder handed to AddFile and a file handed to
    // AddFolder.
    list.AddPaths({dir + "/list.pls", dir + "/notes.txt", dir + "/missing.avi", home.path() + "/nofolder", "",
                   dir + "/notes.txt/x.avi"});
    list.AddFile(dir);
    list.AddFile(dir + "/missing.avi");
    list.AddFolder(dir + "/notes.txt");
    EXPECT_EQ(view.ItemCount(), 0);
    // PlayIndex keeps the fixture's -1, since nothing was added.
    EXPECT_EQ(PlayIndex, -1);
}

TEST_F(PlayListAdding, LastAddedFileBecomesCurrent)
{
    PlayerInfo.GENERALNEARFILEADD = false;
    touchAll({"A.avi", "B.avi", "C.avi"});
    // Without similar-file adding, paths keep the order given.
    list.AddPaths({dir + "/C.avi", dir + "/A.avi", dir + "/B.avi"});
    EXPECT_EQ(listed(), (Names{"C.avi", "A.avi", "B.avi"}));
    EXPECT_EQ(PlayIndex, 2);
    // Re-adding A.avi appends nothing and makes its existing index 1 current.
    list.AddPaths({dir + "/A.avi"});
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListAdding, AwkwardNamesArriveUnchanged)
{
    // Leading dashes, quotes, control characters, shell characters, invalid byte sequences and
    // non-Latin letters must reach both the path list and the view text byte for byte.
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
        EXPECT_EQ(view.texts[static_cast<size_t>(i)], n);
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
    // The names are zero-padded to five digits, so name order equals numeric order. They are
    // created in reverse, so the files are not already in that order when read.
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
    // Adding 10 000 files costs a single repaint, not one per file.
    EXPECT_EQ(view.repaints - repaintsBefore, 1) << "one repaint for the whole drop";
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
    // The new file's folder differs from those of the old entries, so it is appended even though
    // its name matches one of them apart from case.
    list.AddFile(dir + "/entry5.avi");
    EXPECT_EQ(view.ItemCount(), n + 1);
    // Lookup ignores case across the whole path, finding the last old entry at n - 1.
    EXPECT_EQ(list.IndexOf("/OLD/ENTRY99999.AVI"), n - 1);
    list.SelectAll();
    view.selected[0] = false;
    // The current entry at 50 is among the rows removed; the one row left becomes current at 0.
    PlayIndex = 50;
    list.RemoveSelected();
    EXPECT_EQ(view.texts, Names{"Entry0.avi"});
    EXPECT_EQ(PlayIndex, 0);
}

} // namespace
