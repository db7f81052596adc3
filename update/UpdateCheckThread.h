#pragma once
#include "UpdateCheck.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

// One update check on a thread of its own, so that a slow or silent server
// never holds the window. The answer is handed to the thread that started the
// check, through its event loop. Destroying the object cancels the request in
// flight and waits for the thread, which the cancellation bounds to about a
// second; an answer not yet handed over is dropped.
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
