#pragma once
#include <cstddef>
#include <string>

// True when the server answers the address with the status 200 or 302. The
// request carries the agent name "Check" and asks for a fresh answer (no
// cache); any other status and every failure give false.
bool UrlReachable(const std::string& address);

// Fetches the address into path when it is reachable. The body goes to a
// temporary file beside path that replaces path only once the transfer is
// complete, so a broken transfer leaves the old file (or none) in place.
bool DownloadFile(const std::string& address, const std::string& path);

struct THttpBody {
    enum Outcome { Received, TooLarge, Failed };
    Outcome Result = Failed;
    std::string Body;    // Received only
    std::string Error;   // Failed only: a one-line reason
};

// A GET whose body is kept in memory, refused once it grows past maxBytes.
THttpBody HttpGetBody(const std::string& address, std::size_t maxBytes);
