/*
 * Checks the play-list model TPlayList against a list view that records its texts, selection and
 * repaints. The shared globals PlayListPaths, PlayIndex and PlayingIndex hold the paths and the
 * two positions. Each test fills the paths and the view texts together, because the model keeps
 * the two lists parallel by position. It then runs one operation (clear, move, remove, select all,
 * set address or write a file) and checks both lists, the indices and the engine calls. The
 * fixture's temporary home and engine scope give the file tests a throwaway folder and start the
 * engine's call record empty.
 */
#include "FolderFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class PlayListModel : public ::testing::Test {
protected:
    TempHome home;
    EngineFixtureScope scope;
    FakeListView view;
    // Takes the view at construction. Members are built in declaration order, so view already
    // exists by the time the list is built.
    TPlayList list{view};

    // Entries "e0".."e(n-1)" as plain locations.
    void fill(int n)
    {
        // Appends to PlayListPaths and to the view in the same order, so index i names the same
        // entry in both. For example, fill(3) gives paths /v/e0.avi to /v/e2.avi and texts e0.avi
        // to e2.avi.
        for (int i = 0; i < n; ++i) {
            PlayListPaths.push_back("/v/e" + std::to_string(i) + ".avi");
            view.AppendItem("e" + std::to_string(i) + ".avi");
        }
    }
    // Maps each path through FileNamePart so it compares directly with view.texts; "/v/e2.avi"
    // becomes "e2.avi".
    std::vector<std::string> names() const
    {
        std::vector<std::string> r;
        for (const auto& p : PlayListPaths)
            r.push_back(FileNamePart(p));
        return r;
    }
};

TEST_F(PlayListModel, ClearListClosesThePlayerAndEmptiesBothLists)
{
    fill(3);
    // Both indices start away from -1 so the test can see ClearList reset them; the engine must
    // receive exactly one close.
    PlayIndex = 2;
    PlayingIndex = 1;
    list.ClearList();
    EXPECT_EQ(scope.engine.calls, std::vector<std::string>{"close"});
    EXPECT_TRUE(PlayListPaths.empty());
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_EQ(PlayIndex, -1);
    EXPECT_EQ(PlayingIndex, -1);
}

struct MoveCase {
    const char* name;
    int count;
    std::vector<int> selected;
    bool up;
    std::vector<int> order;          // original entry numbers after the move
    // Positions that are selected after the move, in ascending order.
    std::vector<int> selectedAfter;
};

TEST_F(PlayListModel, MoveSelectionFollowsTheBlockRules)
{
    // A selected block moves one step as a whole, swapping with its unselected neighbour, and a
    // block already at the end it moves toward stays put. In "0 and 2 up", entry 0 is at the top
    // and stays, while 2 swaps with 1, giving 0,2,1,3,4 with 0 and 1 selected. In "two blocks
    // down", 0 swaps with 1 and 3 swaps with 4, giving 1,0,2,4,3,5 with 1 and 4 selected.
    const MoveCase cases[] = {
        {"0 and 2 up: 0 stays, 2 rises", 5, {0, 2}, true, {0, 2, 1, 3, 4}, {0, 1}},
        {"3 and 4 down: nothing moves", 5, {3, 4}, false, {0, 1, 2, 3, 4}, {3, 4}},
        {"block 1-2 up", 5, {1, 2}, true, {1, 2, 0, 3, 4}, {0, 1}},
        {"block 1-2 down", 5, {1, 2}, false, {0, 3, 1, 2, 4}, {2, 3}},
        {"two blocks down", 6, {0, 3}, false, {1, 0, 2, 4, 3, 5}, {1, 4}},
        {"top block stays, lower rises", 6, {0, 1, 4}, true, {0, 1, 2, 4, 3, 5}, {0, 1, 3}},
        {"all selected up", 3, {0, 1, 2}, true, {0, 1, 2}, {0, 1, 2}},
        {"single entry", 1, {0}, true, {0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayListPaths.clear();
        view.ClearItems();
        fill(c.count);
        // The selection is sized to the entry count with every entry off, then only the case's
        // positions are marked.
        view.selected.assign(static_cast<size_t>(c.count), false);
        for (int i : c.selected)
            view.selected[static_cast<size_t>(i)] = true;
        // Both indices are set to 0 even when entry 0 moves: in "block 1-2 up", e0 ends at
        // position 2 but the indices must still read 0.
        PlayIndex = 0;
        PlayingIndex = 0;
        if (c.up)
            list.MoveSelectionUp();
        else
            list.MoveSelectionDown();
        std::vector<std::string> want, wantPaths;
        for (int i : c.order) {
            want.push_back("e" + std::to_string(i) + ".avi");
            wantPaths.push_back("/v/e" + std::to_string(i) + ".avi");
        }
        EXPECT_EQ(view.texts, want);
        EXPECT_EQ(PlayListPaths, wantPaths);
        EXPECT_EQ(view.SelectedIndexes(), c.selectedAfter);
        // Positions, not entries: moving the playing entry keeps the index.
        EXPECT_EQ(PlayIndex, 0);
        EXPECT_EQ(PlayingIndex, 0);
        // The last path must be found at the last position, so the model's path lookup is rebuilt
        // after a move.
        EXPECT_EQ(list.IndexOf(wantPaths.back()), c.count - 1);
    }
}

struct RemoveCase {
    const char* name;
    int count;
    std::vector<int> selected;
    // Indices before the removal; the After fields hold the expected values and left holds the
    // surviving entry numbers.
    int play, playing;
    int playAfter, playingAfter;
    std::vector<int> left;
};

TEST_F(PlayListModel, RemoveSelectedKeepsBothIndicesInsideTheList)
{
    // Traces: removing 0 and 1 with current 3 leaves e3 at position 1. Removing the current entry
    // 2 keeps PlayIndex 2, now naming e3, and drops PlayingIndex to -1. With current 4 and entries
    // 3 and 4 removed, PlayIndex becomes 2, the new last. A stale 9 in a four-entry list, after
    // one removal, becomes 2. Removing everything gives -1 for both.
    const RemoveCase cases[] = {
        {"current survives, shifts down", 5, {0, 1}, 3, 3, 1, 1, {2, 3, 4}},
        {"current removed, next takes its place", 5, {2}, 2, 2, 2, -1, {0, 1, 3, 4}},
        {"current last and removed, new last", 5, {3, 4}, 4, 1, 2, 1, {0, 1, 2}},
        {"everything removed", 3, {0, 1, 2}, 1, 1, -1, -1, {}},
        {"nothing current", 3, {1}, -1, -1, -1, -1, {0, 2}},
        {"stale index past the end", 4, {0}, 9, -1, 2, -1, {1, 2, 3}},
        {"entries after current only", 5, {3, 4}, 1, 1, 1, 1, {0, 1, 2}},
        {"current and its followers removed", 5, {2, 3, 4}, 2, 0, 1, 0, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayListPaths.clear();
        view.ClearItems();
        fill(c.count);
        view.selected.assign(static_cast<size_t>(c.count), false);
        for (int i : c.selected)
            view.selected[static_cast<size_t>(i)] = true;
        PlayIndex = c.play;
        PlayingIndex = c.playing;
        list.RemoveSelected();
        std::vector<std::string> want;
        for (int i : c.left)
            want.push_back("e" + std::to_string(i) + ".avi");
        EXPECT_EQ(view.texts, want);
        EXPECT_EQ(names(), want);
        EXPECT_EQ(PlayIndex, c.playAfter);
        EXPECT_EQ(PlayingIndex, c.playingAfter);
        // A removal leaves no entry selected.
        EXPECT_TRUE(view.SelectedIndexes().empty());
        // The duplicate index follows the removal.
        for (size_t i = 0; i < PlayListPaths.size(); ++i)
            EXPECT_EQ(list.IndexOf(PlayListPaths[i]), static_cast<int>(i));
    }
}

TEST_F(PlayListModel, RemoveWithoutSelectionAndOnEmptyListDoNothing)
{
    // Nothing is selected here, so RemoveSelected must leave both the entries and PlayIndex as
    // they are.
    fill(2);
    PlayIndex = 1;
    list.RemoveSelected();
    EXPECT_EQ(view.ItemCount(), 2);
    EXPECT_EQ(PlayIndex, 1);
    // Both lists are emptied, so the four calls that follow run on an empty model and must add
    // nothing.
    PlayListPaths.clear();
    view.ClearItems();
    list.RemoveSelected();
    list.SelectAll();
    list.MoveSelectionUp();
    list.MoveSelectionDown();
    EXPECT_EQ(view.ItemCount(), 0);
}

TEST_F(PlayListModel, WithoutAControlTheListKeepsItsEntriesForTheControlThatShowsIt)
{
    // Built without a control, the list keeps its entries in its own View().
    TPlayList own;
    own.AddLocations({"/v/b.avi", "/v/a.avi", "/v/c.avi"});
    // The engine's selection: every entry, then one off.
    own.View().SetSelected(-1, true);
    own.View().SetSelected(0, false);
    // Entries b,a,c with positions 1 and 2 selected: the block swaps with b, giving a,c,b with 0
    // and 1 selected.
    own.MoveSelectionUp();

    // ShowIn hands the entries and their selection to the control in a single repaint.
    own.ShowIn(view);
    EXPECT_EQ(view.texts, (std::vector<std::string>{"a.avi", "c.avi", "b.avi"}));
    EXPECT_EQ(view.SelectedIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(view.repaints, 1) << "shown in one repaint";

    own.RemoveSelected();
    EXPECT_EQ(view.texts, std::vector<std::string>{"b.avi"}) << "changes reach the control";

    // After leaving, the control gets no further changes, and the entries return to the list's own
    // view.
    own.LeaveView(view);
    view.ClearItems();
    own.AddLocations({"/v/d.avi"});
    EXPECT_EQ(view.ItemCount(), 0) << "a control that left sees no more changes";
    FakeListView next;
    own.ShowIn(next);
    EXPECT_EQ(next.texts, (std::vector<std::string>{"b.avi", "d.avi"})) << "the entries went back to the list";
    // view no longer shows the list, so this LeaveView must not detach next.
    own.LeaveView(view);
    own.SetAddress("example.org/live/stream");
    EXPECT_EQ(next.texts, std::vector<std::string>{"example.org/live/stream"})
        << "leaving is only for the control that shows the list";
}

TEST_F(PlayListModel, SelectAllSelectsEveryEntry)
{
    fill(4);
    // One entry is preselected so the test shows SelectAll adds every other entry.
    view.select({2});
    list.SelectAll();
    EXPECT_EQ(view.SelectedIndexes(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PlayListModel, SetAddressReplacesTheListWithTheAddress)
{
    fill(3);
    PlayIndex = 1;
    // An empty address is ignored entirely: no entries are replaced and the engine is not closed.
    list.SetAddress("");
    EXPECT_EQ(view.ItemCount(), 3) << "an empty address changes nothing";
    EXPECT_TRUE(scope.engine.calls.empty());

    // A non-empty address replaces the whole list with one entry, clears PlayIndex and closes the
    // player.
    list.SetAddress("http://example.org/live/stream.mp3");
    EXPECT_EQ(PlayListPaths, std::vector<std::string>{"http://example.org/live/stream.mp3"});
    EXPECT_EQ(view.texts, std::vector<std::string>{"http://example.org/live/stream.mp3"});
    EXPECT_EQ(PlayIndex, -1);
    EXPECT_EQ(scope.engine.calls, std::vector<std::string>{"close"});
}

TEST_F(PlayListModel, PlaylistFileHoldsDisplayTextsWithCrLf)
{
    // The paths and the view texts deliberately differ, showing the file takes the view texts,
    // each ending in CR LF.
    PlayListPaths = {"/A/one.avi", "/B/two.mkv"};
    view.AppendItem("one.avi");
    view.AppendItem("two.mkv");
    std::string written, error;
    ASSERT_TRUE(list.WritePlayListFile(home.path() + "/list.txt", written, error)) << error;
    // The .txt extension is replaced, and written reports the name actually used.
    EXPECT_EQ(written, home.path() + "/list.pls");
    EXPECT_EQ(readFile(written), "one.avi\r\ntwo.mkv\r\n");

    // Replaced without asking.
    view.texts = {"x.avi"};
    // Writing the same name a second time replaces the file with the new texts.
    ASSERT_TRUE(list.WritePlayListFile(home.path() + "/list.pls", written, error));
    EXPECT_EQ(readFile(written), "x.avi\r\n");
}

TEST_F(PlayListModel, PlaylistFileNameAlwaysEndsInPls)
{
    // Only the part after the last dot of the final path component is replaced. A dot in a folder
    // name ("/d.dir/list") is not an extension, a trailing dot yields "list.pls", and ".hidden"
    // keeps its whole name and gains ".pls".
    const std::pair<std::string, std::string> cases[] = {
        {"/d/list.txt", "/d/list.pls"},
        {"/d/list", "/d/list.pls"},
        {"/d/list.pls", "/d/list.pls"},
        {"/d/my.list.m3u", "/d/my.list.pls"},
        {"/d.dir/list", "/d.dir/list.pls"},
        {"/d/list.", "/d/list.pls"},
        {"/d/.hidden", "/d/.hidden.pls"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PlayListFileName(in), out) << in;
}

TEST_F(PlayListModel, EmptyListWritesNothing)
{
    std::string written, error;
    // An empty list returns false with no error text and must create no file.
    EXPECT_FALSE(list.WritePlayListFile(home.path() + "/empty", written, error));
    EXPECT_TRUE(error.empty());
    struct stat st {};
    // A nonzero return from stat means no .pls file exists.
    EXPECT_NE(::stat((home.path() + "/empty.pls").c_str(), &st), 0);
}

TEST_F(PlayListModel, UnwritableTargetReportsAndKeepsEverything)
{
    fill(2);
    std::string written, error;
    // A folder that does not exist cannot take the file, even for root.
    EXPECT_FALSE(list.WritePlayListFile(home.path() + "/missing/list.txt", written, error));
    // The error must name the final .pls path in quotes and include the system's error text.
    EXPECT_NE(error.find("Cannot create file \"" + home.path() + "/missing/list.pls\""), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // A failed write leaves both lists untouched.
    EXPECT_EQ(view.ItemCount(), 2);
    EXPECT_EQ(PlayListPaths.size(), 2u);

    // An existing file is left intact when the new one cannot be written.
    std::string target = home.path() + "/keep.pls";
    std::ofstream(target) << "old\r\n";
    ::mkdir((home.path() + "/keep.pls.tmp." + std::to_string(getpid())).c_str(), 0700);
    EXPECT_FALSE(list.WritePlayListFile(target, written, error));
    EXPECT_EQ(readFile(target), "old\r\n");
}

} // namespace
