// The apply sequence without the dialog: which settings each step stores,
// when the style file is written and the player restarted, the stacking.
#include "ConfigFixture.h"
#include "CommandChannel.h"

#include "Associations.h"
#include "ConfigApply.h"
#include "IniFile.h"

#include <cstring>

namespace {

// Changes one setting of a record through the settings table.
void Mutate(const SettingKey& key, TConfigIni& record)
{
    // Field returns an untyped pointer into the record, so each cast must match key.Type. Every
    // branch changes the value, so a stored copy can always be told from the original.
    void* field = key.Field(record);
    switch (key.Type) {
    case SettingType::Int: *static_cast<int*>(field) += 3; break;
    case SettingType::Bool: *static_cast<bool*>(field) = !*static_cast<bool*>(field); break;
    case SettingType::Str: *static_cast<std::string*>(field) += "X"; break;
    case SettingType::Colour: *static_cast<TColor*>(field) ^= 0x102030; break;
    }
}

bool SameField(const SettingKey& key, TConfigIni& a, TConfigIni& b)
{
    switch (key.Type) {
    case SettingType::Int:
    // Colour fields are read through an int pointer, like Int fields.
    case SettingType::Colour: return *static_cast<int*>(key.Field(a)) == *static_cast<int*>(key.Field(b));
    case SettingType::Bool: return *static_cast<bool*>(key.Field(a)) == *static_cast<bool*>(key.Field(b));
    case SettingType::Str:
        return *static_cast<std::string*>(key.Field(a)) == *static_cast<std::string*>(key.Field(b));
    }
    return false;
}

bool InSection(const SettingKey& key, const char* section)
{
    return std::strcmp(key.Section, section) == 0;
}

// The settings the five pages show.
bool ShownByAPage(const SettingKey& key)
{
    // All keys of the general, play, subtitle and audio sections count, but only these six keys of
    // the video section.
    static const char* const video[] = {"BRIGHTNESS", "CONTRAST", "SATURATION", "HUE", "ASPECT", "ASPECTINDEX"};
    if (InSection(key, "CONFIGGENERAL") || InSection(key, "CONFIGPLAY") || InSection(key, "CONFIGSUB") ||
        InSection(key, "CONFIGAUDIO"))
        return true;
    for (const char* name : video)
        if (InSection(key, "CONFIGVIDEO") && std::strcmp(key.Key, name) == 0)
            return true;
    return false;
}

// Records when the redraw ran and what PLAYLOOP and PLAYFULLSCREEN held at that moment, showing
// how far the apply sequence had got.
struct RecordingSwitches : ConfigApplyUi {
    int redraws = 0;
    bool loopAtRedraw = false;
    bool sizeAtRedraw = false;
    void RedrawSwitchImages() override
    {
        ++redraws;
        loopAtRedraw = PlayerInfo.PLAYLOOP;
        sizeAtRedraw = PlayerInfo.PLAYFULLSCREEN;
    }
};

class ConfigApply : public ConfigFixture {};

} // namespace

TEST_F(ConfigApply, OnlyTheNineteenSubtitleSettingsCountAsAChange)
{
    for (const SettingKey& key : SettingKeys()) {
        if (!InSection(key, "CONFIGSUB"))
            continue;
        // Each key starts from freshly reset records, so earlier mutations do not carry over.
        ResetAllRecords();
        TConfigIni page;
        // Copies only the TPlayerSettings part of PlayerInfo, so the page differs from the stored
        // settings in the one mutated key.
        static_cast<TPlayerSettings&>(page) = PlayerInfo;
        Mutate(key, page);
        const bool subtitle = std::strncmp(key.Key, "SUBFONT", 7) == 0;
        // Only keys starting with SUBFONT are reported as a change; every key of the section is
        // stored either way.
        EXPECT_EQ(ApplySubtitleSettings(page), subtitle) << key.Key;
        TConfigIni stored;
        static_cast<TPlayerSettings&>(stored) = PlayerInfo;
        EXPECT_TRUE(SameField(key, stored, page)) << key.Key << " not stored";
    }
}

TEST_F(ConfigApply, FontNameComparesWithLetterCase)
{
    PlayerInfo.SUBFONTNAME = "NanumGothic";
    TPlayerSettings page = PlayerInfo;
    // The same name is no change, while a name differing only in case counts as one and is stored
    // as given.
    EXPECT_FALSE(ApplySubtitleSettings(page));
    page.SUBFONTNAME = "nanumgothic";
    EXPECT_TRUE(ApplySubtitleSettings(page));
    EXPECT_EQ(PlayerInfo.SUBFONTNAME, "nanumgothic");
}

TEST_F(ConfigApply, StoresEveryPageSettingAndWritesTheSettingsFile)
{
    TConfigIni page;
    // A default-constructed page with every shown setting mutated differs from the stored values
    // in each of them.
    for (const SettingKey& key : SettingKeys())
        if (ShownByAPage(key))
            Mutate(key, page);
    TConfigValues values;
    values.Settings = page;
    RecordingSwitches switches;
    ApplyConfig(values, switches);

    TConfigIni reread;
    // A separate record loaded from disk shows what ApplyConfig actually wrote to the settings
    // file.
    reread.Load();
    TConfigIni now;
    static_cast<TPlayerSettings&>(now) = PlayerInfo;
    for (const SettingKey& key : SettingKeys()) {
        if (!ShownByAPage(key))
            continue;
        EXPECT_TRUE(SameField(key, now, page)) << key.Key << " not in PlayerInfo";
        EXPECT_TRUE(SameField(key, reread, page)) << key.Key << " not in the settings file";
    }
    // The switch images follow the new repeat value, before the size half is stored.
    EXPECT_EQ(switches.redraws, 1);
    EXPECT_EQ(switches.loopAtRedraw, page.PLAYLOOP);
    EXPECT_NE(switches.sizeAtRedraw, page.PLAYFULLSCREEN);
}

TEST_F(ConfigApply, WindowStackingFollowsTheTwoBoxesAndTheEngineState)
{
    struct Case {
        bool always, playing;
        TPlayerState state;
        const char* expected;
    };
    // Topmost when always-on-top is checked, or when playing-on-top is checked and the engine is
    // playing or paused; stopped and opening do not count.
    const Case cases[] = {
        {true, false, psClosed, "topmost"},     {true, true, psStopped, "topmost"},
        {false, true, psPlaying, "topmost"},    {false, true, psPaused, "topmost"},
        {false, true, psStopped, "not topmost"}, {false, true, psOpening, "not topmost"},
        {false, false, psPlaying, "not topmost"},
    };
    for (const Case& c : cases) {
        ui.events.clear();
        PlayerState = c.state;
        TConfigValues values;
        values.Settings = PlayerInfo;
        values.Settings.GENERALALWAYSTOP = c.always;
        values.Settings.GENERALPLAYINGTOP = c.playing;
        RecordingSwitches switches;
        ApplyConfig(values, switches);
        EXPECT_EQ(ui.events, std::vector<std::string>{c.expected}) << c.always << c.playing << int(c.state);
    }
    // Puts the state back to closed for the tests that follow.
    PlayerState = psClosed;
}

TEST_F(ConfigApply, WhileNothingPlaysSendsNothingButRewritesTheStyleFile)
{
    ASSERT_FALSE(Exists(SubtitleStylePath()));
    TConfigValues values;
    values.Settings = PlayerInfo;
    values.Settings.SUBFONTCOLOR = 0x0000FF;
    values.Settings.BRIGHTNESS = 10;
    RecordingSwitches switches;
    ApplyConfig(values, switches);
    // With no player running, no process is started and nothing is sent, yet the style file and
    // the settings file are both rewritten.
    EXPECT_TRUE(Runs().empty());
    ASSERT_TRUE(Exists(SubtitleStylePath()));
    EXPECT_NE(ReadText(SubtitleStylePath()).find(AssColour(0x0000FF, PlayerInfo.SUBFONTALPHA)), std::string::npos);
    EXPECT_NE(ReadText(ConfigIni->FileName()).find("BRIGHTNESS=10"), std::string::npos);
}

TEST_F(ConfigApply, ChangedSubtitleColourRestartsThePlayerOnTheSameFileAtThePosition)
{
    Play();
    const std::string file = FileInfo.FileName;
    PosInfo.Position = 42;
    const size_t before = Runs().size();
    TConfigValues values;
    values.Settings = PlayerInfo;
    values.Settings.SUBFONTCOLOR = 0x00FF00;
    RecordingSwitches switches;
    ApplyConfig(values, switches);

    ASSERT_TRUE(WaitFor([&] { return Runs().size() == before + 1; }));
    const auto runs = Runs();
    // The old run, at before - 1, received subtitle visibility after its start commands and ended
    // with quit.
    EXPECT_EQ(runs[before - 1].commands[startCommands], "set_property sub_visibility 1");
    EXPECT_EQ(runs[before - 1].commands.back(), "quit");
    // The new run is started on the same file, then sought to the saved position of 42.
    EXPECT_EQ(runs[before].args.back(), file);
    EXPECT_TRUE(WaitForCommand("set_property time_pos 42"));
    // The new process was started after the style file holds the new colour.
    EXPECT_NE(ReadText(SubtitleStylePath()).find(AssColour(0x00FF00, PlayerInfo.SUBFONTALPHA)), std::string::npos);
}

// A restart for a new subtitle style: a paused file is paused again once the
// new player has started; a source without a length is not sought at all.
struct RestartCase {
    const char* name;
    bool paused;
    int length;
    bool seeks;
};

class ConfigRestart : public ConfigFixture, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(ConfigRestart, KeepsThePauseAndSeeksOnlyWhatHasALength)
{
    // Each case toggles the pause while playing; the length decides whether the restart seeks.
    const RestartCase& c = GetParam();
    Play();
    ui.onPause = [] { TogglePause(); };
    if (c.paused)
        TogglePause();
    FileInfo.Length = c.length;
    PosInfo.Position = 42;
    const size_t before = Runs().size();
    TConfigValues values;
    values.Settings = PlayerInfo;
    values.Settings.SUBFONTCOLOR = PlayerInfo.SUBFONTCOLOR ^ 0x0000FF;
    RecordingSwitches switches;
    ApplyConfig(values, switches);

    ASSERT_TRUE(WaitFor([&] { return Runs().size() == before + 1; }));
    // After the new player reaches playing or paused, Pump(300) lets any late commands arrive
    // before they are counted.
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying || PlayerState == psPaused; }));
    Pump(300);
    EXPECT_EQ(PlayerState, c.paused ? psPaused : psPlaying);
    const auto sent = Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "pause"), c.paused ? 1 : 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "set_property time_pos 42"), c.seeks ? 1 : 0);
    // A negative time_pos is never sent.
    for (const std::string& command : sent)
        EXPECT_EQ(command.find("time_pos -"), std::string::npos) << command;
    // Clears the pause hook so it cannot fire in later tests.
    ui.onPause = nullptr;
}

// The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(, ConfigRestart,
                         ::testing::Values(RestartCase{"PausedFile", true, 100, true},
                                           RestartCase{"PlayingFile", false, 100, true},
                                           RestartCase{"Stream", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigApply, OnlyAMessageSettingChangedKeepsThePlayer)
{
    Play();
    const size_t before = Runs().size();
    TConfigValues values;
    values.Settings = PlayerInfo;
    // Changing only the message colour and subtitle visibility sends a command to the running
    // player, with no restart and no style file.
    values.Settings.SUBMSGCOLOR = 0x00FF00;
    values.Settings.GENERALSUBSHOW = false;
    RecordingSwitches switches;
    ApplyConfig(values, switches);
    EXPECT_TRUE(WaitForCommand("set_property sub_visibility 0"));
    Pump(200);
    EXPECT_EQ(Runs().size(), before);
    EXPECT_FALSE(Exists(SubtitleStylePath()));
    EXPECT_EQ(PlayerInfo.SUBMSGCOLOR, 0x00FF00);
}

TEST_F(ConfigApply, PausedPlayerStaysPausedAfterTheSubtitleVisibility)
{
    Play();
    PlayerState = psPaused;
    TConfigValues values;
    values.Settings = PlayerInfo;
    RecordingSwitches switches;
    ApplyConfig(values, switches);
    ASSERT_TRUE(WaitForCommand("pause"));
    // Subtitle visibility goes first and pause second, leaving the paused player paused.
    EXPECT_EQ(CommandsSincePlay(), (std::vector<std::string>{"set_property sub_visibility 1", "pause"}));
}

TEST_F(ConfigApply, SettingsFileThatCannotBeWrittenStopsAtTheLastStep)
{
    // A folder in place of the settings file makes every write fail.
    const std::string file = ConfigIni->FileName();
    // The path is quoted for the shell, and the folder put in its place makes the final save fail.
    ASSERT_EQ(0, std::system(("rm -f '" + file + "' && mkdir '" + file + "'").c_str()));
    TConfigValues values;
    values.Settings = PlayerInfo;
    values.Settings.SUBFONTCOLOR = 0x0000FF;
    values.Associations = {{".avi", true}};
    RecordingSwitches switches;
    // The save is the last step, so the colour, the style file and the association are already in
    // place when it throws.
    EXPECT_THROW(ApplyConfig(values, switches), IniWriteError);
    // Everything before the save happened.
    EXPECT_EQ(PlayerInfo.SUBFONTCOLOR, 0x0000FF);
    EXPECT_TRUE(Exists(SubtitleStylePath()));
    EXPECT_TRUE(IsAssociated(".avi", ProgramName));
}

TEST_F(ConfigApply, PictureValuesGoOutAtOnceAndKeepAPause)
{
    Play();
    PlayerState = psPaused;
    // The value is stored and sent at once; because the player is paused, a pause follows it.
    SetPictureValue(TPictureValue::Contrast, -7);
    EXPECT_EQ(PlayerInfo.CONTRAST, -7);
    PlayerInfo.DEFAULTBRIGHTNESS = 1;
    PlayerInfo.DEFAULTCONTRAST = 2;
    PlayerInfo.DEFAULTSATURATION = 3;
    PlayerInfo.DEFAULTHUE = 4;
    // Copies the four DEFAULT values into the current ones and sends the four set_property lines,
    // again followed by a pause.
    ResetPictureValues();
    EXPECT_EQ(PlayerInfo.BRIGHTNESS, 1);
    EXPECT_EQ(PlayerInfo.HUE, 4);
    // Waits until all seven commands have been sent before comparing the whole sequence.
    ASSERT_TRUE(WaitFor([&] { return CommandsSincePlay().size() >= 7; }));
    EXPECT_EQ(CommandsSincePlay(), (std::vector<std::string>{
                              "set_property contrast -7", "pause", "set_property brightness 1",
                              "set_property contrast 2", "set_property saturation 3", "set_property hue 4",
                              "pause"}));
}
