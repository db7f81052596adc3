// Where files were left: the store's rules and the engine's use of it, fed
// with the player's output lines (no process).
#include "CommandChannel.h"
#include "EngineTestSupport.h"
#include "OutputParser.h"
#include "ResumeStore.h"

#include <sys/stat.h>
#include <utime.h>

namespace {

// Makes an empty folder under TestRoot() by removing any old one and creating it again through the
// shell, so no test sees a store file left by an earlier run; the shell's exit status is ignored.
std::string freshFolder(const std::string& name)
{
    std::string dir = TestRoot() + "/" + name;
    (void)!std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    return dir;
}

// Defaults of size 1000 and mtime 7 give every call the same identity for a path, unless a test
// passes other values to tell two versions of a file apart.
TFileIdentity file(const std::string& path, int64_t size = 1000, int64_t mtime = 7)
{
    return {path, size, mtime};
}

TEST(ResumeStore, KeepsOnlyPositionsInsideTheMiddleNinetyPercent)
{
    struct Case {
        int position, length;
        bool kept;
    };
    // With length 1000 the kept band runs from 50 to 950 inclusive, so 49 and 951 fall outside it;
    // with length 2000 it is 100 to 1900, so 1800 is kept and 1982 is not; a zero length keeps
    // nothing.
    const Case cases[] = {
        {0, 1000, false},   {49, 1000, false},  {50, 1000, true},  {500, 1000, true},
        {950, 1000, true},  {951, 1000, false}, {1000, 1000, false}, {30, 0, false},
        {1982, 2000, false}, {1800, 2000, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own fresh folder and store, so a position kept by one case cannot
        // leak into the next.
        TResumeStore store(freshFolder("edges") + "/p.txt");
        EXPECT_EQ(store.Leave(file("/v/a.avi"), c.position, c.length), c.kept) << c.position << "/" << c.length;
        // PositionOf answers 0 when nothing is kept, which is also what a refused Leave must leave
        // behind.
        EXPECT_EQ(store.PositionOf(file("/v/a.avi")), c.kept ? c.position : 0) << c.position << "/" << c.length;
    }
}

TEST(ResumeStore, LeavingNearAnEdgeOrForgettingDropsAKeptPosition)
{
    TResumeStore store(freshFolder("drop") + "/p.txt");
    store.Leave(file("/v/a.avi"), 300, 1000);
    // Leaving at 990 of 1000 falls outside the band, and it deletes the 300 kept before instead of
    // just being refused.
    store.Leave(file("/v/a.avi"), 990, 1000);
    EXPECT_EQ(store.Find("/v/a.avi"), nullptr);
    store.Leave(file("/v/b.avi"), 300, 1000);
    EXPECT_TRUE(store.Forget("/v/b.avi"));
    // The record is already gone, so a second Forget reports false.
    EXPECT_FALSE(store.Forget("/v/b.avi"));
    EXPECT_TRUE(store.Records().empty());
}

TEST(ResumeStore, APositionBelongsToOneSizeAndModificationTime)
{
    TResumeStore store(freshFolder("identity") + "/p.txt");
    store.Leave(file("/v/a.avi", 1000, 7), 300, 1000);
    EXPECT_EQ(store.PositionOf(file("/v/a.avi", 1000, 7)), 300);
    EXPECT_EQ(store.PositionOf(file("/v/a.avi", 1001, 7)), 0);
    EXPECT_EQ(store.PositionOf(file("/v/a.avi", 1000, 8)), 0);
    EXPECT_EQ(store.PositionOf(file("/v/b.avi", 1000, 7)), 0);
    // The changed file replaces the old record rather than adding a second.
    store.Leave(file("/v/a.avi", 2000, 9), 400, 1000);
    ASSERT_EQ(store.Records().size(), 1u);
    EXPECT_EQ(store.PositionOf(file("/v/a.avi", 2000, 9)), 400);
}

TEST(ResumeStore, KeepsTheMostRecentFilesUpToItsLimit)
{
    // Trace with a limit of 3: after 4 the list is 4,3,2 and 1 is dropped; leaving 2 again moves
    // it to the front as 2,4,3 with no duplicate; 5 then pushes out 3.
    TResumeStore store(freshFolder("limit") + "/p.txt", 3);
    for (const char* name : {"/v/1.avi", "/v/2.avi", "/v/3.avi", "/v/4.avi", "/v/2.avi", "/v/5.avi"})
        store.Leave(file(name), 300, 1000);
    std::vector<std::string> kept;
    for (const auto& r : store.Records())
        kept.push_back(r.File.Path);
    EXPECT_EQ(kept, (std::vector<std::string>{"/v/5.avi", "/v/2.avi", "/v/4.avi"}));
}

TEST(ResumeStore, FileRoundTripKeepsOddPathsAndUnknownFields)
{
    const std::string dir = freshFolder("roundtrip");
    // Tab, newline, "%20" and a bare "%" in the path must all survive the tab- and line-separated
    // file unchanged.
    const std::string odd = "/v/tab\there%20 new\nline 100%.avi";
    {
        TResumeStore store(dir + "/p.txt");
        // Both numbers are larger than 32 bits, so the save and load must not cut them down.
        store.Leave(file(odd, 123456789012LL, 1700000000123456789LL), 600, 1000);
        store.Leave(file("/v/plain.avi"), 300, 1000);
        ASSERT_TRUE(store.Save());
    }
    // A later version's fields ride along; broken lines are skipped.
    std::string text = ReadText(dir + "/p.txt");
    text += "path=/v/tracks.mkv\tsize=5\tmtime=6\tpos=70\taid=2\tsid=3\n";
    // Neither line is kept: the first has no path=, and the second has no pos=; only the two saved
    // records and tracks.mkv remain.
    text += "garbage line\npath=/v/nopos.avi\tsize=5\tmtime=6\n";
    WriteText(dir + "/p.txt", text);

    TResumeStore again(dir + "/p.txt");
    again.Load();
    ASSERT_EQ(again.Records().size(), 3u);
    EXPECT_EQ(again.PositionOf(file(odd, 123456789012LL, 1700000000123456789LL)), 600);
    // Saved records come back in their saved order; the appended tracks.mkv line is last, so it is
    // the oldest.
    EXPECT_EQ(again.Records()[0].File.Path, "/v/plain.avi"); // most recent first
    const TResumeRecord* tracks = again.Find("/v/tracks.mkv");
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->Fields, (std::map<std::string, std::string>{{"aid", "2"}, {"sid", "3"}}));
    // Leaving the same file again keeps what else was chosen for it.
    again.Leave(tracks->File, 80, 100);
    ASSERT_TRUE(again.Save());
    EXPECT_NE(ReadText(dir + "/p.txt").find("pos=80\taid=2\tsid=3"), std::string::npos);
}

TEST(ResumeStore, IdentityFollowsTheFileOnDisk)
{
    const std::string dir = freshFolder("disk");
    WriteText(dir + "/a.avi", "12345");
    auto id = FileIdentityOf(dir + "/a.avi");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->Size, 5);
    // Sets both access and modification time to 1000 seconds, so ModifiedNs must differ from the
    // time the file was written.
    struct utimbuf times {1000, 1000};
    ASSERT_EQ(::utime((dir + "/a.avi").c_str(), &times), 0);
    auto touched = FileIdentityOf(dir + "/a.avi");
    ASSERT_TRUE(touched.has_value());
    EXPECT_NE(touched->ModifiedNs, id->ModifiedNs);
    // A directory yields no identity, and neither does a path that does not exist.
    EXPECT_FALSE(FileIdentityOf(dir).has_value());
    EXPECT_FALSE(FileIdentityOf(dir + "/missing.avi").has_value());
}

// The engine side: a source opened, its playback start and its leaving, as
// the output parser and the close path call them.
class ResumeSession : public testing::Test {
protected:
    RecordingUi ui;
    std::string dir, media, storeFile;

    // Clears engine state, captures captions in ui, creates a 4096-byte media file, points the
    // shared store at a file in this folder, and turns resume on for a local file.
    void SetUp() override
    {
        ResetAllRecords();
        SetEngineUi(&ui);
        dir = freshFolder("session");
        media = dir + "/film.avi";
        WriteText(media, std::string(4096, 'x'));
        storeFile = dir + "/Positions.txt";
        SetResumeStoreFile(storeFile);
        PlayerInfo.GENERALSTARTPOSITION = true;
        SourceKind = skFile;
    }
    void TearDown() override
    {
        // Unhooks the store file and the UI so later tests do not write into this folder or report
        // to a destroyed recorder.
        SetResumeStoreFile({});
        SetEngineUi(nullptr);
    }
    void keep(int position)
    {
        // Keeps the position against the media file's real size and mtime, then saves it so the
        // engine and keptOnDisk both see it.
        ASSERT_TRUE(ResumeStore().Leave(*FileIdentityOf(media), position, 1000));
        ASSERT_TRUE(ResumeStore().Save());
    }
    // A separate store reads the file itself, so this checks what was saved, not what is held in
    // memory.
    int keptOnDisk()
    {
        TResumeStore onDisk(storeFile);
        onDisk.Load();
        return onDisk.PositionOf(*FileIdentityOf(media));
    }
    // The player opens the file and reports the start of playback.
    void start(bool seekable)
    {
        ResumeBeginSource(media, true);
        ResetMediaInfo();
        HandlePlayerLine("ID_LENGTH=1000.00");
        HandlePlayerLine(seekable ? "ID_SEEKABLE=1" : "ID_SEEKABLE=0");
        // Called only after the length and seekable lines have been parsed, since the resume
        // decision depends on both.
        ResumeAtPlaybackStart();
        // The picture has come: an end from now on is the file's end.
        PlayerState = psPlaying;
    }
    // The parser takes the playback position from the "A:" field of this status line.
    void playTo(int seconds)
    {
        HandlePlayerLine("A: " + std::to_string(seconds) + ".0 V: " + std::to_string(seconds) +
                         ".0 A-V:  0.000 ct:  0.000   1/  1 ??% ??% ??,?% 0 0");
    }
};

TEST_F(ResumeSession, AKeptFileStartsWhereItWasLeftWithAMessage)
{
    keep(605);
    start(true);
    // 605 seconds is shown as 00:10:05 in the caption.
    EXPECT_EQ(ui.captions, (std::vector<std::string>{"[ 이어보기 : 00:10:05 ]"}));
    EXPECT_EQ(PosInfo.Position, 605);
}

TEST_F(ResumeSession, NothingResumesWhenOffNotSeekableOrNotKept)
{
    struct Case {
        const char* what;
        bool setting, seekable, kept;
    };
    const Case cases[] = {
        {"setting off", false, true, true},
        {"not seekable", true, false, true},
        {"nothing kept", true, true, false},
    };
    for (const Case& c : cases) {
        ui.captions.clear();
        // Each case selects the store file again and removes it from disk, so no position from the
        // previous case survives.
        SetResumeStoreFile(storeFile);
        ::unlink(storeFile.c_str());
        if (c.kept)
            keep(500);
        PlayerInfo.GENERALSTARTPOSITION = c.setting;
        start(c.seekable);
        EXPECT_TRUE(ui.captions.empty()) << c.what;
        EXPECT_EQ(PosInfo.Position, 0) << c.what;
    }
}

TEST_F(ResumeSession, LeavingRecordsThePositionAndTheEndClearsIt)
{
    start(true);
    playTo(600);
    ClosePlayer();
    // 600 of 1000 is inside the band, so closing saves it.
    EXPECT_EQ(keptOnDisk(), 600);

    // Stopped near the start: nothing worth keeping.
    start(true);
    // The reopening resumes from the 600 just saved; leaving at 20 is below 50, so StopPlayback
    // removes the record.
    EXPECT_EQ(PosInfo.Position, 600);
    playTo(20);
    StopPlayback();
    EXPECT_EQ(keptOnDisk(), 0);

    keep(400);
    start(true);
    playTo(999);
    // The end of the file clears the kept 400 even though it is inside the band.
    HandlePlayerLine("ID_EXIT=EOF");
    EXPECT_EQ(keptOnDisk(), 0);
    // The close that follows the end does not bring it back.
    ClosePlayer();
    EXPECT_EQ(keptOnDisk(), 0);
}

TEST_F(ResumeSession, AFileClosedBeforeItStartedKeepsItsPosition)
{
    keep(700);
    ResumeBeginSource(media, true);
    // Closing before playback started must not overwrite the 700 that is already kept.
    ClosePlayer();
    EXPECT_EQ(keptOnDisk(), 700);
    // Stop after Stop (position reset) writes nothing either.
    start(true);
    StopPlayback();
    StopPlayback();
    EXPECT_EQ(keptOnDisk(), 700);
}

TEST_F(ResumeSession, ChosenTracksComeBackWithThePosition)
{
    struct Case {
        int audio;
        TSubtitleChoice subtitle;
        const char* sid;
    };
    // The subtitle choice {true, 0} is saved as sid "file0", an empty choice as "none", and
    // {false, 3} as "3"; the audio choice is saved as its number.
    const Case cases[] = {
        {1, {true, 0}, "file0"},
        {0, {}, "none"},
        {12, {false, 3}, "3"},
    };
    for (const Case& c : cases) {
        start(true);
        SwitchAudio(c.audio);   // no player: only the choice is taken
        SwitchSubtitle(c.subtitle);
        playTo(600);
        ClosePlayer();
        TResumeStore onDisk(storeFile);
        onDisk.Load();
        const TResumeRecord* kept = onDisk.Find(media);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->Fields.at("aid"), std::to_string(c.audio));
        EXPECT_EQ(kept->Fields.at("sid"), c.sid);

        // Clears the chosen tracks in memory, so the values checked after the next start can only
        // come from the saved record.
        ResetAllRecords();
        PlayerInfo.GENERALSTARTPOSITION = true;
        start(true);
        EXPECT_EQ(TracksInfo.ChosenAudio, c.audio) << c.sid;
        EXPECT_EQ(TracksInfo.ChosenSubtitle, c.subtitle) << c.sid;
    }

    // Left near the start: no record, so the next opening chooses nothing.
    playTo(10);
    StopPlayback();
    start(true);
    // Nothing was kept for the file, so both track choices stay empty.
    EXPECT_FALSE(TracksInfo.ChosenAudio.has_value());
    EXPECT_FALSE(TracksInfo.ChosenSubtitle.has_value());
}

} // namespace
