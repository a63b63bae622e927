#pragma once
// The game's packaged assets: one folder (<build>/assets at run time) whose files
// are addressed by NAME, the way a phone engine addresses its resources:
//
//   - a name is a path relative to the asset root with '/' separators, usually
//     WITHOUT the extension: "Midi/song_01" finds "Midi/song_01.mid" (or .bytes),
//     "Json/SongData_Config" finds "Json/SongData_Config.json";
//   - a name WITH its extension finds that exact file ("Audio/tap.ogg"); an exact
//     file name always wins over a stem match;
//   - only the last extension is dropped: "a.b.png" answers to "a.b";
//   - names are case-sensitive (as on the phone's file system).
//
// When several files in one folder share a stem ("Art/cat.png" and "Art/cat.svg"),
// the name "Art/cat" picks the one whose file name sorts first byte-wise
// ("cat.png" before "cat.svg"); one Info line at indexing says which. Either file
// is still reachable by its full name.
//
// Names that could escape the root are refused with one Warning naming them and
// answer nullopt: absolute names ("/x", "C:/x"), backslashes, ':' , empty
// segments ("a//b", "a/", ""), "." and ".." segments, NUL bytes. Lookups only ever
// go through the index built at construction, so no name turns into a path
// outside the asset folder.
//
// A resource that is simply not there answers nullopt WITHOUT a log line: callers
// know what the resource was for and log with their own message.
//
// Built once at start by the app (or by a test with its own folder); the index
// never changes after construction, so files added later are not seen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace mivo {

class Resources {
public:
    // Indexes rootFolder recursively, once. A missing or unreadable root logs one
    // Error line and leaves an empty index (every lookup then answers nullopt).
    explicit Resources(std::string rootFolder);

    // The root as an absolute, normalised path without a trailing '/'.
    const std::string& Root() const { return m_root; }
    // Number of files indexed; for tools and tests.
    std::size_t FileCount() const { return m_exact.size(); }

    bool Exists(std::string_view name) const;
    // The absolute path of the file the name stands for.
    std::optional<std::string> PathOf(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name) const;
    // The file's bytes as text, a leading UTF-8 byte order mark removed.
    std::optional<std::string> LoadText(std::string_view name) const;
    // Text that is not JSON, or JSON the reader cannot hold (a number beyond a
    // double: 1e400, a 400-digit integer) logs one Error line with the name, the
    // line and column and the reason, and answers nullopt. Never throws.
    std::optional<nlohmann::json> LoadJson(std::string_view name) const;
    // The same for a text from elsewhere (a file the player chose, a download);
    // `sourceName` names it in the log line. Every JSON the game reads goes
    // through here.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);

    // Reads a whole file at an absolute path (files the player imported, outside
    // the asset folder). A path that does not exist, is not a regular file or
    // cannot be opened answers nullopt without a log line; a read that fails
    // after opening logs one Error line.
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& absolutePath);
    // Why a name is refused (see the top of this file), or nullptr for a plain
    // relative name; no log line.
    static const char* NameProblem(std::string_view name);
    // Textual test, independent of the host: "/x", "\\x", "C:/x", "C:\\x".
    static bool IsAbsolutePath(std::string_view path);

private:
    void Index();
    const std::string* Find(std::string_view name) const;

    std::string m_root;
    // Relative path with extension -> absolute path.
    std::unordered_map<std::string, std::string> m_exact;
    // Relative path without the last extension -> absolute path of the chosen file.
    std::unordered_map<std::string, std::string> m_byStem;
};

}  // namespace mivo
