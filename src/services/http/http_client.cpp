/*
 * Runs one blocking HTTP request through libcurl, on the calling thread, and reports the outcome
 * as an HttpResult instead of throwing for a failed transfer. Get and PostJson both go through
 * Perform, which differs only in whether a body is attached. During the transfer curl calls back
 * into WriteBody and CheckCancel, which share the Transfer on Perform's stack and can each end it
 * early.
 */
#include "services/http/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace mivo {

namespace {

void InitializeCurlOnce() {
    // curl_global_init is not thread-safe itself; every later call is.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool overLimit = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The limit is inclusive and checked before appending: with a limit of 100 and 80 bytes held,
    // 20 more are accepted and 30 are refused.
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.overLimit = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK. Without a cancel flag the
// transfer runs until it ends or times out.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    return transfer.cancel && transfer.cancel->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string TooLarge(const std::string& url, std::size_t limit) {
    return url + ": the answer is larger than " + std::to_string(limit) + " bytes and was refused";
}

HttpResult Perform(const std::string& url, const std::string* postJson, const HttpOptions& options) {
    InitializeCurlOnce();
    HttpResult result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = url + ": could not start a transfer";
        return result;
    }
    Transfer transfer;
    transfer.maxBodyBytes = options.maxBodyBytes;
    transfer.cancel = options.cancel;
    char curlError[CURL_ERROR_SIZE] = {};

    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);
    // Signals are the process's, not a worker's: timeouts must not use them.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Redirects are restricted as well, so an answer cannot send the transfer on to another scheme
    // such as file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeout.count()));
    // Lets curl refuse early when the server announces the length; WriteBody enforces the same
    // limit when it does not.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only while NOPROGRESS is 0, so cancelling depends on this
    // line.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "MivoCats/1");

    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (postJson) {
        headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        // curl keeps the pointer and copies neither the body nor the header list, so both must
        // live until curl_easy_perform returns. The explicit size keeps curl from looking for a
        // terminating zero.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postJson->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postJson->size()));
    }

    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    // CURLE_OK means the exchange finished, not that the server agreed: a 404 or 503 also returns
    // here, with its status and body and no error text.
    if (code == CURLE_OK) {
        result.body = std::move(transfer.body);
        return result;
    }
    // Tested first because a refusal by WriteBody reaches this point as a plain write error; only
    // the flag tells the real cause.
    if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = TooLarge(url, options.maxBodyBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = url + ": cancelled";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        result.error = url + ": more than " + std::to_string(options.maxRedirects) + " redirects";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = url + ": no answer within " + std::to_string(options.timeout.count()) + " ms";
    } else if (code == CURLE_PARTIAL_FILE) {
        result.error = url + ": the answer was cut short";
    } else {
        // The buffer stays empty when curl has no detail to add; the general text for the code
        // then stands in.
        result.error = url + ": " + (curlError[0] ? std::string(curlError) : std::string(curl_easy_strerror(code)));
    }
    return result;
}

}  // namespace

std::string HttpResult::Describe() const {
    // Without a completed exchange the error text is the description; otherwise the status is,
    // such as "HTTP 503".
    if (!Completed()) return error;
    return "HTTP " + std::to_string(status);
}

HttpResult HttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Perform(url, nullptr, options);
}

HttpResult HttpClient::PostJson(const std::string& url, const std::string& json, const HttpOptions& options) {
    return Perform(url, &json, options);
}

}  // namespace mivo
