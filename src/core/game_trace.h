#pragma once
// The trace of a run: one JSON object per line for each game event, written to
// the file given with `mivocats --trace FILE`, so a script (or a person) can see
// what the game did and when without reading the log.
//
//   {"event":"state","state":"Playing","from":"ActionPhase","clock":1.234,"frame":123,"time":2.05}
//
// Off by default, and then it costs one branch on a static flag: callers write
//
//   if (GameTrace::Enabled()) GameTrace::Event("state").Field("state", "Playing").Write();
//
// so no text is built unless the trace is open. Write() adds "frame" (frames run so
// far) and "time" (real seconds since start) from Engine::Current() when an engine
// runs; callers must not pass those two keys themselves. Every line is flushed at
// once, so a run that crashes still leaves the trace up to its last event.
// Keys and strings are escaped as JSON needs (quotes, backslashes, control
// characters); bytes that are not UTF-8 become U+FFFD.
//
// Opened and closed by the program's start-up (game_app.cpp); the event writers
// are in GameTraceListener and in the parts of the game that own an event.
// Main thread only.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mivo {

class GameTrace {
public:
    // One line being built. Made only by Event(); Write() ends it.
    class Line {
    public:
        Line& Field(std::string_view key, std::string_view value);
        Line& Field(std::string_view key, const char* value) { return Field(key, std::string_view(value)); }
        Line& Field(std::string_view key, const std::string& value) { return Field(key, std::string_view(value)); }
        // Shortest text that reads back to the same double; NaN and infinities give null.
        Line& Field(std::string_view key, double value);
        // A float as the float it is: 41.3f gives 41.3, not 41.29999923706055.
        Line& Field(std::string_view key, float value);
        Line& Field(std::string_view key, std::int64_t value);
        Line& Field(std::string_view key, int value) { return Field(key, static_cast<std::int64_t>(value)); }
        Line& Field(std::string_view key, bool value);
        // Adds "frame" and "time", writes the line and flushes it. Does nothing when
        // the trace was closed since Event().
        void Write();

    private:
        friend class GameTrace;
        explicit Line(std::string_view event);
        void Key(std::string_view key);
        template <class Number>
        void AppendNumber(std::string_view key, Number value);
        std::string m_text;
    };

    // Starts a trace in this file (replacing its contents), closing any trace
    // already open. On failure: false, one Error log line naming the path, and the
    // trace stays off.
    static bool Open(const std::string& path);
    // Ends the trace; safe when none is open.
    static void Close();
    static bool Enabled() { return s_enabled; }
    // The start of one line: {"event":"<name>". Call only when Enabled().
    static Line Event(std::string_view name);

private:
    static void WriteLine(const std::string& text);

    static inline bool s_enabled = false;
    static inline std::FILE* s_file = nullptr;
    static inline std::string s_path;
};

}  // namespace mivo
