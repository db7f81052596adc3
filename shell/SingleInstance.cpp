#include "SingleInstance.h"

#include "FilePaths.h"

#include "IniFile.h"
#include "MainWindow.h"
#include "ProgramPaths.h"
#include "TextUtil.h"
#include "X11Window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int ConnectWaitMs = 3000;   // the running player may still be starting
constexpr int WriteWaitMs = 2000;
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

bool PeerIsThisUser(qintptr fd)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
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

TSingleInstance::TSingleInstance() = default;

TSingleInstance::~TSingleInstance()
{
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

bool TSingleInstance::HandOver(const std::vector<std::string>& arguments)
{
    InitProgramPaths();
    if (MultipleInstancesAllowed())
        return false;
    const std::string folder = PrivateFolder();
    if (folder.empty())
        return false;
    const std::string base = folder + ProgramName + "-" + DisplayKey();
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

    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(QString::fromStdString(socketPath_));
        if (socket.waitForConnected(500))
            break;
        if (waited.elapsed() > ConnectWaitMs) {
            // A player that holds the lock but never listens: start alone.
            socketPath_.clear();
            return false;
        }
        QThread::msleep(50);
    }
    const std::string message = EncodeHandOver(QDir::currentPath().toStdString(), arguments);
    // Once written, the message waits in the socket until the running
    // player's window has time for it (it may be busy starting a file).
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(WriteWaitMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void TSingleInstance::Serve(TfrmMain& window)
{
    if (lockFd_ < 0 || socketPath_.empty())
        return;
    window_ = &window;
    // We hold the lock, so a socket file there was left by a player that
    // ended without removing it.
    QLocalServer::removeServer(QString::fromStdString(socketPath_));
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(socketPath_))) {
        std::fprintf(stderr, "%s: %s\n", socketPath_.c_str(), server_->errorString().toLocal8Bit().constData());
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
}

void TSingleInstance::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void TSingleInstance::Read(QLocalSocket* socket)
{
    // The socket keeps what has come until the whole message is there.
    const QByteArray head = socket->peek(4);
    std::string data(head.constData(), static_cast<size_t>(head.size()));
    size_t at = 0;
    uint32_t total = 0;
    if (!TakeLength(data, at, total))
        return;
    if (total > MaxMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < static_cast<qint64>(total) + 4)
        return;
    const QByteArray message = socket->read(static_cast<qint64>(total) + 4);
    data.assign(message.constData(), static_cast<size_t>(message.size()));
    std::string cwd;
    std::vector<std::string> arguments;
    if (!DecodeHandOver(data, cwd, arguments)) {
        socket->abort();
        return;
    }
    socket->disconnectFromServer();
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
