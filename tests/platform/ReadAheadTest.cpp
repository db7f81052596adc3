#include "ReadAhead.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

off_t FileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// How many of the file's pages are in memory, and how many it has.
std::pair<size_t, size_t> ResidentPages(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const size_t size = static_cast<size_t>(FileSize(path));
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((size + page - 1) / page);
    ::mincore(map, size, in.data());
    ::munmap(map, size);
    size_t resident = 0;
    for (unsigned char c : in)
        resident += c & 1;
    return {resident, in.size()};
}

void DropFromMemory(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void MarkInTestBinary() {}

} // namespace

// The part of a program file its loader maps: the code and data of this very
// test, without the debugging symbols after them; nothing for what is not an
// ELF file of this machine.
TEST(ReadAhead, LoadedImageSizeCoversTheCodeAndStopsBeforeTheSymbols)
{
    const std::string self = "/proc/self/exe";
    const size_t loaded = LoadedImageSize(self);
    ASSERT_GT(loaded, 0u);
    // The section table and the symbols lie after every loaded segment.
    EXPECT_LT(static_cast<off_t>(loaded), FileSize(self));
    // Code is mapped at its file offset from the image's base.
    Dl_info info {};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&MarkInTestBinary), &info), 0);
    const auto offset = static_cast<size_t>(
        reinterpret_cast<const char*>(&MarkInTestBinary) - static_cast<const char*>(info.dli_fbase));
    EXPECT_LT(offset, loaded);

    TempHome home;
    const std::string& dir = home.path();
    std::ifstream in(self, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::string wrongClass = head;
    wrongClass[4] = 1; // ELFCLASS32
    const struct {
        const char* name;
        std::string path;
    } notImages[] = {
        {"missing", dir + "/none"},
        {"text", WriteFile(dir + "/text", "[Skin]\nName=Default\n")},
        {"empty", WriteFile(dir + "/empty", "")},
        {"header cut short", WriteFile(dir + "/cut", head.substr(0, 20))},
        {"header without its segment table", WriteFile(dir + "/bare", head)},
        {"other word size", WriteFile(dir + "/elf32", wrongClass)},
    };
    for (const auto& c : notImages)
        EXPECT_EQ(LoadedImageSize(c.path), 0u) << c.name;
}

// A file dropped from memory is back in it soon after it is asked for, with
// no read by the caller; missing names and folders are passed over.
TEST(ReadAhead, FilesAskedForComeBackIntoMemory)
{
    TempHome home;
    const std::string folder = home.path() + "/skin";
    ::mkdir(folder.c_str(), 0755);
    const std::string big(1 << 20, 'x');
    const std::string a = WriteFile(folder + "/a.bmp", big);
    const std::string b = WriteFile(home.path() + "/b.jpg", big);
    DropFromMemory(a);
    DropFromMemory(b);
    if (ResidentPages(a).first > 0 || ResidentPages(b).first > 0)
        GTEST_SKIP() << "this file system keeps its files in memory";

    ReadAheadFiles({home.path() + "/missing", b, folder});
    ReadAheadFolder(folder);
    ReadAheadFolder(home.path() + "/no-folder");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((ResidentPages(a).first < ResidentPages(a).second || ResidentPages(b).first < ResidentPages(b).second)
        && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ResidentPages(a).first, ResidentPages(a).second);
    EXPECT_EQ(ResidentPages(b).first, ResidentPages(b).second);
}
