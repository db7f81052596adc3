#pragma once
#include "PlayerProcess.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

// Lives in the GUI thread; the workers hand their work to it and wait.
class EngineDispatcher : public QObject {
public:
    using QObject::QObject;
};

// Created by InitPlayerEngine (needs the application object).
EngineDispatcher* Dispatcher();
void CreateDispatcher();

// Runs the work on the GUI thread and waits until it has finished.
void RunOnGuiThread(const std::function<void()>& work);

class TPlayerLaunch;

// Reads the player's output in chunks of at most 1024 bytes.
class TProcessorThread : public QThread {
public:
    TProcessorThread(TPlayerLaunch* launch, int outputFd, int stopFd);
    // Output not yet split into lines; touched by the GUI thread only during
    // a hand-over, while this thread waits.
    std::string Data;

protected:
    void run() override;

private:
    void readOutput();
    bool handOver(const char* bytes, size_t count);
    TPlayerLaunch* launch_;
    int outputFd_;
    int stopFd_;
};

// Waits for the player to end and hands PlayerExited to the GUI thread.
class TClientWaitThread : public QThread {
public:
    TClientWaitThread(TPlayerLaunch* launch, pid_t process);

protected:
    void run() override;

private:
    TPlayerLaunch* launch_;
    pid_t process_;
};

// One start of the player: its process, its pipes and its two workers. A
// launch is released only after both workers have ended, so nothing a worker
// touches goes away under it.
class TPlayerLaunch {
public:
    TPlayerLaunch();
    ~TPlayerLaunch();

    std::string Source;      // what was opened, as given to LaunchPlayer
    pid_t Process = -1;      // valid until Exited
    bool Exited = false;     // PlayerExited has run for this launch
    bool OutputEnded = false; // the reader has handed over its last output
    // Told to quit: what it still prints (status lines above all) no longer
    // reaches the parser.
    bool Quitting = false;
    UniqueFd Input;          // the player's standard input (our write end)
    UniqueFd Output;         // the player's standard output (our read end)
    UniqueFd StopReader;     // eventfd: asks the reader to finish
    std::unique_ptr<TClientWaitThread> WaitThread;
    std::unique_ptr<TProcessorThread> ReaderThread;
    bool ThreadsStarted = false;

    // Creates both workers suspended.
    void CreateThreads();
    void StartThreads();
    void AskReaderToStop();
    bool WorkersDone() const;
};
