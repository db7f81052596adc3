/*
 * Checks TPlayOrder, the order object PlayOrder() returns, which steps through PlayListPaths. It
 * uses PlayIndex for the entry to play and PlayingIndex for the entry playing, which is -1 when
 * none is. After each call the tests read the engine's recorded calls and opened paths, and the
 * order UI's title, play-button state, captions and video/progress counters. EndOfFile, Next and
 * Previous move through the list: repeat wraps forward, and random plays each entry once per
 * round. OpenFailed reports skip failing entries until a run of failures stops playback. Tests set
 * the PlayerInfo flags and the indices directly to reach stale and edge states.
 */
#include "FakeEngine.h"
#include "PlayList.h"
#include "PlayOrder.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Strings = std::vector<std::string>;

class PlayOrderTest : public ::testing::Test {
protected:
    EngineFixtureScope scope;
    FakeEngine& engine = scope.engine;
    RecordingOrderUi& ui = scope.ui;
    // A reference to the shared order, so its state carries from test to test unless Reset is
    // called.
    TPlayOrder& order = PlayOrder();

    // Fills only PlayListPaths; the order works from the paths alone, with no view involved.
    void list(int n)
    {
        PlayListPaths.clear();
        for (int i = 0; i < n; ++i)
            PlayListPaths.push_back("/v/e" + std::to_string(i) + ".avi");
    }
    static std::string entry(int i) { return "/v/e" + std::to_string(i) + ".avi"; }
    // Clears only the engine calls and the captions. Counters such as videoShown keep counting, so
    // tests that compare them take a baseline first.
    void clearRecords()
    {
        engine.calls.clear();
        ui.captions.clear();
    }
};

TEST_F(PlayOrderTest, ThreeEntriesPlayInOrderAndStopAfterTheLast)
{
    list(3);
    order.Play();
    EXPECT_EQ(PlayIndex, 0);
    EXPECT_EQ(ui.title, "e0.avi");
    EXPECT_EQ(ui.playButtonState, psPlaying);
    EXPECT_EQ(ui.captions, Strings{"[ 재생 ]"});
    // Two ends of file open e1 and e2 in turn.
    order.EndOfFile();
    order.EndOfFile();
    EXPECT_EQ(engine.opened(), (Strings{entry(0), entry(1), entry(2)}));
    EXPECT_EQ(PlayingIndex, 2);
    // Ending the last entry without repeat stops playback. PlayingIndex becomes -1 while PlayIndex
    // stays at 2.
    order.EndOfFile();
    EXPECT_EQ(engine.calls.back(), "stop");
    EXPECT_EQ(ui.title, "Ruderezar Aredev");
    EXPECT_EQ(ui.playButtonState, psStopped);
    EXPECT_EQ(ui.captions.back(), "[ 정지 ]");
    EXPECT_EQ(PlayingIndex, -1);
    EXPECT_EQ(PlayIndex, 2);
    EXPECT_EQ(ui.videoHidden, 1);
    EXPECT_EQ(ui.progressHidden, 1);
    // The video panel and progress reset come once per opened entry (three), and are hidden once
    // at the stop.
    EXPECT_EQ(ui.videoShown, 3);
    EXPECT_EQ(ui.progressReset, 3);
}

TEST_F(PlayOrderTest, StartingAnEntryClosesTheOldPlayerFirst)
{
    list(3);
    PlayIndex = 1;
    order.Play();
    EXPECT_EQ(engine.calls, (Strings{"close", "open " + entry(1)}));
}

TEST_F(PlayOrderTest, EdgesDoNothingAndShowNothing)
{
    // With an empty list, none of these calls may reach the engine or show a caption.
    order.Play(); // empty list
    order.Next();
    order.Previous();
    order.PlayEntry(0);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(ui.captions.empty());

    list(3);
    order.Play();
    clearRecords();
    order.Previous(); // at 0: no restart
    EXPECT_TRUE(engine.calls.empty());
    PlayIndex = 2;
    order.Play();
    clearRecords();
    order.Next(); // at the last: playback goes on
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(ui.captions.empty());
    EXPECT_EQ(PlayIndex, 2);
    // Positions outside 0..2 are ignored.
    order.PlayEntry(-1);
    order.PlayEntry(3);
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(PlayOrderTest, PreviousAndNextShowTheirMessageAfterPlay)
{
    list(3);
    PlayIndex = 1;
    order.Play();
    clearRecords();
    order.Next();
    // Next first shows the play caption, then the next-file caption.
    EXPECT_EQ(ui.captions, (Strings{"[ 재생 ]", "[ 다음 파일 ]"}));
    EXPECT_EQ(engine.opened(), Strings{entry(2)});
    clearRecords();
    order.Previous();
    order.Previous();
    // Each Previous shows the same two captions, with its own message in place of next-file.
    EXPECT_EQ(ui.captions, (Strings{"[ 재생 ]", "[ 이전 파일 ]", "[ 재생 ]", "[ 이전 파일 ]"}));
    EXPECT_EQ(engine.opened(), (Strings{entry(1), entry(0)}));
}

TEST_F(PlayOrderTest, PlayWhilePlayingSendsNothing)
{
    list(2);
    order.Play();
    clearRecords();
    // A repeated Play shows the caption and button again but sends nothing to the engine.
    order.Play();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(ui.captions, Strings{"[ 재생 ]"});
    EXPECT_EQ(ui.playButtonState, psPlaying);
}

TEST_F(PlayOrderTest, PlayAfterPauseResumesAndAfterStopRestarts)
{
    list(2);
    order.Play();
    clearRecords();
    order.Pause();
    EXPECT_EQ(engine.calls, Strings{"pause"});
    EXPECT_EQ(ui.playButtonState, psPaused);
    EXPECT_EQ(ui.captions, Strings{"[ 일시정지 ]"});
    order.Play();
    // A second pause call to the engine resumes it.
    EXPECT_EQ(engine.calls, (Strings{"pause", "pause"})) << "resumed, not restarted";
    EXPECT_EQ(engine.state, psPlaying);
    EXPECT_EQ(ui.playButtonState, psPlaying);

    order.Stop();
    clearRecords();
    // After Stop, Play opens the entry again from the start, closing first.
    order.Play();
    EXPECT_EQ(engine.calls, (Strings{"close", "open " + entry(0)}));
}

TEST_F(PlayOrderTest, DoubleClickStartsTheClickedEntry)
{
    list(3);
    order.Play();
    clearRecords();
    order.PlayEntry(2);
    EXPECT_EQ(engine.calls, (Strings{"close", "open " + entry(2)}));
    EXPECT_EQ(PlayIndex, 2);
    clearRecords();
    order.PlayEntry(2); // the playing entry: only title, buttons and message
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(ui.captions, Strings{"[ 재생 ]"});
}

// A PlayIndex of 7 in a two-entry list opens the last entry. A stale 9 makes EndOfFile stop, and
// makes Previous open e0 as if stepping back from the last entry.
TEST_F(PlayOrderTest, StaleIndicesNeverReachOutsideTheList)
{
    list(2);
    PlayIndex = 7;
    order.Play();
    EXPECT_EQ(engine.opened(), Strings{entry(1)});
    PlayIndex = 9;
    order.EndOfFile();
    EXPECT_EQ(engine.calls.back(), "stop");
    PlayIndex = 9;
    order.Previous();
    EXPECT_EQ(engine.opened().back(), entry(0));
}

TEST_F(PlayOrderTest, AddedFileDuringPlaybackDecidesWhatFollows)
{
    list(3);
    order.Play();
    // EndOfFile steps from PlayIndex, not from the playing entry 0, so e2 follows.
    PlayIndex = 1; // re-adding an entry makes it current
    order.EndOfFile();
    EXPECT_EQ(engine.opened().back(), entry(2));
    PlayListPaths.push_back("/v/added.avi");
    // The added entry is at position 3, the last, so the end of file stops instead of opening it.
    PlayIndex = 3; // the added file is last and current: the step stops
    order.EndOfFile();
    EXPECT_EQ(engine.calls.back(), "stop");
    EXPECT_EQ(engine.opened().size(), 2u);
}

TEST_F(PlayOrderTest, RepeatWrapsToTheFirstEntry)
{
    list(3);
    order.ToggleLoop();
    EXPECT_TRUE(PlayerInfo.PLAYLOOP);
    PlayIndex = 2;
    order.Play();
    // With repeat on, the end of the last entry wraps PlayIndex to 0.
    order.EndOfFile();
    EXPECT_EQ(PlayIndex, 0);
    PlayIndex = 2;
    order.Play();
    clearRecords();
    order.Next();
    EXPECT_EQ(engine.opened(), Strings{entry(0)});
    EXPECT_EQ(ui.captions.back(), "[ 다음 파일 ]");
    clearRecords();
    order.Previous(); // no wrap backwards
    EXPECT_TRUE(engine.calls.empty());
    order.ToggleLoop();
    EXPECT_FALSE(PlayerInfo.PLAYLOOP);
}

TEST_F(PlayOrderTest, RepeatOfOneEntryOpensItAgainAtItsEnd)
{
    // Both orders must reopen the single entry at each end, giving three opens for one Play and
    // two ends.
    for (bool random : {false, true}) {
        SCOPED_TRACE(random ? "random" : "in order");
        PlayerInfo.PLAYLOOP = true;
        PlayerInfo.PLAYRANDOM = random;
        list(1);
        order.Play();
        order.EndOfFile();
        order.EndOfFile();
        EXPECT_EQ(engine.opened(), (Strings{entry(0), entry(0), entry(0)}));
        EXPECT_EQ(PlayingIndex, 0);
        EXPECT_EQ(ui.playButtonState, psPlaying);
        EXPECT_EQ(ui.captions.back(), "[ 재생 ]");
        order.Stop();
        clearRecords();
    }
}

// Entries that fail to open: the order goes on, says which one failed, and
// stops with the message once it comes back to one that failed.
TEST_F(PlayOrderTest, FailedEntriesAreSkippedAndNeverLoop)
{
    struct Case {
        const char* name;
        int entries;
        std::set<int> bad;
        bool loop, random;
        // Opened paths in order, expected last caption (null means build it from the last opened
        // entry), and whether playback ends stopped.
        Strings opened;           // in order (random: only the count matters)
        const char* lastCaption;
        bool idle;
    };
    // In "bad then good", e0 fails, e1 opens, and playback goes on showing e0's failure. In "all
    // fail with repeat", the wrap back to e0, which already failed, stops after two opens.
    const Case cases[] = {
        {"bad then good", 2, {0}, false, false, {entry(0), entry(1)}, "[ 재생할 수 없는 파일입니다 : e0.avi ]", false},
        {"all fail", 3, {0, 1, 2}, false, false, {entry(0), entry(1), entry(2)}, "[ 재생할 수 없는 파일입니다 : e2.avi ]", true},
        {"all fail with repeat", 2, {0, 1}, true, false, {entry(0), entry(1)}, "[ 재생할 수 없는 파일입니다 : e1.avi ]", true},
        {"one entry with repeat", 1, {0}, true, false, {entry(0)}, "[ 재생할 수 없는 파일입니다 : e0.avi ]", true},
        {"all fail, random with repeat", 3, {0, 1, 2}, true, true, {"", "", ""}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfo.PLAYLOOP = c.loop;
        PlayerInfo.PLAYRANDOM = c.random;
        // Each case starts from a freshly reset order, under the flags set just above.
        order.Reset();
        list(c.entries);
        PlayIndex = PlayingIndex = -1;
        engine.failing.clear();
        for (int i : c.bad)
            engine.failing.insert(entry(i));
        clearRecords();
        const int shownBefore = ui.videoShown;
        order.Play();
        // The engine reports each failure from the event loop; a loop would
        // never let this end.
        int reports = 0;
        // The cap of 20 reports ends the loop if the order kept retrying failed entries.
        while (engine.state == psFailed && reports < 20) {
            order.OpenFailed(ofUnplayable, engine.opened().back());
            ++reports;
        }
        Strings opened = engine.opened();
        ASSERT_EQ(opened.size(), c.opened.size());
        if (c.random)
            EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), opened.size());
        else
            EXPECT_EQ(opened, c.opened);
        // The video panel comes up for an entry that opens, never for one
        // that failed at once: a run of failures leaves the idle picture.
        const auto good = std::count_if(opened.begin(), opened.end(),
                                        [&](const std::string& e) { return !engine.failing.count(e); });
        EXPECT_EQ(ui.videoShown - shownBefore, good);
        const std::string expected = c.lastCaption ? c.lastCaption
                                                   : OpenFailureCaption(ofUnplayable, FileNamePart(opened.back()));
        EXPECT_EQ(ui.captions.back(), expected);
        EXPECT_EQ(engine.state == psStopped, c.idle);
        if (engine.state == psStopped) {
            EXPECT_EQ(ui.title, IdleTitle);
            EXPECT_EQ(ui.playButtonState, psStopped);
        } else {
            EXPECT_EQ(ui.playButtonState, psPlaying);
        }
        order.Stop();
    }
}

TEST_F(PlayOrderTest, AFailureForgetsNothingThatPlayedSince)
{
    // A failing entry in a repeated list is tried again after a good one has
    // played; it is only a run of failures that stops.
    PlayerInfo.PLAYLOOP = true;
    list(2);
    engine.failing.insert(entry(0));
    order.Play();
    // e0 fails and e1 plays, so the order is running.
    order.OpenFailed(ofUnplayable, entry(0));
    EXPECT_EQ(engine.state, psPlaying);
    // e1 ends and the order wraps back to the failing e0.
    order.EndOfFile();
    ASSERT_EQ(engine.state, psFailed);
    order.OpenFailed(ofUnplayable, entry(0));
    // Because e1 played after e0's first failure, e0 is tried and skipped again rather than
    // stopping playback.
    EXPECT_EQ(engine.opened(), (Strings{entry(0), entry(1), entry(0), entry(1)}));
    EXPECT_EQ(engine.state, psPlaying);
}

TEST_F(PlayOrderTest, PlayerEndingWhilePlayingShowsTheIdleScreenWithoutAMessage)
{
    list(2);
    order.Play();
    clearRecords();
    // PlayerEnded stops the engine and returns to idle with no caption; the old caption is
    // cleared.
    order.PlayerEnded();
    EXPECT_EQ(engine.calls, Strings{"stop"});
    EXPECT_TRUE(ui.captions.empty());
    EXPECT_GE(ui.captionsCleared, 1);
    EXPECT_EQ(ui.videoHidden, 1);
    EXPECT_EQ(ui.progressHidden, 1);
    EXPECT_EQ(ui.title, IdleTitle);
    EXPECT_EQ(ui.playButtonState, psStopped);
    // The caption names the last folder of the path; its trailing slash is ignored.
    order.NothingToPlay("/media/empty folder/");
    EXPECT_EQ(ui.captions.back(), "[ 재생할 파일이 없습니다 : empty folder ]");
}

TEST_F(PlayOrderTest, RandomPlaysEveryEntryOnceThenStops)
{
    const int n = 8;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        order.Reset();
        engine.calls.clear();
        PlayerInfo.PLAYRANDOM = true;
        order.SetRandomSeed(seed);
        list(n);
        PlayIndex = 0;
        PlayingIndex = -1;
        order.Play();
        // Seven more ends after the first open give eight opens, and all must be different paths.
        for (int i = 1; i < n; ++i)
            order.EndOfFile();
        Strings played = engine.opened();
        ASSERT_EQ(played.size(), static_cast<size_t>(n));
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), static_cast<size_t>(n));
        clearRecords();
        order.Next();
        EXPECT_TRUE(engine.calls.empty()) << "Next at the end of the round does nothing";
        // With the round done and no repeat, the end of file stops playback.
        order.EndOfFile();
        EXPECT_EQ(engine.calls, Strings{"stop"});

        // Previous goes back through the entries played, Next retraces them.
        PlayIndex = static_cast<int>(std::find(PlayListPaths.begin(), PlayListPaths.end(), played.back()) - PlayListPaths.begin());
        order.Play();
        engine.calls.clear();
        order.Previous();
        order.Previous();
        order.Next();
        // Two Previous calls open the second-to-last and third-to-last entries played; Next then
        // returns to the second-to-last.
        EXPECT_EQ(engine.opened(), (Strings{played[n - 2], played[n - 3], played[n - 2]}));
    }
    PlayerInfo.PLAYRANDOM = false;
}

TEST_F(PlayOrderTest, RandomWithRepeatStartsANewRound)
{
    PlayerInfo.PLAYRANDOM = true;
    PlayerInfo.PLAYLOOP = true;
    order.SetRandomSeed(7);
    list(4);
    order.Play();
    for (int i = 0; i < 11; ++i)
        order.EndOfFile();
    Strings played = engine.opened();
    // Twelve opens of four entries make three rounds, and each block of four must hold every
    // entry.
    ASSERT_EQ(played.size(), 12u);
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> seen(played.begin() + round * 4, played.begin() + round * 4 + 4);
        EXPECT_EQ(seen.size(), 4u) << "round " << round;
    }
    // This also covers round boundaries: a new round never starts with the entry the last one
    // ended on.
    for (size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "no entry twice in a row";
}

TEST_F(PlayOrderTest, RandomSkipsRemovedEntriesInItsHistory)
{
    PlayerInfo.PLAYRANDOM = true;
    order.SetRandomSeed(3);
    list(4);
    order.Play();
    order.Next();
    order.Next();
    Strings played = engine.opened();
    ASSERT_EQ(played.size(), 3u);
    // The middle one leaves the list.
    PlayListPaths.erase(std::find(PlayListPaths.begin(), PlayListPaths.end(), played[1]));
    // Both indices now point at played[2] in the shortened list.
    PlayIndex = PlayingIndex = static_cast<int>(std::find(PlayListPaths.begin(), PlayListPaths.end(), played[2]) - PlayListPaths.begin());
    engine.calls.clear();
    order.Previous();
    // Previous skips the removed played[1] and opens played[0], whose new position becomes
    // PlayIndex.
    EXPECT_EQ(engine.opened(), Strings{played[0]});
    EXPECT_EQ(PlayListPaths[static_cast<size_t>(PlayIndex)], played[0]);
}

} // namespace
