/*
 * Runs an httplib server on its own thread and answers each request from a table of handlers keyed
 * by path. Open binds the port and starts the accept loop; Answer then records each request, runs
 * the path's handler and turns its HttpAnswer into a full, cut, chunked or redirected response;
 * Close ends the waits, the loop and the thread, in that order. The state's mutex guards the
 * table, the recorded requests and the stop flag, which server threads share with the test.
 * AnswerGate blocks inside a handler on a mutex of its own, which Close does not wake.
 */
#include "support/local_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mivo::test {

namespace {
// Used for chunked bodies only: 150000 bytes go out as 65536, 65536 and 18928.
constexpr std::size_t kChunkBytes = 64 * 1024;
}

// Handlers, recorded requests and the port outlive a Close, so a server started again answers as
// before and Url still works while it is stopped.
struct LocalHttpServer::State {
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopRequested = false;
    std::map<std::string, std::function<HttpAnswer(const HttpRequestSeen&)>> handlers;
    std::vector<HttpRequestSeen> requests;
    int port = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;

    void Answer(const httplib::Request& request, httplib::Response& response);
    void Open(int wantedPort);
    void Close();
};

void LocalHttpServer::State::Answer(const httplib::Request& request, httplib::Response& response) {
    HttpRequestSeen seen{request.method, request.path, request.body, request.get_header_value("Content-Type")};
    std::function<HttpAnswer(const HttpRequestSeen&)> handler;
    {
        // The request is recorded before the lookup, so a 404 counts too. The handler is copied
        // and run after the lock is gone: it may block for long, or call Serve or Requests, which
        // take this same mutex.
        std::lock_guard lock(mutex);
        requests.push_back(seen);
        const auto found = handlers.find(request.path);
        if (found != handlers.end()) handler = found->second;
    }
    if (!handler) {
        response.status = 404;
        response.set_content("no such path", "text/plain");
        return;
    }
    HttpAnswer answer = handler(seen);
    if (answer.delay.count() > 0) {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so other requests go on. The flag is tested before the first
        // sleep as well, so a delay asked for during a stop ends at once.
        stopping.wait_for(lock, answer.delay, [this] { return stopRequested; });
    }
    response.status = answer.status;
    if (!answer.redirectTo.empty()) {
        // The default 200 becomes 302, while a 307 stays. A redirect returns without a body, so
        // cutAfter and chunked have no effect on it.
        if (answer.status < 300 || answer.status >= 400) response.status = 302;
        const bool whole = answer.redirectTo.find("://") != std::string::npos;
        response.set_header("Location", whole ? answer.redirectTo
                                              : "http://127.0.0.1:" + std::to_string(port) + answer.redirectTo);
        return;
    }
    // httplib calls the providers after this method has returned, so they share ownership of the
    // body.
    auto body = std::make_shared<std::string>(std::move(answer.body));
    if (answer.cutAfter) {
        // With 10 bytes and a cut at 4, the length announced is 10, the first call writes 4 and
        // the next returns false. A cut beyond the end sends the whole body.
        const std::size_t cut = std::min(*answer.cutAfter, body->size());
        response.set_content_provider(body->size(), answer.contentType,
                                      [body, cut](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          if (offset >= cut) return false;  // closes the connection
                                          sink.write(body->data() + offset, std::min(length, cut - offset));
                                          return true;
                                      });
    } else if (answer.chunked) {
        response.set_chunked_content_provider(answer.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            sink.write(body->data() + offset, std::min(kChunkBytes, body->size() - offset));
            return true;
        });
    } else {
        response.set_content(*body, answer.contentType);
    }
}

void LocalHttpServer::State::Open(int wantedPort) {
    server = std::make_unique<httplib::Server>();
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    };
    server->Get(".*", handle);
    server->Post(".*", handle);
    server->Put(".*", handle);
    server->Delete(".*", handle);
    {
        std::lock_guard lock(mutex);
        // Without this, delays after a restart would end at once.
        stopRequested = false;
    }
    // The socket listens once bound: a client may connect before the accept loop runs.
    if (wantedPort == 0) {
        port = server->bind_to_any_port("127.0.0.1");
    } else if (server->bind_to_port("127.0.0.1", wantedPort)) {
        port = wantedPort;
    } else {
        port = -1;
    }
    if (port <= 0) throw std::runtime_error("the local HTTP server found no port to listen on");
    // The thread holds a plain pointer, so the server must live until the join in Close.
    listener = std::thread([server = server.get()] { server->listen_after_bind(); });
}

// Does nothing when already closed, so the destructor may follow a Stop.
void LocalHttpServer::State::Close() {
    if (!server) return;
    {
        std::lock_guard lock(mutex);
        stopRequested = true;
    }
    stopping.notify_all();
    // The accept loop may not have begun yet; stop() must come after it has, or
    // it would be lost and the loop would run on.
    while (listener.joinable() && !server->is_running()) std::this_thread::yield();
    server->stop();
    // The loop ends only after the handlers in progress do, so a gate with a request waiting must
    // be opened before the server stops.
    if (listener.joinable()) listener.join();
    server.reset();
}

void AnswerGate::Open() {
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

// The handler keeps a pointer to the gate, which must outlive its calls. Once opened, the gate
// stays open and later requests pass straight through.
std::function<HttpAnswer(const HttpRequestSeen&)> AnswerGate::Answer(HttpAnswer answer) {
    return [this, answer = std::move(answer)](const HttpRequestSeen&) {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
        return answer;
    };
}

LocalHttpServer::LocalHttpServer() : m_state(std::make_unique<State>()) { m_state->Open(0); }

LocalHttpServer::~LocalHttpServer() { m_state->Close(); }

void LocalHttpServer::Serve(const std::string& path, HttpAnswer answer) {
    ServeWith(path, [answer = std::move(answer)](const HttpRequestSeen&) { return answer; });
}

void LocalHttpServer::ServeWith(const std::string& path, std::function<HttpAnswer(const HttpRequestSeen&)> answer) {
    std::lock_guard lock(m_state->mutex);
    // Replaces an earlier handler for the path; a request already being answered keeps its copy of
    // the old one.
    m_state->handlers[path] = std::move(answer);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_state->port) + path;
}

int LocalHttpServer::Port() const { return m_state->port; }

std::vector<HttpRequestSeen> LocalHttpServer::Requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

std::size_t LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_state->mutex);
    return static_cast<std::size_t>(std::count_if(m_state->requests.begin(), m_state->requests.end(),
                                                  [&](const HttpRequestSeen& seen) { return seen.path == path; }));
}

void LocalHttpServer::Stop() { m_state->Close(); }

void LocalHttpServer::Start() {
    // Asks for the port of the last Open, so addresses handed out before the stop stay valid.
    if (!m_state->server) m_state->Open(m_state->port);
}

bool LocalHttpServer::Running() const { return m_state->server != nullptr; }

}  // namespace mivo::test
