/*
 * Checks how the association code edits freedesktop mimeapps.list files and the per-user store of
 * earlier defaults. Each case points the registry and the user and system config and data folders
 * at a fresh TempFolder, so SetAssociation and IsAssociated read and write only there. Helpers
 * then read the lists back through MimeAppsList and the saved defaults through Registry. Take-over
 * puts our desktop id in front of the old default and in Added Associations, and saves the old
 * default by extension. Give-back removes our id and restores that default. The last test checks
 * the static tables of extensions and MIME types.
 */
#include "Associations.h"
#include "RegistryStore.h"
#include "TempFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

const TempHome Home;   // HOME, XDG folders and registry of this test program

const std::string Program = "TovanPlayer";
// Desktop id that SetAssociation writes for Program; the last test checks the same pattern through
// DesktopFileId.
const std::string Ours = "kr.co.tovanplayer.TovanPlayer.desktop";
// CurrentUser key where take-over keeps the previous default, one string value per extension.
const std::string SavedKey = "Software/TovanPlayer/FileExts";

// Each case gets fresh user and system folders.
class Associations : public testing::Test {
protected:
    // Sends every folder the association code reads to its own subfolder of dir_. etc-xdg is both
    // XDG_CONFIG_DIRS and the System scope's folder, so a file written at System scope is also the
    // one the User scope inherits.
    void SetUp() override
    {
        ::setenv("TOVAN_REGISTRY_DIR", dir_.file("registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", dir_.file("etc-xdg").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", dir_.file("usr-share").c_str(), 1);
        ::setenv("TOVAN_SYSTEM_CONFIG_DIR", dir_.file("etc-xdg").c_str(), 1);
    }

    // The user's list inside XDG_CONFIG_HOME, where User scope writes.
    std::string userFile() const { return dir_.file("config/mimeapps.list"); }
    // The list System scope writes; since it is in XDG_CONFIG_DIRS, users see it below their own
    // file.
    std::string systemFile() const { return dir_.file("etc-xdg/mimeapps.list"); }

    // Writes a plain default, the way another program or the user would set one before or after
    // our take-over.
    static void setDefault(const std::string& file, const std::string& mimeType, const std::vector<std::string>& ids)
    {
        MimeAppsList list(file);
        list.setEntries(DefaultApplicationsGroup, mimeType, ids);
        ASSERT_TRUE(list.save());
    }
    // Reads one group's ids for a type straight from a file, bypassing the association code.
    static std::vector<std::string> listed(const std::string& file, const char* group, const std::string& mimeType)
    {
        return MimeAppsList(file).entries(group, mimeType);
    }
    // Empty optional when take-over found no earlier default to keep.
    std::optional<std::string> saved(const std::string& ext) const
    {
        return Registry(RegRoot::CurrentUser).readString(SavedKey, ext);
    }

    // A fresh folder for each case, because gtest builds a new fixture for every test.
    TempFolder dir_;
};

// Trace for video/x-msvideo: default vlc, take-over gives Default [Ours, vlc], Added [Ours] and
// saved vlc, and give-back leaves Default [vlc] and Added empty.
TEST_F(Associations, TakeOverSavesThePreviousDefaultOnceAndGiveBackRestoresIt)
{
    setDefault(userFile(), "video/x-msvideo", {"vlc.desktop"});
    // vlc is first, so we do not count as associated yet.
    EXPECT_FALSE(IsAssociated(".avi", Program));

    SetAssociation(".avi", true, Program);
    EXPECT_TRUE(IsAssociated(".avi", Program));
    // Ours goes in front of vlc rather than replacing it, so give-back only has to remove our id.
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/x-msvideo"),
              (std::vector<std::string>{Ours, "vlc.desktop"}));
    EXPECT_EQ(listed(userFile(), AddedAssociationsGroup, "video/x-msvideo"), std::vector<std::string>{Ours});
    EXPECT_EQ(saved(".avi"), "vlc.desktop");
    // .divx was never set, yet it shares the type video/x-msvideo, so it sees the same saved
    // default.
    EXPECT_EQ(saved(".divx"), "vlc.desktop") << "the extensions of one type share the saved default";

    // A repeated take-over changes nothing: the list keeps one copy of Ours and the saved value is
    // not overwritten with our own id.
    SetAssociation(".avi", true, Program);
    EXPECT_EQ(saved(".avi"), "vlc.desktop") << "a second take-over must not save our own id";
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/x-msvideo"),
              (std::vector<std::string>{Ours, "vlc.desktop"}));

    SetAssociation(".avi", false, Program);
    EXPECT_FALSE(IsAssociated(".avi", Program));
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/x-msvideo"), std::vector<std::string>{"vlc.desktop"});
    EXPECT_TRUE(listed(userFile(), AddedAssociationsGroup, "video/x-msvideo").empty());

    // The saved default survives the cycle, so it can be repeated.
    SetAssociation(".avi", true, Program);
    // A second full cycle still ends with vlc alone, proving give-back leaves the saved value
    // usable.
    SetAssociation(".avi", false, Program);
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/x-msvideo"), std::vector<std::string>{"vlc.desktop"});
}

TEST_F(Associations, WithoutAPreviousDefaultTakeOverSavesNothingAndReleaseRemovesOurEntry)
{
    // No earlier default exists for video/x-matroska, so take-over has nothing to save.
    SetAssociation(".mkv", true, Program);
    EXPECT_TRUE(IsAssociated(".mkv", Program));
    EXPECT_EQ(saved(".mkv"), std::nullopt);
    SetAssociation(".mkv", false, Program);
    EXPECT_FALSE(IsAssociated(".mkv", Program));
    // With nothing to restore, give-back leaves both groups empty for the type rather than writing
    // an empty default.
    EXPECT_TRUE(listed(userFile(), DefaultApplicationsGroup, "video/x-matroska").empty());
    EXPECT_TRUE(listed(userFile(), AddedAssociationsGroup, "video/x-matroska").empty());
}

TEST_F(Associations, ReleaseOfAnExtensionSharingItsTypeGivesTheTypeBackInAnyOrder)
{
    // ".mpeg", ".mpg", ".mpe" and ".dat" are all video/mpeg.
    setDefault(userFile(), "video/mpeg", {"vlc.desktop"});
    // All four extensions take over the same type, so Ours is listed once for video/mpeg.
    for (const char* ext : {".mpeg", ".mpg", ".mpe", ".dat"})
        SetAssociation(ext, true, Program);
    // Released in another order than taken; the first release already gives the type back to vlc,
    // and each later one must leave that as is.
    for (const char* ext : {".mpg", ".mpeg", ".dat", ".mpe"}) {
        SetAssociation(ext, false, Program);
        EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/mpeg"), std::vector<std::string>{"vlc.desktop"})
            << ext;
    }
}

TEST_F(Associations, GiveBackNeverTouchesAnotherProgramsDefault)
{
    setDefault(userFile(), "video/mp4", {"vlc.desktop"});
    // Ours was never set, so give-back must leave the file byte for byte.
    const std::string before = ReadTextFile(userFile());
    SetAssociation(".mp4", false, Program);
    EXPECT_EQ(ReadTextFile(userFile()), before);

    // Taken over, then the user chose a third program: ours is not given away.
    SetAssociation(".wmv", true, Program);
    // The user now prefers mpv; our id is no longer the default, so releasing .wmv must not hand
    // the type back to vlc.
    setDefault(userFile(), "video/x-ms-wmv", {"mpv.desktop"});
    const std::string chosen = ReadTextFile(userFile());
    SetAssociation(".wmv", false, Program);
    EXPECT_EQ(ReadTextFile(userFile()), chosen);
}

TEST_F(Associations, EveryLineThatIsNotOursIsKept)
{
    // A comment, another type, a blank line and a Removed Associations group; after the round trip
    // the file must match this text exactly.
    const std::string foreign = "# a comment\n[Default Applications]\nimage/png=eog.desktop;\n"
                                "video/mp4=vlc.desktop;\n\n[Removed Associations]\nvideo/mp4=totem.desktop;\n";
    // WriteTextFile needs the config folder to exist first.
    std::filesystem::create_directories(dir_.file("config"));
    WriteTextFile(userFile(), foreign);
    SetAssociation(".mp4", true, Program);
    const std::string taken = ReadTextFile(userFile());
    for (const char* line : {"# a comment\n", "image/png=eog.desktop;\n", "[Removed Associations]\nvideo/mp4=totem.desktop;\n"})
        EXPECT_NE(taken.find(line), std::string::npos) << line << " in\n" << taken;
    SetAssociation(".mp4", false, Program);
    // Give-back removes only what take-over added, so the foreign text comes back unchanged.
    EXPECT_EQ(ReadTextFile(userFile()), foreign);
}

TEST_F(Associations, TheDefaultOfALessImportantFileCountsAndIsSaved)
{
    // A default set only in a data-dir list, below the user's file in precedence, still counts as
    // the previous default.
    setDefault(dir_.file("usr-share/applications/mimeapps.list"), "video/quicktime", {"vendor.desktop"});
    SetAssociation(".mov", true, Program);
    EXPECT_EQ(saved(".mov"), "vendor.desktop");
    SetAssociation(".mov", false, Program);
    // The restored default is written into the user's file, not into the data-dir list it came
    // from.
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/quicktime"),
              std::vector<std::string>{"vendor.desktop"});
    EXPECT_FALSE(IsAssociated(".mov", Program));
}

TEST_F(Associations, SystemScopeWritesTheSystemFileWhichUsersSeeAndCanRelease)
{
    setDefault(systemFile(), "video/x-flv", {"vlc.desktop"});
    // System scope edits only the system file; no user file is created.
    SetAssociation(".flv", true, Program, MimeAppsScope::System);
    EXPECT_FALSE(std::filesystem::exists(userFile()));
    EXPECT_TRUE(IsAssociated(".flv", Program, MimeAppsScope::System));
    EXPECT_TRUE(IsAssociated(".flv", Program, MimeAppsScope::User)) << "the system's default reaches the user";

    // A user who unticks it gets the next default of the system's list, in
    // the user's own file; the system file is left alone.
    const std::string system = ReadTextFile(systemFile());
    // Releasing at User scope writes into the user's file the next id from the system list, here
    // vlc, so ours stops winning for this user.
    SetAssociation(".flv", false, Program, MimeAppsScope::User);
    EXPECT_FALSE(IsAssociated(".flv", Program, MimeAppsScope::User));
    EXPECT_EQ(listed(userFile(), DefaultApplicationsGroup, "video/x-flv"), std::vector<std::string>{"vlc.desktop"});
    EXPECT_EQ(ReadTextFile(systemFile()), system);

    // System-scope release restores vlc in the system file itself.
    SetAssociation(".flv", false, Program, MimeAppsScope::System);
    EXPECT_EQ(listed(systemFile(), DefaultApplicationsGroup, "video/x-flv"), std::vector<std::string>{"vlc.desktop"});
}

TEST_F(Associations, UnknownExtensionOrProgramAndUnwritableFoldersChangeNothing)
{
    // .xyz has no MIME type and the second call names no program, so neither may create the user's
    // list.
    SetAssociation(".xyz", true, Program);
    SetAssociation(".avi", true, "");
    EXPECT_FALSE(std::filesystem::exists(userFile()));
    EXPECT_FALSE(IsAssociated(".xyz", Program));

    // The configuration folder cannot be created below a plain file.
    WriteTextFile(dir_.file("blocker"), "x");
    ::setenv("XDG_CONFIG_HOME", dir_.file("blocker/config").c_str(), 1);
    // The config folder cannot be created below a plain file, so take-over fails quietly and
    // leaves nothing associated.
    SetAssociation(".avi", true, Program);
    EXPECT_FALSE(IsAssociated(".avi", Program));
}

TEST(AssociationList, TwentyDistinctExtensionsEachWithADescriptionAndAType)
{
    const auto& list = FileExtensions();
    ASSERT_EQ(list.size(), 20u);
    std::set<std::string> seen;
    for (const auto& e : list) {
        EXPECT_EQ(e.Extension.front(), '.');
        EXPECT_FALSE(e.Description.empty());
        // Every listed extension must map to a type with a slash.
        EXPECT_NE(MimeTypeOf(e.Extension).find('/'), std::string::npos) << e.Extension;
        seen.insert(e.Extension);
    }
    EXPECT_EQ(seen.size(), 20u);

    std::set<std::string> extensions;
    for (const TMediaType& t : MediaTypes()) {
        // insert returns false for a repeat, which marks an extension listed twice.
        EXPECT_TRUE(extensions.insert(t.Extension).second) << t.Extension << " twice";
        EXPECT_FALSE(t.MimeTypes.empty()) << t.Extension;
    }
    const std::vector<std::string> all = AllMimeTypes();
    // A set of all types has the same size as the list only when no type repeats.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    // The desktop id is built from whatever program name is given.
    EXPECT_EQ(DesktopFileId("LumoPlayer"), "kr.co.tovanplayer.LumoPlayer.desktop");
}

} // namespace
