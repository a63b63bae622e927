#pragma once
// One fetch of the remote document from an http(s) address, on its own thread.
// The answer is parsed there too (a large document would cost a frame), and the
// outcome is posted to the main thread.
// The worker neither logs nor touches the store: the main thread does both with
// the outcome.
//
// Destroying the fetch cancels a transfer under way and joins the thread; an
// outcome not yet delivered is then dropped.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/main_thread_queue.h"
#include "services/http/http_client.h"

namespace mivo {

struct RemoteFetchOutcome {
    std::optional<nlohmann::json> document;  // a JSON object, when the fetch succeeded
    std::string text;                        // the document as fetched, for the cache
    std::string problem;                     // why there is no document
};

// True for "http://..." and "https://..." (any letter case of the scheme).
bool IsRemoteAddress(const std::string& source);

// Parses a fetched text: a JSON object, else the problem.
RemoteFetchOutcome ParseRemoteDocument(std::string text);

// Reads and parses a local document ("file://" or a path), refused above maxBytes.
RemoteFetchOutcome ReadRemoteFile(const std::string& source, std::size_t maxBytes);

class RemoteConfigFetch {
public:
    RemoteConfigFetch(std::string source, HttpOptions options, MainThreadPoster post,
                      std::function<void(RemoteFetchOutcome)> done);
    ~RemoteConfigFetch();
    RemoteConfigFetch(const RemoteConfigFetch&) = delete;
    RemoteConfigFetch& operator=(const RemoteConfigFetch&) = delete;

    // The worker has finished (its outcome may still wait for the next frame).
    bool Finished() const { return m_finished->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
    std::thread m_worker;
};

}  // namespace mivo
