/*
 * Turns a file or an http(s) address into a RemoteFetchOutcome, with ParseRemoteDocument as the
 * common last step. A file is read on the calling thread, while RemoteConfigFetch downloads and
 * parses on a worker and posts the outcome. Worker, posted call and owner share the cancel flag by
 * shared_ptr, so it outlives whichever of them ends first.
 */
#include "services/remote_config_fetch.h"

#include <algorithm>
#include <cctype>

#include "platform/resources/resources.h"

namespace mivo {

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    // The length test keeps std::equal from reading past a shorter text.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

RemoteFetchOutcome ReadRemoteFile(const std::string& source, std::size_t maxBytes) {
    RemoteFetchOutcome outcome;
    const std::string path = StartsWithNoCase(source, "file://") ? source.substr(7) : source;
    const std::optional<std::vector<std::uint8_t>> bytes = Resources::ReadFile(path);
    if (!bytes) {
        outcome.problem = path + ": no such file, or it cannot be read";
        return outcome;
    }
    if (bytes->size() > maxBytes) {
        outcome.problem = path + ": the file is larger than " + std::to_string(maxBytes) + " bytes and was refused";
        return outcome;
    }
    return ParseRemoteDocument(std::string(bytes->begin(), bytes->end()));
}

bool IsRemoteAddress(const std::string& source) {
    return StartsWithNoCase(source, "http://") || StartsWithNoCase(source, "https://");
}

// Sets either the document and its text or the problem. "{}" is a valid document without keys;
// "[1]" and an empty text are problems.
RemoteFetchOutcome ParseRemoteDocument(std::string text) {
    RemoteFetchOutcome outcome;
    try {
        nlohmann::json document = nlohmann::json::parse(text);
        if (!document.is_object()) {
            outcome.problem = std::string("the document is a JSON ") + document.type_name() + ", not an object of keys";
            return outcome;
        }
        outcome.document = std::move(document);
        outcome.text = std::move(text);
    } catch (const nlohmann::json::exception& error) {
        outcome.problem = std::string("the document is not JSON: ") + error.what();
    }
    return outcome;
}

RemoteConfigFetch::RemoteConfigFetch(std::string source, HttpOptions options, MainThreadPoster post,
                                     std::function<void(RemoteFetchOutcome)> done) {
    // A bare pointer, kept valid by the worker's own copy of m_cancel.
    options.cancel = m_cancel.get();
    m_worker = std::thread([source = std::move(source), options, post, done = std::move(done), cancel = m_cancel,
                            finished = m_finished]() mutable {
        HttpResult result = HttpClient::Get(source, options);
        auto outcome = std::make_shared<RemoteFetchOutcome>();
        if (!result.Succeeded()) {
            // A 404 is a completed transfer whose description lacks the address, so it is added; a
            // transfer error already names it.
            outcome->problem = result.Completed() ? source + ": " + result.Describe() : result.error;
        } else {
            *outcome = ParseRemoteDocument(std::move(result.body));
        }
        finished->store(true);
        if (cancel->load()) return;
        post.Post([outcome, done = std::move(done), cancel] {
            // Checked again because the owner may be destroyed between the posting and this call.
            if (!cancel->load()) done(std::move(*outcome));
        });
    });
}

RemoteConfigFetch::~RemoteConfigFetch() {
    // The flag goes first; joining before it would wait for the transfer to end by itself.
    m_cancel->store(true);
    if (m_worker.joinable()) m_worker.join();
}

}  // namespace mivo
