// A program without a version stamp: every published version is offered.
#include "UpdateFixture.h"

namespace {

TEST_F(UpdateTest, WithoutAStampTheProgramIsVersionZeroAndAnyDescribedVersionIsOffered)
{
    // This binary carries no version stamp, so every field is expected to read 0.
    ReadExeVersion();
    EXPECT_EQ(VersionInfo.Major, 0);
    EXPECT_EQ(VersionInfo.Minor, 0);
    EXPECT_EQ(VersionInfo.Release, 0);
    EXPECT_EQ(VersionInfo.Build, 0);

    const struct {
        const char* Section;
        bool Offered;
    } cases[] = {
        {"MAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=5\r\n", true},
        {"MAJOR=0\r\nBUILD=1\r\n", true},
        {"MAJOR=0\r\nMINOR=0\r\nRELEASE=0\r\nBUILD=0\r\n", false},
        {"", false},   // a section that describes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Section);
        publishVersion(c.Section);
        RecordingUpdateUi ui;
        EXPECT_EQ(checkOnThisThread(ui), c.Offered);
        EXPECT_EQ(ui.NoticeShown, c.Offered ? 1 : 0);
    }
}

} // namespace
