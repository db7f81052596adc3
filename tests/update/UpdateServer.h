/*
 * Runs the update-folder script under python3 as a child process for the lifetime of an
 * UpdateServer. The constructor learns the port from a file the script writes next to the root
 * folder, and the destructor terminates and reaps the child. url() joins that loopback port with a
 * folder path. trickling() reads a counter the script keeps in a second side file.
 * closedLoopbackPort picks a loopback port with nothing listening on it.
 */
#pragma once
// The update folder server of tests/update/update_server.py on loopback, for
// the lifetime of the object.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef UPDATE_SERVER_SCRIPT
#error "UPDATE_SERVER_SCRIPT must name tests/update/update_server.py"
#endif

class UpdateServer {
public:
    explicit UpdateServer(std::string root)
        : root_(std::move(root))
    {
        const std::string portFile = root_ + ".port";
        // The child process is replaced by python3 running the script with the root and port-file
        // paths. Exit status 127 marks a failed exec.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("python3", "python3", UPDATE_SERVER_SCRIPT, root_.c_str(), portFile.c_str(), nullptr);
            ::_exit(127);
        }
        // The loop polls every 25 ms up to 200 times, about 5 s in all. If the file never appears,
        // port_ stays 0, which the tests check through port().
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            const std::string text = readText(portFile);
            if (!text.empty())
                port_ = std::stoi(text);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~UpdateServer()
    {
        // pid_ stays -1 when fork failed, so no signal is sent. waitpid reaps the terminated
        // child.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& folder) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + folder;
    }
    const std::string& root() const { return root_; }
    // How many answers of /trickle/ are being sent at the moment.
    int trickling() const
    {
        const std::string text = readText(root_ + ".port.trickling");
        // A missing or empty counter file counts as zero answers.
        return text.empty() ? 0 : std::stoi(text);
    }

private:
    static std::string readText(const std::string& path)
    {
        std::ifstream in(path);
        // A file that cannot be opened yields an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port nothing listens on: bound once by us, then released.
inline int closedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads. Closing
    // the socket releases it. If bind or getsockname fails, the function returns 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

