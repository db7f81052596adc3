// The update check run in a process of its own answers as the check in this
// process does, ends when cancelled without leaving half a file, and a
// program that is no check gives no update.
#include "UpdateCheckThread.h"
#include "UpdateFixture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <future>

namespace {

TUpdateQuery queryFor(const std::string& folder)
{
    return {folder, {1, 2, 0, 5, ""}};
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // Names are relative to the folder and sorted, so takeAddedFiles can use binary_search on
    // them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a check added to the data folder, taken out again.
std::vector<std::string> takeAddedFiles(const std::string& folder, const std::vector<std::string>& before)
{
    std::vector<std::string> added;
    for (const std::string& name : filesIn(folder))
        if (!std::binary_search(before.begin(), before.end(), name))
            added.push_back(name);
    // Reverse sorted order removes a folder's entries before the folder itself.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        std::filesystem::remove_all(folder + *it);
    return added;
}

// Processes of this one running the check program, ended or not.
int checkProcesses()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string stat;
        // Processes that end while /proc is walked cannot be read and are skipped.
        if (!readWholeFile(entry.path().string() + "/stat", stat))
            continue;
        // The command name sits in parentheses and may hold spaces or ')', so fields are read
        // after the last ')'.
        const size_t close = stat.rfind(')');
        int ppid = 0;
        // %*c skips the state letter; the next field is the parent pid.
        if (close == std::string::npos || std::sscanf(stat.c_str() + close + 2, "%*c %d", &ppid) != 1)
            continue;
        // Linux cuts the command name to 15 characters, hence the short prefix "(update_check_pr".
        if (ppid == ::getpid() && stat.find("(update_check_pr") != std::string::npos)
            ++count;
    }
    return count;
}

TEST_F(UpdateTest, TheCheckProcessAnswersAsTheCheckInThisProcess)
{
    const struct {
        const char* Name;
        std::string Page;
    } cases[] = {
        {"same version", "[VERSION]\r\nMAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=5\r\nDATE=2024-03-01\r\n"},
        {"newer build", "[VERSION]\r\nMAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=6\r\nDATE=2024-04-01\r\n"},
        {"newer major, date with spaces", "[VERSION]\r\nMAJOR=2\r\nMINOR=0\r\nRELEASE=0\r\nBUILD=0\r\nDATE=1 Jan 2025\r\n"},
        {"older", "[VERSION]\r\nMAJOR=0\r\nMINOR=9\r\nRELEASE=9\r\nBUILD=9\r\n"},
        {"an HTML page", "<html><body>MAJOR=9</body></html>\n"},
    };
    // The notes and the signed updater are published once; only AutoUpdate.ini changes from case
    // to case.
    publish("Update.txt", "- 재생 목록 정렬\n");
    publishSignedUpdater();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        publish("AutoUpdate.ini", c.Page);
        const std::vector<std::string> before = filesIn(TextPath);
        const TUpdateAnswer here = AskUpdateServer(queryFor(server->url("/files/")));
        // The first check's files are removed again, so the second check starts from the same
        // folder.
        const std::vector<std::string> addedHere = takeAddedFiles(TextPath, before);

        // The same query, this time through the separate check program.
        const TUpdateAnswer there = AskUpdateServerInProcess(CHECK_PROGRAM, queryFor(server->url("/files/")));
        EXPECT_EQ(there.Newer, here.Newer);
        EXPECT_EQ(there.Server.Major, here.Server.Major);
        EXPECT_EQ(there.Server.Minor, here.Server.Minor);
        EXPECT_EQ(there.Server.Release, here.Server.Release);
        EXPECT_EQ(there.Server.Build, here.Server.Build);
        EXPECT_EQ(there.Server.Date, here.Server.Date);
        // The same files land in the data folder: the updater, its signature,
        // the description and, for a later version, the notes.
        EXPECT_EQ(takeAddedFiles(TextPath, before), addedHere);
    }
}

TEST_F(UpdateTest, ACancelledCheckProcessEndsSoonAndLeavesNoHalfFile)
{
    // The updater is in place before the snapshot, so a cancelled check must leave the folder
    // exactly as it found it.
    ASSERT_TRUE(writeFileAtomically(UpdaterFileName(), recordingUpdater()));
    const std::vector<std::string> before = filesIn(TextPath);
    std::atomic<bool> cancel{false};
    auto asked = std::async(std::launch::async, [&] {
        return AskUpdateServerInProcess(CHECK_PROGRAM, queryFor(server->url("/trickle/")), &cancel);
    });
    // A change in trickling() shows that the check's request has reached the server; waits up to
    // 10 s for that.
    const int trickledBefore = server->trickling();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->trickling() == trickledBefore && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(server->trickling(), trickledBefore) << "the check never reached the server";

    // Timed from the moment of cancelling: the answer must come within 5 s to be seen at all, and
    // within 2.5 s to pass.
    const auto start = std::chrono::steady_clock::now();
    cancel = true;
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the check process holds on";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(asked.get().Newer);
    EXPECT_EQ(filesIn(TextPath), before) << "a cancelled transfer leaves nothing behind";
    // A non-zero count means a check child is still there, running or not yet reaped.
    EXPECT_EQ(checkProcesses(), 0) << "the check process was not reaped";
}

TEST_F(UpdateTest, AProgramThatIsNoCheckGivesNoUpdate)
{
    publishVersion("MAJOR=9\r\nMINOR=0\r\nRELEASE=0\r\nBUILD=0\r\n");
    // One program that prints nothing, one that fails and one that cannot be started; each must
    // give no update and finish within 5 s.
    const char* programs[] = {"/bin/echo", "/bin/false", "/nonexistent/TovanPlayer"};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(AskUpdateServerInProcess(program, queryFor(server->url("/files/"))).Newer);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // And the check program itself on the same folder does offer it.
    EXPECT_TRUE(AskUpdateServerInProcess(CHECK_PROGRAM, queryFor(server->url("/files/"))).Newer);
}

TEST(UpdateCheckCommandLine, OnlyTheCheckOptionIsTakenAndAMalformedOneIsRefused)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
    };
    // -1 stands for arguments that are no check request; 2 for a check request that is refused.
    const Case cases[] = {
        {"a file to play", {"player", "clip.mp4"}, -1},
        {"no arguments", {"player"}, -1},
        {"too few", {"player", "--ask-update-server", "http://h/"}, 2},
        {"a version that is none", {"player", "--ask-update-server", "http://h/", "1.2.x.5", "/tmp/d/"}, 2},
        {"a relative data folder", {"player", "--ask-update-server", "http://h/", "1.2.0.5", "d/"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = c.Args;
        std::vector<char*> argv;
        // argv points into args, which outlive the call; the list ends with a null pointer, as a
        // real argv does.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(RunUpdateCheckFromCommandLine(static_cast<int>(args.size()), argv.data()), c.Status);
    }
}

} // namespace
