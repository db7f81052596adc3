/*
 * Tests MimeAppsList, which edits the groups of a mimeapps.list file, and the cascade helpers,
 * which list the files that apply and pick a default application from them. Each edit is checked
 * byte for byte against the whole file, so every line left unedited is shown to survive, and is
 * then read back through a fresh MimeAppsList. The cascade tests point XDG_CONFIG_DIRS,
 * XDG_DATA_DIRS and XDG_CURRENT_DESKTOP at TempHome folders; the expected paths put the user's
 * config and data folders at h/config and h/data.
 */
#include "MimeApps.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// An empty id list: setEntries with it removes the type's line, and entries returns it for a type
// that has no line.
const std::vector<std::string> NoIds;

TEST(MimeAppsList, EditsOneLineAndKeepsEverythingElse)
{
    TempHome home;
    const std::string path = home.path() + "/mimeapps.list";
    // The sample mixes lists with and without a trailing semicolon, an upper-case type with spaces
    // around '=', blank lines between groups and an unrelated group. All of it must come back
    // unchanged unless a case edits it.
    const std::string foreign = "# kept comment\n"
                                "[Default Applications]\n"
                                "video/mp4=vlc.desktop;mpv.desktop;\n"
                                "Video/X-Matroska = vlc.desktop\n"
                                "\n"
                                "[Removed Associations]\n"
                                "video/mp4=totem.desktop;\n"
                                "\n"
                                "[Other Group]\n"
                                "key=value\n";
    // why labels the failing row, and ids is both the input and what entries must read back. A new
    // group goes at the end after one blank line. A group left empty loses its header and the
    // blank line after it.
    const struct {
        const char* why;
        const char* group;
        const char* type;
        std::vector<std::string> ids;
        std::string expected;
    } cases[] = {
        {"replace an entry in place", DefaultApplicationsGroup, "video/mp4", {"ours.desktop", "vlc.desktop"},
         "# kept comment\n[Default Applications]\nvideo/mp4=ours.desktop;vlc.desktop;\n"
         "Video/X-Matroska = vlc.desktop\n\n[Removed Associations]\nvideo/mp4=totem.desktop;\n\n"
         "[Other Group]\nkey=value\n"},
        {"type compared without letter case", DefaultApplicationsGroup, "video/x-matroska", {"ours.desktop"},
         "# kept comment\n[Default Applications]\nvideo/mp4=vlc.desktop;mpv.desktop;\n"
         "video/x-matroska=ours.desktop;\n\n[Removed Associations]\nvideo/mp4=totem.desktop;\n\n"
         "[Other Group]\nkey=value\n"},
        {"new entry at the end of its group", DefaultApplicationsGroup, "video/ogg", {"ours.desktop"},
         "# kept comment\n[Default Applications]\nvideo/mp4=vlc.desktop;mpv.desktop;\n"
         "Video/X-Matroska = vlc.desktop\nvideo/ogg=ours.desktop;\n\n[Removed Associations]\n"
         "video/mp4=totem.desktop;\n\n[Other Group]\nkey=value\n"},
        {"missing group appended", AddedAssociationsGroup, "video/mp4", {"ours.desktop"},
         foreign + "\n[Added Associations]\nvideo/mp4=ours.desktop;\n"},
        {"empty list removes the line", DefaultApplicationsGroup, "video/mp4", NoIds,
         "# kept comment\n[Default Applications]\nVideo/X-Matroska = vlc.desktop\n\n[Removed Associations]\n"
         "video/mp4=totem.desktop;\n\n[Other Group]\nkey=value\n"},
        {"removing what is not there changes nothing", AddedAssociationsGroup, "video/mp4", NoIds, foreign},
        {"a group left empty goes", "Removed Associations", "video/mp4", NoIds,
         "# kept comment\n[Default Applications]\nvideo/mp4=vlc.desktop;mpv.desktop;\n"
         "Video/X-Matroska = vlc.desktop\n\n[Other Group]\nkey=value\n"},
    };
    // Each row starts from a fresh copy of foreign, so no case sees another's edits.
    for (const auto& c : cases) {
        writeAll(path, foreign);
        MimeAppsList list(path);
        // An edited line is rewritten in one form: the type as passed, no spaces around '=', and a
        // semicolon after each id.
        list.setEntries(c.group, c.type, c.ids);
        ASSERT_TRUE(list.save()) << c.why;
        EXPECT_EQ(readAll(path), c.expected) << c.why;
        // A new MimeAppsList parses the saved file, so this checks what reached disk, not the
        // in-memory state.
        EXPECT_EQ(MimeAppsList(path).entries(c.group, c.type), c.ids) << c.why;
    }
    writeAll(path, foreign);
    // "Video/X-Matroska = vlc.desktop" matches despite case, spaces and the missing semicolon, and
    // yields one id.
    EXPECT_EQ(MimeAppsList(path).entries(DefaultApplicationsGroup, "video/x-matroska"),
              std::vector<std::string>{"vlc.desktop"});
    EXPECT_EQ(MimeAppsList(path).entries(DefaultApplicationsGroup, "video/webm"), NoIds);
}

TEST(MimeAppsList, SaveCreatesTheFolderAndFollowsALink)
{
    TempHome home;
    // save makes the missing parent folders.
    MimeAppsList fresh(home.path() + "/new/folder/mimeapps.list");
    fresh.setEntries(DefaultApplicationsGroup, "video/mp4", {"ours.desktop"});
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(readAll(home.path() + "/new/folder/mimeapps.list"),
              "[Default Applications]\nvideo/mp4=ours.desktop;\n");

    // A dotfile manager's link stays a link; its target gets the content.
    writeAll(home.path() + "/real.list", "");
    // After the save, the link is still a symlink and its target holds the text, so the save
    // writes through the link instead of replacing it.
    ASSERT_EQ(::symlink((home.path() + "/real.list").c_str(), (home.path() + "/link.list").c_str()), 0);
    MimeAppsList linked(home.path() + "/link.list");
    linked.setEntries(DefaultApplicationsGroup, "video/mp4", {"ours.desktop"});
    ASSERT_TRUE(linked.save());
    struct stat st {};
    ASSERT_EQ(::lstat((home.path() + "/link.list").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(home.path() + "/real.list"), "[Default Applications]\nvideo/mp4=ours.desktop;\n");

    // A folder that cannot be made: the save fails and nothing is left.
    writeAll(home.path() + "/blocker", "x");
    // "blocker" is a regular file, so no folder can be made under it and save returns false.
    MimeAppsList blocked(home.path() + "/blocker/mimeapps.list");
    blocked.setEntries(DefaultApplicationsGroup, "video/mp4", {"ours.desktop"});
    EXPECT_FALSE(blocked.save());
}

TEST(MimeAppsCascade, UserFilesComeFirstThenTheSystemsAndDesktopSpecificBeforePlain)
{
    TempHome home;
    const std::string h = home.path();
    ::setenv("XDG_CONFIG_DIRS", (h + "/etc1:" + h + "/etc2").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (h + "/share1").c_str(), 1);
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    // With XDG_CURRENT_DESKTOP "ubuntu:GNOME", each folder gives "ubuntu-", then the lower-cased
    // "gnome-", then plain mimeapps.list. Folders go in this order: user config, each
    // XDG_CONFIG_DIRS entry, user data, then each XDG_DATA_DIRS entry, the data folders adding
    // "/applications".
    const std::vector<std::string> user = mimeAppsCascade(MimeAppsScope::User);
    const std::vector<std::string> expectedUser = {
        h + "/config/ubuntu-mimeapps.list", h + "/config/gnome-mimeapps.list", h + "/config/mimeapps.list",
        h + "/etc1/ubuntu-mimeapps.list", h + "/etc1/gnome-mimeapps.list", h + "/etc1/mimeapps.list",
        h + "/etc2/ubuntu-mimeapps.list", h + "/etc2/gnome-mimeapps.list", h + "/etc2/mimeapps.list",
        h + "/data/applications/ubuntu-mimeapps.list", h + "/data/applications/gnome-mimeapps.list",
        h + "/data/applications/mimeapps.list",
        h + "/share1/applications/ubuntu-mimeapps.list", h + "/share1/applications/gnome-mimeapps.list",
        h + "/share1/applications/mimeapps.list",
    };
    EXPECT_EQ(user, expectedUser);
    // The file edited for the user is the first plain mimeapps.list of the user cascade.
    EXPECT_EQ(mimeAppsPath(MimeAppsScope::User), h + "/config/mimeapps.list");

    // The system's scope starts at its own file and never reads the user's.
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::setenv("TOVAN_SYSTEM_CONFIG_DIR", (h + "/etc2").c_str(), 1);
    // TOVAN_SYSTEM_CONFIG_DIR picks the system file; the cascade then adds etc1 and share1 without
    // repeating etc2, and no desktop-specific names appear because XDG_CURRENT_DESKTOP is unset.
    EXPECT_EQ(mimeAppsPath(MimeAppsScope::System), h + "/etc2/mimeapps.list");
    const std::vector<std::string> expectedSystem = {h + "/etc2/mimeapps.list", h + "/etc1/mimeapps.list",
                                                     h + "/share1/applications/mimeapps.list"};
    EXPECT_EQ(mimeAppsCascade(MimeAppsScope::System), expectedSystem);
}

TEST(MimeAppsCascade, DefaultIsTheFirstIdOfTheFirstFileListingTheType)
{
    TempHome home;
    const std::string h = home.path();
    writeAll(h + "/a.list", "[Default Applications]\nvideo/mp4=ours.desktop;\n[Added Associations]\nvideo/ogg=x;\n");
    writeAll(h + "/b.list", "[Default Applications]\nvideo/mp4=vlc.desktop;mpv.desktop\nvideo/ogg=mpv.desktop\n");
    // The missing file leads the cascade to show that an unreadable file is passed over.
    const std::vector<MimeAppsList> cascade = {MimeAppsList(h + "/missing.list"), MimeAppsList(h + "/a.list"),
                                               MimeAppsList(h + "/b.list")};
    EXPECT_EQ(defaultApplication(cascade, "video/mp4"), "ours.desktop");
    // Giving ours.desktop as the third argument makes the search skip it, so b.list's first id,
    // vlc.desktop, is returned.
    EXPECT_EQ(defaultApplication(cascade, "video/mp4", "ours.desktop"), "vlc.desktop");
    EXPECT_EQ(defaultApplication(cascade, "video/ogg"), "mpv.desktop") << "Added Associations names no default";
    // A type no file lists gives an empty string.
    EXPECT_EQ(defaultApplication(cascade, "video/webm"), "");
}

} // namespace
