#pragma once
#include <QObject>

#include <string>
#include <vector>

class QSocketNotifier;
class TfrmMain;

// One running player per user and display unless "GENERALMULTIEXECUTE"
// allows more: a later start hands its command line to the running player
// and ends. The running player holds a lock file, which the kernel releases
// however the process ends, and listens on a local socket beside it, in a
// folder only the user can enter; a socket left by a crash is replaced.
// Plain Unix-domain sockets: Qt Network would cost every start its load.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    TSingleInstance();
    ~TSingleInstance() override;

    // True when a running player took the arguments; this start then ends.
    bool HandOver(const std::vector<std::string>& arguments);
    // Opens later starts' command lines in the window, when this start is
    // the running player.
    void Serve(TfrmMain& window);

private:
    class Peer;
    void Accept();
    void Read(Peer* peer);

    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    QSocketNotifier* listener_ = nullptr;
    TfrmMain* window_ = nullptr;
};

// What goes over the socket: the caller's current folder, then the
// arguments; a length in front so the reader knows when it has all.
std::string EncodeHandOver(const std::string& cwd, const std::vector<std::string>& arguments);
// False while `data` is still incomplete; true with the fields once whole.
bool DecodeHandOver(const std::string& data, std::string& cwd, std::vector<std::string>& arguments);
