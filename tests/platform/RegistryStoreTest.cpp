/*
 * Tests Registry, a store of string values under key paths grouped by root, each root kept in a
 * text file a person can read. Key paths accept either separator and any letter case. Value names
 * keep their first spelling and the order they were added. A write that changes nothing leaves the
 * file in place. A damaged file loads the parts that parse, and a virtual key serves values from a
 * callback and refuses writes.
 */
#include "AtomicFile.h"
#include "RegistryStore.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RegistryStore, NamesAreCaseInsensitiveAndValuesKeepTheirOrder)
{
    TempHome home;
    Registry hkcu(RegRoot::CurrentUser);
    EXPECT_FALSE(hkcu.keyExists("Software/TovanPlayer"));
    ASSERT_TRUE(hkcu.writeString("Software\\TovanPlayer", "TextPath", "/t/"));
    ASSERT_TRUE(hkcu.writeString("software/tovanplayer", "AppPath", "/a/"));
    // A write with a differently cased name replaces the value, yet v[0] still reads "TextPath",
    // the spelling of the first write.
    ASSERT_TRUE(hkcu.writeString("SOFTWARE/TOVANPLAYER", "textpath", "/t2/"));
    // The empty name is a value like any other; its quotes and line break must survive the round
    // trip.
    ASSERT_TRUE(hkcu.writeString("Software/TovanPlayer", "", "default \"quoted\"\nline"));

    EXPECT_TRUE(hkcu.keyExists("software\\TOVANPLAYER"));
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "TEXTPATH").value_or("?"), "/t2/");
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "").value_or("?"), "default \"quoted\"\nline");
    EXPECT_FALSE(hkcu.readString("Software/TovanPlayer", "Missing").has_value());
    EXPECT_FALSE(hkcu.readString("Software/Other", "AppPath").has_value());

    RegValues v = hkcu.values("Software/TovanPlayer");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].first, "TextPath");
    EXPECT_EQ(v[1].first, "AppPath");
    EXPECT_EQ(v[2].first, "");

    EXPECT_TRUE(hkcu.deleteValue("Software/TovanPlayer", "appPATH"));
    EXPECT_FALSE(hkcu.readString("Software/TovanPlayer", "AppPath").has_value());

    // Roots are separate files a person can read.
    Registry hkcr(RegRoot::ClassesRoot);
    EXPECT_FALSE(hkcr.keyExists("Software/TovanPlayer"));
    std::string text;
    ASSERT_TRUE(readWholeFile(hkcu.fileName(), text));
    EXPECT_NE(text.find("[Software/TovanPlayer]"), std::string::npos);
    // The file holds a bracketed key path line followed by "name"="value" lines, as these finds
    // show.
    EXPECT_NE(text.find("\"TextPath\"=\"/t2/\""), std::string::npos);
}

// Whether the file at `path` is still the one `Watch` saw: a second name is
// linked to it, which a replacement leaves behind on the old file.
struct Watch {
    std::string Path;
    std::string Link;
    // Any stale .watch link is removed first, so the new hard link leaves the file with a link
    // count of 2.
    explicit Watch(const std::string& path) : Path(path), Link(path + ".watch")
    {
        ::unlink(Link.c_str());
        ::link(Path.c_str(), Link.c_str());
    }
    bool Replaced() const
    {
        struct stat st {};
        // A file replaced under Path has a link count of 1, since the old file keeps the .watch
        // name; a missing file also counts as replaced.
        return ::stat(Path.c_str(), &st) != 0 || st.st_nlink != 2;
    }
};

TEST(RegistryStore, SeveralValuesAreOneChangeAndWhatIsAlreadyThereIsNotWrittenAgain)
{
    TempHome home;
    Registry hkcu(RegRoot::CurrentUser);
    ASSERT_TRUE(hkcu.writeString("Software/Other", "Keep", "k"));

    // A missing key with two values: made.
    {
        Watch store(hkcu.fileName());
        // The key did not exist, so both values are created, in the order given.
        ASSERT_TRUE(hkcu.writeStrings("Software/TovanPlayer", {{"AppPath", "/a/"}, {"TextPath", "/t/"}}));
        EXPECT_TRUE(store.Replaced());
        EXPECT_EQ(hkcu.values("Software/TovanPlayer"), (RegValues{{"AppPath", "/a/"}, {"TextPath", "/t/"}}));
    }
    // The same values, names in another case, and a key that exists: untouched.
    {
        Watch store(hkcu.fileName());
        ASSERT_TRUE(hkcu.writeStrings("software/TOVANPLAYER", {{"apppath", "/a/"}, {"TEXTPATH", "/t/"}}));
        ASSERT_TRUE(hkcu.writeString("Software/TovanPlayer", "AppPath", "/a/"));
        // createKey on a key that exists, like rewriting the same values in another letter case,
        // must leave the file unreplaced.
        ASSERT_TRUE(hkcu.createKey("Software/TovanPlayer"));
        EXPECT_FALSE(store.Replaced());
    }
    // One value changed: written; the names keep their first spelling and order.
    {
        Watch store(hkcu.fileName());
        ASSERT_TRUE(hkcu.writeStrings("Software/TovanPlayer", {{"apppath", "/a/"}, {"textpath", "/t2/"}}));
        EXPECT_TRUE(store.Replaced());
        // The names stay "AppPath" and "TextPath" from the first write, although this write passed
        // them in lower case.
        EXPECT_EQ(hkcu.values("Software/TovanPlayer"), (RegValues{{"AppPath", "/a/"}, {"TextPath", "/t2/"}}));
        // The rewrite keeps the unrelated key Software/Other.
        EXPECT_EQ(hkcu.readString("Software/Other", "Keep").value_or("?"), "k");
    }
}

TEST(RegistryStore, DamagedFileLoadsWhatItCan)
{
    TempHome home;
    Registry hkcu(RegRoot::CurrentUser);
    ASSERT_TRUE(hkcu.createKey("Software/X"));
    ASSERT_TRUE(writeFileAtomically(hkcu.fileName(),
                                    "garbage\n\"orphan\"=\"v\"\n[Software/X]\n\"A\"=\"1\"\n\"broken=\n\xFF\x00\x01\n"
                                    "\"B\"=\"unterminated\n"));
    EXPECT_EQ(hkcu.readString("Software/X", "A").value_or("?"), "1");
    // Of the two values after the key header, only A loads; B is not readable.
    EXPECT_FALSE(hkcu.readString("Software/X", "B").has_value());
    // Writing to the damaged store succeeds and keeps A, so a rewrite keeps what loaded.
    ASSERT_TRUE(hkcu.writeString("Software/X", "C", "3"));
    EXPECT_EQ(hkcu.readString("Software/X", "A").value_or("?"), "1");
    EXPECT_EQ(hkcu.readString("Software/X", "C").value_or("?"), "3");
}

TEST(RegistryStore, VirtualKeyIsReadOnly)
{
    TempHome home;
    // The virtual key is registered on LocalMachine; lookups on it fold case and separators as for
    // stored keys.
    Registry::setVirtualKey(RegRoot::LocalMachine, "SOFTWARE/Test/Fonts",
                            [] { return RegValues{{"Face (TrueType)", "/f.ttf"}}; });
    Registry hklm(RegRoot::LocalMachine);
    EXPECT_TRUE(hklm.keyExists("software\\test\\fonts"));
    EXPECT_EQ(hklm.readString("SOFTWARE/Test/Fonts", "face (truetype)").value_or("?"), "/f.ttf");
    // writeString returns false on the virtual key.
    EXPECT_FALSE(hklm.writeString("SOFTWARE/Test/Fonts", "X", "y"));
}

} // namespace
