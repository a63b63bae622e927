#include "core/game_trace.h"

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// nlohmann's dump escapes quotes, backslashes and control characters; "replace"
// turns bytes that are not UTF-8 into U+FFFD instead of throwing, so a bad song
// name can never stop the game.
void AppendString(std::string& out, std::string_view text) {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

GameTrace::Line::Line(std::string_view event) {
    m_text.reserve(128);
    m_text = "{\"event\":";
    AppendString(m_text, event);
}

void GameTrace::Line::Key(std::string_view key) {
    m_text += ',';
    AppendString(m_text, key);
    m_text += ':';
}

GameTrace::Line& GameTrace::Line::Field(std::string_view key, std::string_view value) {
    Key(key);
    AppendString(m_text, value);
    return *this;
}

template <class Number>
void GameTrace::Line::AppendNumber(std::string_view key, Number value) {
    Key(key);
    if (!std::isfinite(value)) {
        m_text += "null";  // JSON has no NaN or infinity
        return;
    }
    char buffer[32];  // the longest shortest-form double is 24 characters
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr);
}

GameTrace::Line& GameTrace::Line::Field(std::string_view key, double value) {
    AppendNumber(key, value);
    return *this;
}

GameTrace::Line& GameTrace::Line::Field(std::string_view key, float value) {
    AppendNumber(key, value);
    return *this;
}

GameTrace::Line& GameTrace::Line::Field(std::string_view key, std::int64_t value) {
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

GameTrace::Line& GameTrace::Line::Field(std::string_view key, bool value) {
    Key(key);
    m_text += value ? "true" : "false";
    return *this;
}

void GameTrace::Line::Write() {
    if (!GameTrace::Enabled()) return;
    if (Engine* engine = Engine::Current()) {
        Field("frame", static_cast<std::int64_t>(engine->GetTime().FrameCount()));
        Field("time", engine->GetTime().RealtimeSinceStartup());
    }
    m_text += "}\n";
    GameTrace::WriteLine(m_text);
}

bool GameTrace::Open(const std::string& path) {
    Close();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        PlatformLog::Error("Trace: cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    s_file = file;
    s_path = path;
    s_enabled = true;
    return true;
}

void GameTrace::Close() {
    s_enabled = false;
    if (s_file) std::fclose(s_file);
    s_file = nullptr;
    s_path.clear();
}

GameTrace::Line GameTrace::Event(std::string_view name) {
    assert(Enabled() && "GameTrace::Event called while the trace is off: guard it with Enabled()");
    return Line(name);
}

void GameTrace::WriteLine(const std::string& text) {
    if (!s_file) return;
    // Flushed per line: a crash loses nothing written before it.
    if (std::fputs(text.c_str(), s_file) < 0 || std::fflush(s_file) != 0) {
        // A full disk or a vanished device: say so once and stop tracing, the game goes on.
        PlatformLog::Error("Trace: writing '" + s_path + "' failed (" + std::strerror(errno) + "); trace stopped");
        Close();
    }
}

}  // namespace mivo
