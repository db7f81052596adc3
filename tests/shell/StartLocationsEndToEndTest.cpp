// The player started from a terminal or a file manager: names relative to the
// caller's folder, folders, any media extension and names that are not UTF-8
// reach the real MPlayer as absolute paths with their bytes, and play.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

const QRgb Red = qRgb(192, 0, 0);
const QRgb Blue = qRgb(0, 0, 192);
const QRgb Green = qRgb(0, 192, 0);

std::string colourClip(const std::string& name, const char* colour, int seconds, std::vector<std::string> codec)
{
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     std::string("color=c=") + colour + ":s=320x240:r=25:d=" + std::to_string(seconds)};
    args.insert(args.end(), codec.begin(), codec.end());
    return desktop::clip(name, args);
}

// The source of the running MPlayer (the last element of its argv); empty
// while none runs.
std::string playing(const desktop::Program& player)
{
    for (pid_t child : player.children()) {
        const std::vector<std::string> argv = desktop::commandLine(child);
        if (!argv.empty())
            return argv.back();
    }
    return {};
}

// A part of the window (from the rectangle of the whole) once it has
// stopped changing for a while (the window takes the video's size after
// playback starts).
QImage settledPart(unsigned long window, const std::function<desktop::Rect(const desktop::Rect&)>& part)
{
    QImage shot;
    auto changed = std::chrono::steady_clock::now();
    desktop::waitUntil([&] {
        QImage now = desktop::grab(part(desktop::geometry(window)));
        if (now != shot) {
            shot = now;
            changed = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - changed > std::chrono::milliseconds(1500);
    }, 20000);
    return shot;
}

QImage settledTitle(unsigned long window)
{
    return settledPart(window, [](const desktop::Rect& g) { return desktop::Rect{g.x, g.y, g.w, 26}; });
}

// The lower half of the video area, where the idle picture has its logo
// (and no message lies).
QImage settledLowerPanel(unsigned long window)
{
    return settledPart(window, [](const desktop::Rect& g) {
        return desktop::Rect{g.x + 10, g.y + g.h / 2, g.w - 20, g.h / 2 - 70};
    });
}

class StartLocations : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        if (!desktop::displayAvailable())
            GTEST_SKIP() << "needs an X display";
        char tmpl[] = "/tmp/tovan-start-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        desktop::xdotool({"mousemove", "0", "0"}); // no button under the pointer lights up
    }
    void TearDown() override
    {
        if (!root.empty())
            fs::remove_all(root);
    }
    std::string place(const std::string& clip, const std::string& relative)
    {
        const fs::path target = fs::path(root) / relative;
        fs::create_directories(target.parent_path());
        fs::copy_file(clip, target, fs::copy_options::overwrite_existing);
        return target.string();
    }
};

TEST_F(StartLocations, NamedLocationsPlayAsAbsolutePaths)
{
    const std::vector<std::string> mpeg4 = {"-c:v", "mpeg4", "-q:v", "3"};
    const std::string red = colourClip("start-red.avi", "0xc00000", 20, mpeg4);
    const std::string blueShort = colourClip("start-blue-2s.avi", "0x0000c0", 2, mpeg4);
    const std::string green = colourClip("start-green.webm", "0x00c000", 20, {"-c:v", "libvpx", "-b:v", "200k"});
    ASSERT_FALSE(red.empty() || blueShort.empty() || green.empty());

    // "한글 영상.avi" as an older Korean disk stores it, and as UTF-8.
    const std::string cp949Name = "\xC7\xD1\xB1\xDB \xBF\xB5\xBB\xF3.avi";
    const std::string utf8Name = "한글 영상.avi";

    const std::string relative = place(red, "A/clip.avi");
    const std::string folderFirst = place(blueShort, "F/a.avi");
    const std::string folderSecond = place(red, "F/b.avi");
    place(red, "F/notes.txt"); // not a media file: a folder does not take it
    const std::string webm = place(green, "V/clip.webm");
    const std::string cp949 = place(red, "K/" + cp949Name);
    const std::string utf8 = place(red, "U/" + utf8Name);

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string cwd;
        std::string first;  // what plays first
        QRgb colour;
        std::string second; // what the list plays next, if checked
    } cases[] = {
        {"a relative name in the caller's folder", {"clip.avi"}, root + "/A", relative, Red, ""},
        {"a folder: its media in name order", {"F"}, root, folderFirst, Blue, folderSecond},
        {"a webm", {"V/clip.webm"}, root, webm, Green, ""},
        {"a code page 949 name", {cp949Name}, root + "/K", cp949, Red, ""},
        {"the same name in UTF-8", {utf8Name}, root + "/U", utf8, Red, ""},
    };

    std::vector<QImage> titles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::Program player({.args = c.args, .cwd = c.cwd});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        EXPECT_TRUE(desktop::waitUntil([&] { return playing(player) == c.first; }, 20000))
            << "playing \"" << playing(player) << "\"\n" << player.stderrText();

        QImage shot;
        EXPECT_TRUE(desktop::waitUntil([&] {
            shot = desktop::grab(desktop::geometry(window));
            return desktop::colourShare(shot, c.colour) > 0.2;
        }, 20000)) << "see " << desktop::saveShot(shot, "start-locations-failed");
        titles.push_back(settledTitle(window));

        if (!c.second.empty())
            EXPECT_TRUE(desktop::waitUntil([&] { return playing(player) == c.second; }, 20000))
                << "playing \"" << playing(player) << "\"";
    }
    desktop::saveShot(titles[3], "start-locations-cp949-title");
    desktop::saveShot(titles[4], "start-locations-utf8-title");
    // The code page 949 name shows as the same text as its UTF-8 twin, and
    // a title that shows the name at all differs from another name's.
    EXPECT_EQ(titles[3], titles[4]);
    EXPECT_NE(titles[3], titles[0]);
}

// A start whose names give nothing to play (a folder without media, a name
// that is not there, an empty list) shows the idle picture, not an empty
// video panel.
TEST_F(StartLocations, NothingToPlayLeavesTheIdlePicture)
{
    fs::create_directories(fs::path(root) / "E");
    for (const char* name : {"/E/notes.txt", "/E/empty.m3u"}) {
        std::FILE* file = std::fopen((root + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }

    QImage idle;
    {
        desktop::Program player(desktop::Program::Options{});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        idle = settledLowerPanel(window);
    }
    ASSERT_FALSE(idle.isNull());
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"a folder without media", root + "/E"},
        {"a name that is not there", root + "/gone.avi"},
        {"a list that names nothing", root + "/E/empty.m3u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::Program player({.args = {c.name}});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        const QImage shot = settledLowerPanel(window);
        EXPECT_EQ(shot, idle) << "see " << desktop::saveShot(shot, "start-nothing-to-play")
                              << " and " << desktop::saveShot(idle, "start-idle");
        EXPECT_EQ(playing(player), "");
    }
}

} // namespace
