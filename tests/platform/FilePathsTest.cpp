/*
 * Tests the helpers that turn command-line arguments, dropped URLs and dialog strings into byte
 * paths, sort locations by what the file system holds, and decode raw names for display. Most
 * tests are tables: each row goes through one helper and is compared byte for byte, with the input
 * printed on failure so the failing row can be found. Two tests make real files under a TempHome
 * folder. One changes the process folder and changes it back before it ends.
 */
#include "Cp949.h"
#include "FilePaths.h"
#include "TempHome.h"

#include <QFile>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "한글 영상.avi" as an older Korean disk stores it.
const std::string Cp949Name = "\xC7\xD1\xB1\xDB \xBF\xB5\xBB\xF3.avi";

// The expected values show the rules: "." and doubled slashes collapse, ".." is kept as written,
// and a relative name with no folder gains "./" only when it starts with "-".
TEST(FilePaths, ArgumentsAreMadeAbsoluteAgainstTheCallersFolder)
{
    struct Case {
        std::string argument;
        const char* folder;
        std::string want;
    } cases[] = {
        {"clip.avi", "/home/u/V", "/home/u/V/clip.avi"},
        {"./sub//clip.avi", "/home/u/V/", "/home/u/V/sub/clip.avi"},
        {"../clip.avi", "/home/u/V", "/home/u/V/../clip.avi"},
        {".", "/home/u/V", "/home/u/V"},
        {"/abs/./x.avi", "/home/u/V", "/abs/x.avi"},
        {"/", "/home/u/V", "/"},
        // A name that looks like an option is a file, and reaches the player
        // as an absolute path.
        {"-rf.avi", "/home/u/V", "/home/u/V/-rf.avi"},
        {"--help", "/home/u/V", "/home/u/V/--help"},
        {"-dvd-device a -dumpfile b.avi", "/w", "/w/-dvd-device a -dumpfile b.avi"},
        {"a:b.avi", "/w", "/w/a:b.avi"},
        {Cp949Name, "/w", "/w/" + Cp949Name},
        {"x\xFF\xFE.avi", "/w/\xBF\xB5", "/w/\xBF\xB5/x\xFF\xFE.avi"},
        // Addresses stay as they are; file addresses become their paths.
        {"http://host/a b.mp3?x=1", "/w", "http://host/a b.mp3?x=1"},
        {"HTTPS://host/x", "/w", "HTTPS://host/x"},
        {"dvd://1", "/w", "dvd://1"},
        {"rtsp+tcp://h/s", "/w", "rtsp+tcp://h/s"},
        {"file:///tmp/%C7%D1%B1%DB%20x.avi", "/w", "/tmp/\xC7\xD1\xB1\xDB x.avi"},
        {"file://localhost/tmp/a%2.avi", "/w", "/tmp/a%2.avi"},
        {"FILE:///tmp//a%23b.avi", "/w", "/tmp/a#b.avi"},
        // Without a working folder a relative name stays relative, never an option.
        {"clip.avi", "", "clip.avi"},
        {"-x.avi", "", "./-x.avi"},
        {"", "/w", ""},
    };
    // Each argument is joined to its folder; for example "./sub//clip.avi" in "/home/u/V/" gives
    // "/home/u/V/sub/clip.avi", and the folder's trailing slash is not doubled.
    for (const Case& c : cases)
        EXPECT_EQ(AbsoluteLocation(c.argument, c.folder), c.want) << c.argument << " in " << c.folder;

    // The list form drops empty arguments, so four inputs give three results, kept in input order.
    EXPECT_EQ(AbsoluteLocations({"b.avi", "", "/a.avi", "http://x/"}, "/w"),
              (std::vector<std::string>{"/w/b.avi", "/a.avi", "http://x/"}));
}

TEST(FilePaths, LocationsAreClassifiedAsTheFileSystemSeesThem)
{
    TempHome home;
    const std::string dir = home.path() + "/V";
    ::mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/clip.avi") << "x";
    std::ofstream(dir + "/" + Cp949Name) << "x";
    ::mkfifo((dir + "/pipe").c_str(), 0644);
    ::symlink(dir.c_str(), (home.path() + "/linked").c_str());
    // A fifo counts as a File and a link to a folder as a Folder; a path that passes through a
    // regular file ("clip.avi/x") is Missing, and so is the empty string.
    const std::pair<std::string, LocationKind> cases[] = {
        {dir + "/clip.avi", LocationKind::File},
        {dir + "/" + Cp949Name, LocationKind::File},
        {dir + "/pipe", LocationKind::File},
        {dir, LocationKind::Folder},
        {home.path() + "/linked", LocationKind::Folder},
        {dir + "/missing.avi", LocationKind::Missing},
        {dir + "/clip.avi/x", LocationKind::Missing},
        {"", LocationKind::Missing},
        {"http://127.0.0.1/clip.avi", LocationKind::Address},
        {"mms://host/stream", LocationKind::Address},
    };
    for (const auto& [location, kind] : cases)
        EXPECT_EQ(ClassifyLocation(location), kind) << location;
}

TEST(FilePaths, CurrentFolderIsTheProcessFolder)
{
    TempHome home;
    // The starting folder is saved so the test can change back to it, which keeps later tests in
    // this process out of the temporary folder.
    const std::string before = CurrentFolder();
    ASSERT_EQ(::chdir(home.path().c_str()), 0);
    EXPECT_EQ(CurrentFolder(), home.path());
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(FilePaths, NamesAreDecodedForDisplayOnly)
{
    // Valid UTF-8 and code page 949 names decode whole. Otherwise ASCII characters stay and every
    // other byte becomes one U+FFFD, even the two leading bytes of the "\xC7\xD1\xFF" row, which
    // begin Cp949Name.
    const std::pair<std::string, std::string> cases[] = {
        {"clip.avi", "clip.avi"},
        {"한글 영상.avi", "한글 영상.avi"},
        {Cp949Name, "한글 영상.avi"},
        {"\xB1\xBC\xB8\xB2", "굴림"},
        // Neither UTF-8 nor code page 949: each stray byte is one mark.
        {"x\xFF.avi", "x\uFFFD.avi"},
        {"\xC7\xD1\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"caf\xE9", "caf\uFFFD"},
        {"\xED\xA0\x80.avi", "\uFFFD\uFFFD\uFFFD.avi"}, // a UTF-16 surrogate is not UTF-8
        {"", ""},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(DisplayFileName(bytes), shown) << bytes;
}

TEST(FilePaths, DroppedAddressesKeepEveryByte)
{
    // Only file URLs give a path. Percent escapes become raw bytes, even ones that are not UTF-8
    // such as "%FF". Any other scheme gives an empty string.
    const std::pair<QUrl, std::string> cases[] = {
        {QUrl::fromEncoded("file:///tmp/%C7%D1%B1%DB%20x.avi"), "/tmp/\xC7\xD1\xB1\xDB x.avi"},
        {QUrl::fromLocalFile(QString::fromUtf8("/tmp/한 글.avi")), "/tmp/한 글.avi"},
        {QUrl::fromLocalFile("/tmp/100%#1?.avi"), "/tmp/100%#1?.avi"},
        {QUrl("http://host/a.avi"), ""},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(LocalFilePath(url), path) << url.toString().toStdString();
    // The list form skips URLs with no local path instead of keeping empty entries, so three URLs
    // give two paths.
    EXPECT_EQ(LocalFilePaths({QUrl("http://h/x"), QUrl::fromEncoded("file:///b%FF"), QUrl::fromLocalFile("/a")}),
              (std::vector<std::string>{"/b\xFF", "/a"}));
}

// What the file dialog hands back encodes to the bytes on disk.
TEST(FilePaths, DialogNamesEncodeToTheirBytes)
{
    TempHome home;
    const std::string files[] = {home.path() + "/utf8 한글.avi", home.path() + "/plain.avi"};
    QStringList shown;
    for (const std::string& f : files) {
        std::ofstream(f) << "x";
        // QFile::decodeName turns the on-disk bytes into the QString a dialog would return;
        // FileSystemPaths must encode that string back to exactly those bytes.
        shown.append(QFile::decodeName(QByteArray::fromStdString(f)));
    }
    EXPECT_EQ(FileSystemPaths(shown), (std::vector<std::string>{files[0], files[1]}));
}

} // namespace
