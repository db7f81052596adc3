/*
 * Tests SetAssociation and IsAssociated against three registry schemes chosen by the OS major
 * number passed in. Version 6 keeps the owner in a UserChoice key under CurrentUser; 5 and 10 keep
 * it on the extension's class key under ClassesRoot. Each parameterized case sets
 * TOVAN_REGISTRY_DIR to its own folder, writes owners through the same Registry class, then checks
 * take-over, saving of the earlier owner, give-back and letter case. It also checks that the other
 * scheme's location is left alone and that registry errors end quietly.
 */
#include "Associations.h"
#include "RegistryStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const IsolatedHome Home;   // HOME, XDG folders and registry of this test program

const std::string Program = "TovanPlayer";
const std::string SavedKey = "Software/TovanPlayer/FileExts";

// One registry scheme: where the current owner of an extension is kept.
struct Scheme {
    // Printed as the case name by PrintTo and INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Picks the scheme the association code uses.
    uint32_t osMajor;
    RegRoot root;
    std::string (*key)(const std::string& ext);
    const char* value;
    // Root and key of the scheme not in use, which must stay untouched.
    RegRoot otherRoot;
    std::string (*otherKey)(const std::string& ext);
};

std::string userChoiceKey(const std::string& ext)
{
    // Per-user choice key for an extension, read with the value named Progid.
    return "Software/Microsoft/Windows/CurrentVersion/Explorer/FileExts/" + ext + "/UserChoice";
}
std::string classKey(const std::string& ext) { return ext; }

const Scheme Schemes[] = {
    {"UserChoice", 6, RegRoot::CurrentUser, userChoiceKey, "Progid", RegRoot::ClassesRoot, classKey},
    {"ClassKeyOn5", 5, RegRoot::ClassesRoot, classKey, "", RegRoot::CurrentUser, userChoiceKey},
    {"ClassKeyOn10", 10, RegRoot::ClassesRoot, classKey, "", RegRoot::CurrentUser, userChoiceKey},
};

void PrintTo(const Scheme& s, std::ostream* os)
{
    *os << s.name;
}

class AssociationScheme : public testing::TestWithParam<Scheme> {
protected:
    // Each case gets an empty registry store of its own.
    void SetUp() override { ::setenv("TOVAN_REGISTRY_DIR", store_.path().c_str(), 1); }

    const Scheme& s() const { return GetParam(); }
    std::optional<std::string> owner(const std::string& ext) const
    {
        // Reads the owner where this case's scheme keeps it.
        return Registry(s().root).readString(s().key(ext), s().value);
    }
    void setOwner(const std::string& ext, const std::string& owner) const
    {
        ASSERT_TRUE(Registry(s().root).writeString(s().key(ext), s().value, owner));
    }
    std::optional<std::string> saved(const std::string& ext) const
    {
        return Registry(RegRoot::CurrentUser).readString(SavedKey, ext);
    }
    // Both stores as one text, so any write to either shows as a difference.
    std::string storeText() const
    {
        return ReadTextFile(Registry(RegRoot::CurrentUser).fileName()) + "\n--\n" +
               ReadTextFile(Registry(RegRoot::ClassesRoot).fileName());
    }

    TempFolder store_;
};

TEST_P(AssociationScheme, TakeOverSavesThePreviousOwnerOnceAndGiveBackRestoresIt)
{
    setOwner(".avi", "OtherApp.avi");
    EXPECT_FALSE(IsAssociated(".avi", Program, s().osMajor));

    SetAssociation(".avi", true, Program, s().osMajor);
    // Our identifier is the program name joined with the extension.
    EXPECT_EQ(owner(".avi"), "TovanPlayer.avi");
    // The earlier owner is kept under SavedKey whatever the scheme.
    EXPECT_EQ(saved(".avi"), "OtherApp.avi");
    EXPECT_TRUE(IsAssociated(".avi", Program, s().osMajor));

    SetAssociation(".avi", true, Program, s().osMajor);
    // The saved value is written only when another program owned the extension.
    EXPECT_EQ(saved(".avi"), "OtherApp.avi") << "a second take-over must not save our own identifier";

    SetAssociation(".avi", false, Program, s().osMajor);
    EXPECT_EQ(owner(".avi"), "OtherApp.avi");
    EXPECT_FALSE(IsAssociated(".avi", Program, s().osMajor));

    // The saved owner survives the cycle, so it can be repeated.
    SetAssociation(".avi", true, Program, s().osMajor);
    SetAssociation(".avi", false, Program, s().osMajor);
    EXPECT_EQ(owner(".avi"), "OtherApp.avi");
}

TEST_P(AssociationScheme, TakeOverWithoutOwnerSavesNothing)
{
    SetAssociation(".mkv", true, Program, s().osMajor);
    EXPECT_EQ(owner(".mkv"), "TovanPlayer.mkv");
    EXPECT_EQ(saved(".mkv"), std::nullopt);
    EXPECT_TRUE(IsAssociated(".mkv", Program, s().osMajor));
}

TEST_P(AssociationScheme, GiveBackNeverErasesAnotherProgramsRegistration)
{
    // Nothing saved and another owner: released rows of the settings page.
    setOwner(".mp4", "OtherApp.mp4");
    const std::string before = storeText();
    SetAssociation(".mp4", false, Program, s().osMajor);
    EXPECT_EQ(storeText(), before);

    // Nothing saved while we own it: there is nobody to give it back to.
    SetAssociation(".ts", true, Program, s().osMajor);
    SetAssociation(".ts", false, Program, s().osMajor);
    // With nothing saved there is no owner to restore, so ours stays.
    EXPECT_EQ(owner(".ts"), "TovanPlayer.ts");

    // Something saved, but a third program took the extension since.
    setOwner(".wmv", "OtherApp.wmv");
    SetAssociation(".wmv", true, Program, s().osMajor);
    setOwner(".wmv", "ThirdApp.wmv");
    SetAssociation(".wmv", false, Program, s().osMajor);
    // Give-back restores only while we still own it, so a newer owner stays.
    EXPECT_EQ(owner(".wmv"), "ThirdApp.wmv");
}

TEST_P(AssociationScheme, OwnerComparesWithLetterCase)
{
    // Same letters, other case: the comparison is case-sensitive.
    setOwner(".avi", "TOVANPLAYER.AVI");
    EXPECT_FALSE(IsAssociated(".avi", Program, s().osMajor));
    setOwner(".avi", "TovanPlayer.avi");
    EXPECT_TRUE(IsAssociated(".avi", Program, s().osMajor));
    EXPECT_FALSE(IsAssociated(".avi", "LumoPlayer", s().osMajor));
}

TEST_P(AssociationScheme, LeavesTheOtherSchemeAlone)
{
    Registry other(s().otherRoot);
    SetAssociation(".flv", true, Program, s().osMajor);
    EXPECT_FALSE(other.keyExists(s().otherKey(".flv")));
    // And the owner of the other scheme does not count.
    const uint32_t otherMajor = s().osMajor == 6 ? 5 : 6;
    EXPECT_FALSE(IsAssociated(".flv", Program, otherMajor));
}

TEST_P(AssociationScheme, RegistryErrorsAreSwallowed)
{
    // The store's folder cannot be created below a plain file.
    WriteTextFile(store_.file("blocker"), "x");
    ::setenv("TOVAN_REGISTRY_DIR", store_.file("blocker/registry").c_str(), 1);
    SetAssociation(".avi", true, Program, s().osMajor);
    SetAssociation(".avi", false, Program, s().osMajor);
    // Nothing could be written, so nothing is associated.
    EXPECT_FALSE(IsAssociated(".avi", Program, s().osMajor));
}

INSTANTIATE_TEST_SUITE_P(Schemes, AssociationScheme, testing::ValuesIn(Schemes),
                         [](const testing::TestParamInfo<Scheme>& i) { return std::string(i.param.name); });

TEST(AssociationList, HasTwentyDistinctExtensionsWithDescriptions)
{
    const auto& list = FileExtensions();
    ASSERT_EQ(list.size(), 20u);
    std::set<std::string> seen;
    for (const auto& e : list) {
        EXPECT_EQ(e.Extension.front(), '.');
        EXPECT_FALSE(e.Description.empty());
        seen.insert(e.Extension);
    }
    // Twenty entries but fewer distinct ones would mean a repeat.
    EXPECT_EQ(seen.size(), 20u);
}

} // namespace
