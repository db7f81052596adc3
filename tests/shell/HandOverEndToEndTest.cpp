// The hand-over at the socket: the built player as the running one with the
// test as an odd later start, and the built player as the later start with
// the test standing in for the running one.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

Strings operator+(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The message as written here, independently of the player's own encoder:
// a big-endian length, then the field count, then each field with its
// length; the first field is the later start's folder.
void putLength(std::string& out, uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xff));
}

std::string framed(const std::string& body)
{
    std::string out;
    putLength(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string handOverMessage(const std::string& cwd, const Strings& arguments)
{
    std::string body;
    putLength(body, static_cast<uint32_t>(arguments.size() + 1));
    for (const std::string& field : Strings{cwd} + arguments) {
        putLength(body, static_cast<uint32_t>(field.size()));
        body += field;
    }
    return framed(body);
}

uint32_t lengthAt(const std::string& data, size_t at)
{
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i)
        n = n << 8 | static_cast<unsigned char>(data.at(at + i));
    return n;
}

// The fields of a whole message (folder first); empty when malformed.
Strings fieldsOf(const std::string& message)
{
    if (message.size() < 8 || lengthAt(message, 0) != message.size() - 4)
        return {};
    Strings fields;
    size_t at = 8;
    for (uint32_t i = 0, count = lengthAt(message, 4); i < count; ++i) {
        if (message.size() < at + 4 || message.size() < at + 4 + lengthAt(message, at))
            return {};
        fields.push_back(message.substr(at + 4, lengthAt(message, at)));
        at += 4 + fields.back().size();
    }
    return at == message.size() ? fields : Strings{};
}

// Where the running player of this display listens and locks, beside each
// other in the runtime folder.
std::string runtimeBase(const std::string& runtimeFolder)
{
    std::string key = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    return runtimeFolder + "/tovanplayer/TovanPlayer-" + key;
}

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Close-on-exec, so the players the test starts do not hold them.
int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool sendAll(int fd, const std::string& data)
{
    for (size_t at = 0; at < data.size();) {
        const ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the other end closes the connection (true) or the time runs
// out (false); what arrived goes to `data` when given.
bool readUntilClosed(int fd, int timeoutMs, std::string* data = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno == ECONNRESET))
            return true;
        if (n > 0 && data)
            data->append(buffer, static_cast<size_t>(n));
    }
}

bool closedByPeer(int fd, int timeoutMs)
{
    return readUntilClosed(fd, timeoutMs);
}

// Everything up to the other end's close, or up to the time.
std::string readToEnd(int fd, int timeoutMs)
{
    std::string data;
    readUntilClosed(fd, timeoutMs, &data);
    return data;
}

class HandOverSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop::displayAvailable())
            GTEST_SKIP() << "needs an X display";
        first_ = desktop::solidClip("0x00c000");
        second_ = desktop::solidClip("0x0000c0");
        ASSERT_FALSE(first_.empty());
        ASSERT_FALSE(second_.empty());
        home_ = desktop::makeHome();
        ASSERT_FALSE(home_.empty());
    }
    void TearDown() override
    {
        if (!home_.empty())
            desktop::removeHome(home_);
    }

    // The first start, playing the first clip; null when it did not.
    std::unique_ptr<desktop::Program> startRunningPlayer()
    {
        auto running = std::make_unique<desktop::Program>(desktop::Program::Options{.args = {first_}, .home = home_});
        if (running->mainWindow() == 0 ||
            !desktop::waitUntil([&] { return desktop::playingFile(*running) == first_; }, 20000)) {
            ADD_FAILURE() << running->stderrText();
            return nullptr;
        }
        return running;
    }

    std::string first_, second_, home_;
};

TEST_F(HandOverSocket, TheRunningPlayerListensUserOnlyAndOpensAMessageThatComesInPieces)
{
    const auto running = startRunningPlayer();
    ASSERT_TRUE(running);
    const std::string socketPath = runtimeBase(home_ + "/runtime") + ".socket";
    struct stat st {};
    ASSERT_EQ(::lstat(socketPath.c_str(), &st), 0) << socketPath;
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(st.st_uid, ::getuid());

    const int fd = connectTo(socketPath);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // A name relative to the folder in the message, not the player's.
    const std::string message = handOverMessage(desktop::folderOf(second_), {desktop::baseName(second_)});
    // The length a byte at a time, then the body in two writes, the last
    // byte held back.
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(sendAll(fd, message.substr(i, 1)));
        sleepMs(100);
    }
    const size_t half = 4 + (message.size() - 4) / 2;
    ASSERT_TRUE(sendAll(fd, message.substr(4, half - 4)));
    sleepMs(300);
    ASSERT_TRUE(sendAll(fd, message.substr(half, message.size() - 1 - half)));
    sleepMs(1000);
    EXPECT_EQ(desktop::playingFile(*running), first_) << "opened before the message was whole";
    ASSERT_TRUE(sendAll(fd, message.substr(message.size() - 1)));
    EXPECT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(*running) == second_; }, 20000)) << running->stderrText();
    EXPECT_TRUE(closedByPeer(fd, 5000));
    ::close(fd);
}

TEST_F(HandOverSocket, PeersThatSendNoGoodMessageAreDroppedAndALaterStartStillHandsOver)
{
    const auto running = startRunningPlayer();
    ASSERT_TRUE(running);
    const std::string socketPath = runtimeBase(home_ + "/runtime") + ".socket";
    const std::string good = handOverMessage("/", {second_});
    struct Case {
        const char* Name;
        std::string Data;
        bool EndWriting;   // the peer says it has no more
    };
    std::string noFields, shortField;
    putLength(noFields, 0);
    putLength(shortField, 1);
    putLength(shortField, 100);
    const Case cases[] = {
        {"longer than a mebibyte", framed(std::string(4096, 'x')).replace(0, 4, "\x00\x20\x00\x01", 4), false},
        {"no fields", framed(noFields), false},
        {"a field longer than the message", framed(shortField + "abcd"), false},
        {"ends half way", good.substr(0, good.size() / 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int fd = connectTo(socketPath);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_TRUE(sendAll(fd, c.Data));
        if (c.EndWriting)
            ::shutdown(fd, SHUT_WR);
        // Well inside the limit for a peer that has gone quiet.
        EXPECT_TRUE(closedByPeer(fd, 5000));
        ::close(fd);
    }
    EXPECT_EQ(desktop::playingFile(*running), first_);

    // Half a length, then nothing: it waits while a real later start comes.
    const int silent = connectTo(socketPath);
    ASSERT_GE(silent, 0) << std::strerror(errno);
    const auto silentSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(sendAll(silent, good.substr(0, 2)));
    {
        desktop::Program later({.args = {desktop::baseName(second_)}, .cwd = desktop::folderOf(second_), .home = home_});
        int status = -1;
        ASSERT_TRUE(later.waitExit(15000, &status)) << later.stderrText();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(*running) == second_; }, 20000))
            << running->stderrText();
    }
    // Then it is let go rather than kept for ever.
    EXPECT_TRUE(closedByPeer(silent, 30000));
    const auto held = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - silentSince);
    std::printf("a silent peer was let go after %lld s\n", static_cast<long long>(held.count()));
    ::close(silent);
    EXPECT_TRUE(running->running());
}

// The test holds the lock as a running player would, and listens (or not)
// at the socket.
TEST_F(HandOverSocket, ALaterStartHandsItsLineToTheRunningPlayerOrStartsAlone)
{
    const Strings bigArguments(6, std::string(100000, 'n'));
    struct Case {
        const char* Name;
        int ListenAfterMs;   // -1: never listens
        bool Reads;          // false: accepts and closes with the message half read
        Strings Arguments;
        bool OddFolder = false;   // the later start runs in a folder whose name is no UTF-8
    };
    const Case cases[] = {
        {"listening already", 0, true, {"clip one.mp4", "/abs/two.mkv", "http://h/a?b=c"}},
        {"listening after a second", 1000, true, {"clip one.mp4"}},
        {"no arguments", 0, true, {}},
        {"never listening", -1, true, {}},
        {"closing without reading", 0, false, bigArguments},
        {"from a folder named in code page 949", 0, true, {"clip one.mp4"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string home = desktop::makeHome();
        ASSERT_FALSE(home.empty());
        ::mkdir((home + "/runtime/tovanplayer").c_str(), 0700);
        const std::string base = runtimeBase(home + "/runtime");
        const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        // "한글" in code page 949: the name goes over as its bytes.
        const std::string cwd = c.OddFolder ? home + "/\xc7\xd1\xb1\xdb" : desktop::folderOf(first_);
        if (c.OddFolder)
            ASSERT_EQ(::mkdir(cwd.c_str(), 0700), 0);
        {
            desktop::Program later({.args = c.Arguments, .cwd = cwd, .home = home});
            int listener = -1;
            if (c.ListenAfterMs >= 0) {
                sleepMs(c.ListenAfterMs);
                listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_un address = addressOf(base + ".socket");
                ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                ASSERT_EQ(::listen(listener, 4), 0);
            }
            if (listener >= 0) {
                pollfd p{listener, POLLIN, 0};
                ASSERT_EQ(::poll(&p, 1, 15000), 1) << later.stderrText();
                const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                ASSERT_GE(peer, 0);
                if (c.Reads) {
                    const std::string message = readToEnd(peer, 10000);
                    EXPECT_EQ(fieldsOf(message), Strings{cwd} + c.Arguments) << message.size();
                } else {
                    // The later start is stuck on a full socket when it goes.
                    sleepMs(500);
                    char buffer[4096];
                    ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
                }
                ::close(peer);
            }
            if (c.Reads && listener >= 0) {
                int status = -1;
                ASSERT_TRUE(later.waitExit(15000, &status)) << later.stderrText();
                EXPECT_EQ(status, 0);
                EXPECT_TRUE(later.windows().empty());
            } else {
                // Nobody took the line: it is a player of its own, not dead.
                EXPECT_NE(later.mainWindow(20000), 0u) << later.stderrText();
                EXPECT_TRUE(later.running());
            }
            if (listener >= 0)
                ::close(listener);
        }
        ::close(lock);
        desktop::removeHome(home);
    }
}

TEST_F(HandOverSocket, ARuntimeFolderTooDeepForASocketNameLeavesEveryStartOnItsOwn)
{
    // The player's folder there still fits a socket address, its socket's
    // name does not: a cut name would be a working socket in that folder.
    ASSERT_LT(home_.size(), 80u);
    const std::string runtime = home_ + "/" + std::string(89 - home_.size(), 'r');
    const std::string socketPath = runtimeBase(runtime) + ".socket";
    ASSERT_LT(socketPath.rfind('/') + 4, sizeof(sockaddr_un::sun_path));
    ASSERT_GE(socketPath.size(), sizeof(sockaddr_un::sun_path));
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const std::pair<std::string, std::string> env{"XDG_RUNTIME_DIR", runtime};
    desktop::Program running({.args = {first_}, .home = home_, .env = {env}});
    ASSERT_NE(running.mainWindow(), 0u) << running.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(running) == first_; }, 20000)) << running.stderrText();
    desktop::Program later({.args = {second_}, .home = home_, .env = {env}});
    EXPECT_NE(later.mainWindow(), 0u) << later.stderrText();
    EXPECT_TRUE(desktop::waitUntil([&] { return desktop::playingFile(later) == second_; }, 20000)) << later.stderrText();
    EXPECT_EQ(desktop::playingFile(running), first_);
}

} // namespace
