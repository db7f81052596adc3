#include "Http.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long ConnectTimeoutSeconds = 15;
constexpr long StallSeconds = 30;   // a transfer slower than 1 byte/s this long is dead

// The update check runs on the GUI thread at start-up: an unreachable or
// stalled server may hold the window only a few seconds.
constexpr long CheckConnectSeconds = 3;
constexpr long CheckTotalSeconds = 10;   // the status request as a whole
constexpr long CheckStallSeconds = 10;   // a download that stops moving

void limitForCheck(CURL* c, bool wholeRequest)
{
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, CheckConnectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, CheckStallSeconds);
    if (wholeRequest)
        curl_easy_setopt(c, CURLOPT_TIMEOUT, CheckTotalSeconds);
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A handle limited to plain web requests, with the settings every request shares.
CurlHandle newRequest(const std::string& address)
{
    initCurlOnce();
    CurlHandle c(curl_easy_init());
    if (!c)
        return c;
    curl_easy_setopt(c.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, StallSeconds);
    return c;
}

size_t discardBody(char*, size_t, size_t, void*)
{
    return 0; // the status is known once the body starts; stop there
}

struct MemorySink {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    const size_t n = size * count;
    if (sink->body.size() + n > sink->limit) {
        sink->overflow = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

// The GET of a download or of a page: follows redirects, and a status of 400
// or more is a failure.
void setupGet(CURL* c)
{
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
}

} // namespace

bool UrlReachable(const std::string& address)
{
    CurlHandle c = newRequest(address);
    if (!c)
        return false;
    HeaderList headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    if (headers)
        curl_slist_append(headers.get(), "Pragma: no-cache");
    limitForCheck(c.get(), true);
    curl_easy_setopt(c.get(), CURLOPT_USERAGENT, "Check");
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, discardBody);
    const CURLcode rc = curl_easy_perform(c.get());
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR)
        return false;
    long status = 0;
    if (curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return false;
    return status == 200 || status == 302;
}

bool DownloadFile(const std::string& address, const std::string& path)
{
    if (!UrlReachable(address))
        return false;
    CurlHandle c = newRequest(address);
    if (!c)
        return false;

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    setupGet(c.get());
    // The updater may be large: only a stalled transfer is given up.
    limitForCheck(c.get(), false);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, out);
    const CURLcode rc = curl_easy_perform(c.get());
    const bool written = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    if (rc != CURLE_OK || !written || !closed) {
        ::unlink(temp.c_str());
        return false;
    }
    // mkstemp makes the file private; a downloaded file gets the usual rights.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

THttpBody HttpGetBody(const std::string& address, std::size_t maxBytes)
{
    THttpBody result;
    CurlHandle c = newRequest(address);
    if (!c) {
        result.Error = "cannot create an HTTP request";
        return result;
    }
    MemorySink sink;
    sink.limit = maxBytes;
    char error[CURL_ERROR_SIZE] = {};
    setupGet(c.get());
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c.get());
    if (sink.overflow) {
        result.Result = THttpBody::TooLarge;
        return result;
    }
    if (rc != CURLE_OK) {
        result.Error = error[0] ? error : curl_easy_strerror(rc);
        return result;
    }
    result.Result = THttpBody::Received;
    result.Body = std::move(sink.body);
    return result;
}
