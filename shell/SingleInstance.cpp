#include "SingleInstance.h"

#include "FilePaths.h"

#include "IniFile.h"
#include "MainWindow.h"
#include "ProgramPaths.h"
#include "TextUtil.h"
#include "X11Window.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr int ConnectWaitMs = 3000;   // the running player may still be starting
constexpr int WriteWaitMs = 2000;
constexpr int ConnectTryMs = 500;
// A later start writes its message within WriteWaitMs; one that has sent
// nothing for this long is gone or stuck and only holds a descriptor.
constexpr int PeerIdleMs = 10000;
constexpr size_t MaxMessage = 1 << 20;

// A folder only this user can enter: the session's runtime folder, or one of
// our own under /tmp. Empty when it cannot be made safe (then every start is
// on its own).
std::string PrivateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/'
        ? std::string(runtime) + "/tovanplayer"
        : "/tmp/tovanplayer-" + std::to_string(::getuid());
    (void)::mkdir(folder.c_str(), 0700);
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return folder + "/";
}

// Players on other X displays are other sessions' players.
std::string DisplayKey()
{
    std::string key = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    return key;
}

bool MultipleInstancesAllowed()
{
    const IniFile ini(TextPath + ProgramName + ".ini");
    return std::atoi(ini.readString("CONFIGGENERAL", "GENERALMULTIEXECUTE", "0").c_str()) != 0;
}

bool PeerIsThisUser(int fd)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

// False when the path does not fit: a cut name would be another socket.
bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected socket to the running player, or -1 when none answered in
// time. Refused or missing while it is still starting: try again.
int ConnectToRunningPlayer(const sockaddr_un& address)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        // A full backlog blocks connect; the send timeout bounds it.
        const timeval tryFor{0, ConnectTryMs * 1000};
        (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tryFor, sizeof tryFor);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        ::close(fd);
        if (waited.elapsed() > ConnectWaitMs)
            return -1;
        QThread::msleep(50);
    }
}

// The whole message within WriteWaitMs. MSG_NOSIGNAL: a running player
// that dies meanwhile must not take this start with it.
bool WriteAll(int fd, const std::string& message)
{
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    size_t at = 0;
    while (at < message.size()) {
        const ssize_t n = ::send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
        if (n > 0) {
            at += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const qint64 left = WriteWaitMs - waited.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void PutLength(std::string& out, uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xff));
}

bool TakeLength(const std::string& data, size_t& at, uint32_t& n)
{
    if (data.size() < at + 4)
        return false;
    n = 0;
    for (int i = 0; i < 4; ++i)
        n = n << 8 | static_cast<unsigned char>(data[at + i]);
    at += 4;
    return true;
}
} // namespace

std::string EncodeHandOver(const std::string& cwd, const std::vector<std::string>& arguments)
{
    std::string body;
    const auto putField = [&body](const std::string& field) {
        PutLength(body, static_cast<uint32_t>(field.size()));
        body += field;
    };
    PutLength(body, static_cast<uint32_t>(arguments.size() + 1));
    putField(cwd);
    for (const std::string& argument : arguments)
        putField(argument);
    std::string message;
    PutLength(message, static_cast<uint32_t>(body.size()));
    return message + body;
}

bool DecodeHandOver(const std::string& data, std::string& cwd, std::vector<std::string>& arguments)
{
    size_t at = 0;
    uint32_t total = 0, count = 0;
    if (!TakeLength(data, at, total) || data.size() < at + total)
        return false;
    const std::string body = data.substr(at, total);
    at = 0;
    if (!TakeLength(body, at, count) || count == 0)
        return false;
    std::vector<std::string> fields;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (!TakeLength(body, at, size) || body.size() < at + size)
            return false;
        fields.push_back(body.substr(at, size));
        at += size;
    }
    cwd = fields.front();
    arguments.assign(fields.begin() + 1, fields.end());
    return true;
}

// One later start's connection, kept until its message is whole.
class TSingleInstance::Peer : public QObject {
public:
    Peer(int fd, QObject* parent)
        : QObject(parent)
        , fd_(fd)
        , notifier_(fd, QSocketNotifier::Read)
    {
        idle_.setSingleShot(true);
        idle_.setInterval(PeerIdleMs);
        idle_.start();
    }
    ~Peer() override
    {
        // Unregister before the descriptor goes (and may be reused).
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    void Drop()
    {
        notifier_.setEnabled(false);
        idle_.stop();
        deleteLater();
    }

    int fd_;
    std::string data_;
    QSocketNotifier notifier_;
    QTimer idle_;
};

TSingleInstance::TSingleInstance() = default;

TSingleInstance::~TSingleInstance()
{
    if (listenFd_ >= 0) {
        delete listener_;
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

bool TSingleInstance::HandOver(const std::vector<std::string>& arguments)
{
    // A first start's folders reach the registry after the window's first
    // picture (the main window writes them).
    InitProgramPaths(PathsWrite::Later);
    if (MultipleInstancesAllowed())
        return false;
    const std::string folder = PrivateFolder();
    if (folder.empty())
        return false;
    const std::string base = folder + ProgramName + "-" + DisplayKey();
    sockaddr_un address;
    if (!SocketAddress(base + ".socket", address))
        return false;   // no socket can be made: like having no folder
    socketPath_ = base + ".socket";
    // Close-on-exec: the player process must not keep the lock alive.
    lockFd_ = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        socketPath_.clear();
        return false;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        return false;   // this start is the running player
    ::close(lockFd_);
    lockFd_ = -1;

    const int fd = ConnectToRunningPlayer(address);
    if (fd < 0) {
        // A player that holds the lock but never listens: start alone.
        socketPath_.clear();
        return false;
    }
    // The folder as the file system's bytes: a name that is not UTF-8 must
    // come back as the same folder.
    const std::string message = EncodeHandOver(CurrentFolder(), arguments);
    // Once written, the message waits in the socket until the running
    // player's window has time for it (it may be busy starting a file).
    const bool written = WriteAll(fd, message);
    ::close(fd);
    return written;
}

void TSingleInstance::Serve(TfrmMain& window)
{
    sockaddr_un address;
    if (lockFd_ < 0 || socketPath_.empty() || !SocketAddress(socketPath_, address))
        return;
    window_ = &window;
    // We hold the lock, so a socket file there was left by a player that
    // ended without removing it.
    ::unlink(socketPath_.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The mode before bind is the new file's: user only from its first
    // moment; chmod after it makes it exactly 0600 whatever the umask.
    bool bound = false;
    if (fd < 0 || ::fchmod(fd, 0600) != 0 ||
        !(bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        std::fprintf(stderr, "%s: %s\n", socketPath_.c_str(), std::strerror(errno));
        if (bound)
            ::unlink(socketPath_.c_str());
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listenFd_ = fd;
    listener_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &TSingleInstance::Accept);
}

void TSingleInstance::Accept()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* peer = new Peer(fd, this);
        connect(&peer->notifier_, &QSocketNotifier::activated, this, [this, peer] { Read(peer); });
        // What is still in the socket counts before the peer is given up.
        connect(&peer->idle_, &QTimer::timeout, this, [this, peer] {
            Read(peer);
            if (peer->notifier_.isEnabled())
                peer->Drop();
        });
        Read(peer);
    }
}

void TSingleInstance::Read(Peer* peer)
{
    if (!peer->notifier_.isEnabled())
        return;   // already dropped, waiting for deletion
    std::string& data = peer->data_;
    size_t at = 0;
    uint32_t total = 0;
    for (;;) {
        char chunk[16384];
        const ssize_t n = ::recv(peer->fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;   // wait for more
        if (n <= 0) {
            peer->Drop();   // ended or failed before the message was whole
            return;
        }
        peer->idle_.start();
        data.append(chunk, static_cast<size_t>(n));
        at = 0;
        if (!TakeLength(data, at, total))
            continue;
        if (total > MaxMessage) {
            peer->Drop();
            return;
        }
        if (data.size() >= static_cast<size_t>(total) + 4)
            break;
    }
    // Anything after the message is not ours to read.
    data.resize(static_cast<size_t>(total) + 4);
    std::string cwd;
    std::vector<std::string> arguments;
    const bool whole = DecodeHandOver(data, cwd, arguments);
    peer->Drop();
    if (!whole)
        return;
    // Not inside the socket's signal: opening a file lets pending events run.
    if (arguments.empty()) {
        BringToFront(window_);
        return;
    }
    QTimer::singleShot(0, window_, [window = window_, locations = AbsoluteLocations(arguments, cwd)] {
        window->OpenLocations(locations);
        BringToFront(window);
    });
}
