#pragma once
#include "UpdateCheck.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QObject;

// One update check on a thread of its own, so that a slow or silent server
// never holds the window. The answer is handed to the thread that started the
// check, through its event loop. Destroying the object cancels the request in
// flight and waits for the thread, which the cancellation bounds to about a
// second; an answer not yet handed over is dropped.
//
// With a check program set (the player sets its own executable), the network
// half runs in that program as a process of its own: the HTTP and TLS
// libraries then never load into the player, and the process ends with the
// check. Without one it runs on the thread itself.
class TUpdateCheckThread {
public:
    using AnswerHandler = std::function<void(const TUpdateAnswer&)>;

    TUpdateCheckThread(TUpdateQuery query, AnswerHandler onAnswer);
    ~TUpdateCheckThread();
    TUpdateCheckThread(const TUpdateCheckThread&) = delete;
    TUpdateCheckThread& operator=(const TUpdateCheckThread&) = delete;

private:
    std::atomic<bool> cancel_{false};
    std::unique_ptr<QObject> receiver_;   // lives on the starting thread
    std::thread thread_;
};

// The program later checks run in; empty runs them in this process.
void SetUpdateCheckProgram(std::string program);

// Asks the server through the check program: the program is started with the
// query and TextPath on its command line and prints the answer. A program
// that cannot be started, fails or prints no answer gives no update. Setting
// cancel ends the program (it first gets a second to end its transfer).
TUpdateAnswer AskUpdateServerInProcess(const std::string& program, const TUpdateQuery& query,
                                       const std::atomic<bool>* cancel = nullptr);

// The check program's side. When argv is a check program's command line,
// runs the check, prints the answer and returns the exit status; otherwise
// returns -1 and touches nothing.
int RunUpdateCheckFromCommandLine(int argc, char* argv[]);
