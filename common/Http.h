#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

// The bounds of one network operation, which may make several requests (a
// status check and the GET that follows it): every request ends by Deadline,
// a body larger than MaxBytes is refused, and setting Cancel ends the request
// in flight within about a second.
struct THttpLimits {
    std::chrono::steady_clock::time_point Deadline;
    std::size_t MaxBytes = 0;
    const std::atomic<bool>* Cancel = nullptr;

    // Limits whose time starts now.
    static THttpLimits Within(std::chrono::milliseconds total, std::size_t maxBytes,
                              const std::atomic<bool>* cancel = nullptr);
};

// True when the server answers the address with the status 200 or 302. The
// request carries the agent name "Check" and asks for a fresh answer (no
// cache); any other status, every failure and the end of the limits' time
// give false. The body is not read, so its size does not matter.
bool UrlReachable(const std::string& address, const THttpLimits& limits);

// Fetches the address into path when it is reachable. The body goes to a
// temporary file beside path that replaces path only once the transfer is
// complete, so a broken, late or too large transfer leaves the old file (or
// none) in place.
bool DownloadFile(const std::string& address, const std::string& path, const THttpLimits& limits);

struct THttpBody {
    enum Outcome { Received, TooLarge, Failed };
    Outcome Result = Failed;
    std::string Body;    // Received only
    std::string Error;   // Failed only: a one-line reason
};

// A GET whose body is kept in memory, refused once it would grow past the
// limits' MaxBytes.
THttpBody HttpGetBody(const std::string& address, const THttpLimits& limits);
