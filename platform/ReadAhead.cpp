#include "ReadAhead.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

void adviseWillNeed(const std::string& path, off_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        (void)::posix_fadvise(fd, 0, length, POSIX_FADV_WILLNEED);
    ::close(fd);
}

} // namespace

void ReadAheadFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        adviseWillNeed(path, 0);
}

void ReadAheadFolder(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> files;
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.')
            files.push_back(folder + "/" + e->d_name);
    ::closedir(dir);
    ReadAheadFiles(files);
}

size_t LoadedImageSize(const std::string& elfFile)
{
    const int fd = ::open(elfFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t end = 0;
    ElfW(Ehdr) header {};
    if (::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)
        && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0
        && header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)
        && header.e_phentsize == sizeof(ElfW(Phdr))) {
        for (unsigned i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment {};
            if (::pread(fd, &segment, sizeof segment, static_cast<off_t>(header.e_phoff + i * sizeof segment))
                != static_cast<ssize_t>(sizeof segment))
                break;
            if (segment.p_type == PT_LOAD)
                end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
        }
    }
    ::close(fd);
    return end;
}

void ReadAheadProgram()
{
    // A build with its debugging symbols is many times the size of what runs.
    const std::string self = "/proc/self/exe";
    if (const size_t size = LoadedImageSize(self))
        adviseWillNeed(self, static_cast<off_t>(size));
}

void WorkAheadInBackground()
{
    // On Linux a nice value belongs to the thread; lowering one's own needs
    // no right. The main thread only waits for this one when it has nothing
    // else to do, and then this one runs.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}
