#include "Http.h"

#include "DynamicLibrary.h"

// libcurl is opened when the first request is made, not linked: it brings
// some thirty libraries whose loading and relocation would otherwise delay
// every start of the player by several milliseconds. Only its types and
// constants come from the header.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long ConnectTimeoutSeconds = 15;
constexpr long StallSeconds = 30;   // a transfer slower than 1 byte/s this long is dead

// The functions this file calls, from the library opened at first use.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    bool Loaded = false;
};

const CurlApi& api()
{
    static const CurlApi loaded = [] {
        CurlApi a;
        void* library = OpenLibrary("libcurl.so.4", "libcurl");
        if (!library)
            return a;
        a.Loaded = BindSymbol(library, "curl_global_init", a.global_init)
            && BindSymbol(library, "curl_easy_init", a.easy_init)
            && BindSymbol(library, "curl_easy_setopt", a.easy_setopt)
            && BindSymbol(library, "curl_easy_perform", a.easy_perform)
            && BindSymbol(library, "curl_easy_getinfo", a.easy_getinfo)
            && BindSymbol(library, "curl_easy_cleanup", a.easy_cleanup)
            && BindSymbol(library, "curl_easy_strerror", a.easy_strerror)
            && BindSymbol(library, "curl_slist_append", a.slist_append)
            && BindSymbol(library, "curl_slist_free_all", a.slist_free_all);
        // The library stays loaded for the rest of the run.
        if (a.Loaded)
            a.global_init(CURL_GLOBAL_DEFAULT);
        return a;
    }();
    return loaded;
}

struct CurlDeleter {
    void operator()(CURL* c) const { api().easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* l) const { api().slist_free_all(l); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A handle limited to plain web requests, with the settings every request shares.
CurlHandle newRequest(const std::string& address)
{
    if (!api().Loaded)
        return CurlHandle();
    CurlHandle c(api().easy_init());
    if (!c)
        return c;
    api().easy_setopt(c.get(), CURLOPT_URL, address.c_str());
    api().easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    api().easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api().easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    api().easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    api().easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    api().easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, StallSeconds);
    return c;
}

size_t discardBody(char*, size_t, size_t, void*)
{
    return 0; // the status is known once the body starts; stop there
}

// Counts what arrives against the cap, whether or not the server said the
// length beforehand, and keeps it in memory or in a file.
struct BodySink {
    std::size_t limit = 0;
    std::size_t received = 0;
    bool overflow = false;
    std::string* memory = nullptr;
    FILE* file = nullptr;
};

size_t receiveBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    if (n > sink->limit - sink->received) {
        sink->overflow = true;
        return 0;
    }
    sink->received += n;
    if (sink->memory) {
        sink->memory->append(data, n);
        return n;
    }
    return std::fwrite(data, 1, n, sink->file);
}

int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

// Runs the request in what is left of the limits' time; a request that has
// no time left, or is cancelled already, is not started.
CURLcode perform(CURL* c, const THttpLimits& limits)
{
    using namespace std::chrono;
    const long long left = duration_cast<milliseconds>(limits.Deadline - steady_clock::now()).count();
    if (left <= 0)
        return CURLE_OPERATION_TIMEDOUT;
    if (limits.Cancel && limits.Cancel->load())
        return CURLE_ABORTED_BY_CALLBACK;
    api().easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    api().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    api().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
    api().easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(limits.Cancel));
    return api().easy_perform(c);
}

// A GET into the sink, capped at the limits' size: a promised length past the
// cap is refused before the body comes.
CURLcode performGet(CURL* c, const THttpLimits& limits, BodySink& sink)
{
    sink.limit = limits.MaxBytes;
    api().easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    api().easy_setopt(c, CURLOPT_WRITEFUNCTION, receiveBody);
    api().easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = perform(c, limits);
    if (rc == CURLE_FILESIZE_EXCEEDED)
        sink.overflow = true;
    return rc;
}

// The GET of a download or of a page: follows redirects, and a status of 400
// or more is a failure.
void setupGet(CURL* c)
{
    api().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api().easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    api().easy_setopt(c, CURLOPT_FAILONERROR, 1L);
}

} // namespace

THttpLimits THttpLimits::Within(std::chrono::milliseconds total, std::size_t maxBytes,
                                const std::atomic<bool>* cancel)
{
    return {std::chrono::steady_clock::now() + total, maxBytes, cancel};
}

bool UrlReachable(const std::string& address, const THttpLimits& limits)
{
    CurlHandle c = newRequest(address);
    if (!c)
        return false;
    HeaderList headers(api().slist_append(nullptr, "Cache-Control: no-cache"));
    if (headers)
        api().slist_append(headers.get(), "Pragma: no-cache");
    api().easy_setopt(c.get(), CURLOPT_USERAGENT, "Check");
    api().easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
    api().easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, discardBody);
    const CURLcode rc = perform(c.get(), limits);
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR)
        return false;
    long status = 0;
    if (api().easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return false;
    return status == 200 || status == 302;
}

bool DownloadFile(const std::string& address, const std::string& path, const THttpLimits& limits)
{
    if (!UrlReachable(address, limits))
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
    BodySink sink;
    sink.file = out;
    const CURLcode rc = performGet(c.get(), limits, sink);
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

THttpBody HttpGetBody(const std::string& address, const THttpLimits& limits)
{
    THttpBody result;
    CurlHandle c = newRequest(address);
    if (!c) {
        result.Error = "cannot create an HTTP request";
        return result;
    }
    std::string body;
    BodySink sink;
    sink.memory = &body;
    char error[CURL_ERROR_SIZE] = {};
    setupGet(c.get());
    api().easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = performGet(c.get(), limits, sink);
    if (sink.overflow) {
        result.Result = THttpBody::TooLarge;
        return result;
    }
    if (rc != CURLE_OK) {
        result.Error = error[0] ? error : api().easy_strerror(rc);
        return result;
    }
    result.Result = THttpBody::Received;
    result.Body = std::move(body);
    return result;
}
