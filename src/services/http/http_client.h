#pragma once
// A small HTTP(S) client over libcurl for the services that talk to our servers
// (remote values, the analytics upload). One call is one blocking transfer: call
// it from a worker thread, never from a frame. Any number of threads may call at
// once; each call has its own connection and nothing is shared but curl's global
// set-up, done once.
//
// What a call refuses, each with an error text naming the address:
// - an answer body above `maxBodyBytes` (announced or streamed), so a wrong or
//   hostile server cannot fill memory;
// - more than `maxRedirects` redirects (a redirect loop ends there);
// - no answer within `timeout`, connection included;
// - a body cut short (the connection closed before the announced length);
// - any scheme but http and https, also after a redirect.
// A server's error status (404, 500) is not a transfer error: the result carries
// the status and the body, and Succeeded() tells a 2xx answer apart.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace mivo {

struct HttpOptions {
    std::chrono::milliseconds timeout{10000};
    // The remote configuration document is small; anything near this is a fault.
    std::size_t maxBodyBytes = 1024 * 1024;
    long maxRedirects = 3;
    // When set and true, the transfer stops at its next progress check (about
    // once a second at worst, usually much sooner) with an error: the owner is
    // shutting down and will not wait out the timeout.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
    long status = 0;     // the last answer's status; 0 when none came
    std::string body;    // empty when the transfer failed
    std::string error;   // empty when the transfer completed

    bool Completed() const { return error.empty(); }
    bool Succeeded() const { return Completed() && status >= 200 && status < 300; }
    // "HTTP 500" / the transfer error: what a log line says went wrong.
    std::string Describe() const;
};

class HttpClient {
public:
    HttpClient() = delete;

    static HttpResult Get(const std::string& url, const HttpOptions& options = {});
    // Sends `json` with Content-Type application/json.
    static HttpResult PostJson(const std::string& url, const std::string& json, const HttpOptions& options = {});
};

}  // namespace mivo
