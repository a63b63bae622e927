#pragma once
// A real HTTP server on a free localhost port, for tests of the code that talks
// HTTP: the test says what each path answers (body, status, a delay, a body cut
// short, no announced length, a redirect) and reads back what arrived.
//
//     LocalHttpServer server;
//     server.Serve("/config.json", {.body = R"({"max_life": 3})"});
//     HttpResult got = HttpClient::Get(server.Url("/config.json"));
//
// Any method is answered; a path nobody set answers 404. Stop() closes the port
// (a client then fails to connect) and Start() opens the same port again, for a
// server that goes away and comes back. A delayed answer ends early when the
// server stops, so no test waits out a delay.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mivo::test {

struct HttpAnswer {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    // Before anything of the answer is sent.
    std::chrono::milliseconds delay{0};
    // Announces the whole body's length, sends only this many bytes, then closes.
    std::optional<std::size_t> cutAfter{};
    // Sends the body in chunks without announcing its length.
    bool chunked = false;
    // A path on this server or a whole address; the status becomes 302 unless it is a 3xx.
    std::string redirectTo{};
};

struct HttpRequestSeen {
    std::string method;
    std::string path;
    std::string body{};
    std::string contentType;
};

// Holds the answers of the paths it serves until the test opens it: what a slow
// server looks like, without a delay that a test would have to wait out.
//     AnswerGate gate;
//     server.ServeWith("/config", gate.Answer({.body = document}));
//     ... frames run, nothing answered ...
//     gate.Open();
class AnswerGate {
public:
    ~AnswerGate() { Open(); }
    void Open();
    // The handler: waits for Open, then gives `answer`.
    std::function<HttpAnswer(const HttpRequestSeen&)> Answer(HttpAnswer answer);

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

class LocalHttpServer {
public:
    // Listening on 127.0.0.1 when the constructor returns.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, HttpAnswer answer);
    // Decided per request (an answer that changes with each call, or a counter).
    void ServeWith(const std::string& path, std::function<HttpAnswer(const HttpRequestSeen&)> answer);

    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path) const;
    int Port() const;

    // Every request that reached a handler, in arrival order.
    std::vector<HttpRequestSeen> Requests() const;
    std::size_t RequestCount(const std::string& path) const;

    void Stop();
    void Start();
    bool Running() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace mivo::test
