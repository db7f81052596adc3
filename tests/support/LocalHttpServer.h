/*
 * Starts a Python script as a child process with pipes on its stdin and stdout, reads the port it
 * prints on its first line, and holds its stdin open as the sign to keep running. The destructor
 * closes that pipe, waits up to about five seconds for the child to exit, then kills it.
 * ClosedLoopbackPort gets a free loopback port by binding to port 0, reading back the port given
 * and closing the socket.
 */
#pragma once
// Runs tests/support/http_fixture.py on loopback for the lifetime of the object.
#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class LocalHttpServer {
public:
    explicit LocalHttpServer(const std::string& script)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        // In the child, in[0] becomes stdin and out[1] stdout; exit status 127 means python3 could
        // not be run.
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toServer_ = in[1];
        std::string line;
        char c;
        // Reads one byte at a time up to the first line feed, so nothing past the port line is
        // taken; a child that exits early ends the read with an empty line.
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line.push_back(c);
        ::close(out[0]);
        port_ = std::atoi(line.c_str());
        // An empty or non-numeric line gives 0 and is refused.
        if (port_ <= 0)
            throw std::runtime_error("the HTTP fixture did not start");
    }
    ~LocalHttpServer()
    {
        ::close(toServer_); // the server ends when its stdin closes
        int status = 0;
        // 50 polls 100 ms apart, about five seconds in all.
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                return;
            ::usleep(100000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    pid_t pid_ = -1;
    int toServer_ = -1;
    int port_ = 0;
};

// A port nothing listens on: bound once, then released.
inline int ClosedLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}
