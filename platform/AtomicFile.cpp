/*
 * Replaces files whole through a temporary file beside them. writeFileAtomically first checks the
 * folder and file permissions, writes "<path>.tmp.<pid>", optionally syncs it, and renames it over
 * the target, unlinking the temporary on each failure after it was created. removeStaleTemporaries
 * deletes temporaries with that naming whose writing process no longer exists. readWholeFile reads
 * a file back in chunks.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* TemporaryMark = ".tmp.";

std::string temporaryName(const std::string& path, pid_t pid)
{
    // The pid keeps two processes writing the same file from sharing one temporary, and lets
    // removeStaleTemporaries tell whether the writer still runs.
    return path + TemporaryMark + std::to_string(pid);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // A name with no slash lives in ".", and "/x" lives in "/", so the folder checks never get an
    // empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writable by the permission check and by its mode: root passes the check
// for everything, but a file with no write bit is one the user meant to keep.
// A missing file counts as writable (errno ENOENT).
bool writable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (::access(path.c_str(), W_OK) != 0)
        return false;
    if ((st.st_mode & 0222) == 0) {
        // EACCES is set so that errno reads as a permission failure, the same as when access()
        // refuses.
        errno = EACCES;
        return false;
    }
    return true;
}

bool processGone(pid_t pid)
{
    // Signal 0 only probes the process. ESRCH means no such process; EPERM means it exists under
    // another user, so it counts as alive.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

bool fileReplaceable(const std::string& path)
{
    struct stat st {};
    // The folder is checked with stat first because writable() treats a missing path as writable;
    // a missing folder must still fail here.
    return ::stat(folderOf(path).c_str(), &st) == 0 && writable(folderOf(path)) && writable(path);
}

bool writeFileAtomically(const std::string& path, const std::string& content, WriteMode mode)
{
    if (!fileReplaceable(path))
        return false;
    std::string tmp = temporaryName(path, getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Keep the permissions of the file we replace.
    struct stat st {};
    // Permissions are copied only when the target exists. A new file gets 0644 as reduced by the
    // umask.
    if (::stat(path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A write interrupted by a signal is retried. A short write advances p and loops until
            // the rest is written.
            if (errno == EINTR)
                continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if ((mode == WriteMode::Durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The temporary sits in the same folder as the target, so rename replaces the target in one
    // step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    // The prefix is the file name plus ".tmp.", for example "a.ini.tmp.".
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + TemporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // At most 9 digits are accepted, which keeps std::stol and the pid_t cast within range.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0
            || name.size() - prefix.size() > 9)
            continue;
        const std::string digits = name.substr(prefix.size());
        // A leading zero is rejected so that only the decimal form temporaryName writes matches;
        // "a.ini.tmp.01234" is left alone.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        const std::string file = folder + "/" + name;
        struct stat st {};
        // A file is removed only if it is not this process's own temporary, its process is gone,
        // it is a regular file itself (lstat does not follow links), and it is owned by the
        // effective user.
        if (pid == ::getpid() || !processGone(pid) || ::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        ::unlink(file.c_str());
    }
    ::closedir(dir);
}

bool readWholeFile(const std::string& path, std::string& content)
{
    content.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The file is read in 64 KiB chunks and appended until read returns 0 at end of file.
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        content.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}
