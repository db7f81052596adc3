// A program without a version stamp: every published version is offered.
#include "UpdateFixture.h"

namespace {

TEST_F(UpdateTest, WithoutAStampTheProgramIsVersionZeroAndAnyServerVersionIsOffered)
{
    ReadExeVersion();
    EXPECT_EQ(VersionInfo.Major, 0);
    EXPECT_EQ(VersionInfo.Minor, 0);
    EXPECT_EQ(VersionInfo.Release, 0);
    EXPECT_EQ(VersionInfo.Build, 0);

    const char* sections[] = {"", "MAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=5\r\n", "MAJOR=0\r\nBUILD=1\r\n"};
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        publishVersion(section);
        RecordingUpdateUi ui;
        EXPECT_TRUE(CheckForUpdate(ui));
        EXPECT_EQ(ui.NoticeShown, 1);
    }
}

} // namespace
