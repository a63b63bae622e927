/*
 * Turns resource names into files of one folder and reads them as bytes, text or JSON. The
 * constructor fixes the root and walks it once, filling two maps: full relative paths and paths
 * without their extension. Every lookup by name then goes through Find, which checks the form of
 * the name before it consults the maps. Loading is layered: LoadJson uses LoadText, which uses
 * LoadBytes, which uses ReadFile. JSON that fails to parse is parsed a second time, only to find
 * the position for the log line.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Why a name is refused, or nullptr when it is a plain relative name.
const char* RefusalOf(std::string_view name) {
    if (name.empty()) return "it is empty";
    // Tested before the ':' rule so that "C:/x" is reported as absolute rather than as containing
    // a colon.
    if (Resources::IsAbsolutePath(name)) return "it is absolute";
    if (name.find('\\') != std::string_view::npos) return "it contains a backslash";
    if (name.find(':') != std::string_view::npos) return "it contains ':'";
    if (name.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    std::size_t start = 0;
    while (true) {
        // The last segment has no '/' after it, so npos is cut down to the name's size. For "a/"
        // the second pass starts at 2, finds an empty segment and refuses the name.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return "it has an empty segment";
        if (segment == "." || segment == "..") return "it has a '.' or '..' segment";
        if (end == name.size()) return nullptr;
        start = end + 1;
    }
}

std::string Printable(std::string_view name) {
    std::string out;
    // A NUL is spelled out as the two characters \0, so the log line shows where it was.
    for (const char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

bool ParseJsonInto(std::string_view text, nlohmann::json& document) {
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;  // located and reported by the caller
    }
}

struct JsonFailure {
    // Line and column count from 1, so these defaults point at the first character.
    std::size_t line = 1;
    std::size_t column = 1;
    std::string reason = "unknown parser failure";
};

// Listens to the parser's events only for its first complaint.
class FailureLocator final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t offset = 0;
    std::size_t tokenSize = 0;
    bool numberTooBig = false;
    std::string reason;

    // Returning true keeps the parser going; the values themselves are dropped, since only
    // parse_error matters here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        offset = position;
        tokenSize = token.size();
        // 406 is the library's id for a number out of range. LocateJsonFailure needs to know
        // because the position then lies after the token instead of on the bad character.
        numberTooBig = error.id == 406;
        reason = error.what();
        // Returning false stops the parse, so the fields keep the first error.
        return false;
    }
};

JsonFailure LocateJsonFailure(std::string_view text) {
    FailureLocator locator;
    JsonFailure failure;
    try {
        // The result is not needed: a failure has already been stored in the locator through
        // parse_error.
        nlohmann::json::sax_parse(text.begin(), text.end(), &locator);
    } catch (const nlohmann::json::exception& error) {
        failure.reason = error.what();
    }
    if (!locator.reason.empty()) failure.reason = locator.reason;
    // The parser gives the count of characters read: a syntax error is at the last
    // one read (as its own message says), a number too big starts its token.
    const std::size_t end = locator.offset > 0 ? locator.offset - 1 : 0;
    // In "[1e400]" the offset is 6 and the token has 5 characters, so start is 1 and the reported
    // column is 2. The size comparison keeps the unsigned subtraction from wrapping.
    const std::size_t start = locator.numberTooBig && locator.tokenSize <= locator.offset
                                  ? locator.offset - locator.tokenSize
                                  : end;
    // Text that ends too early can put the error past the last character; the limit keeps the loop
    // below inside the text.
    const std::size_t at = std::min(start, text.size());
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++failure.line;
            failure.column = 1;
        } else {
            ++failure.column;
        }
    }
    return failure;
}

}  // namespace

Resources::Resources(std::string rootFolder) {
    if (rootFolder.empty()) {
        // fs::absolute("") would be the working folder: never index that by accident.
        PlatformLog::Error("Resources: no asset folder given");
        return;
    }
    std::error_code ec;
    // When fs::absolute fails it gives an empty path, which Index() then reports as a missing
    // folder.
    fs::path root = fs::absolute(fs::path(rootFolder), ec).lexically_normal();
    // Normalising keeps a trailing '/', so the loop below removes it, but leaves a root that is
    // just "/".
    m_root = root.string();
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
    Index();
}

void Resources::Index() {
    std::error_code ec;
    if (!fs::is_directory(m_root, ec)) {
        PlatformLog::Error("Resources: asset folder " + m_root + " is missing or not a folder");
        return;
    }
    // Sorted so that the stem choice below does not depend on directory order.
    std::vector<std::string> relativePaths;
    fs::recursive_directory_iterator it(m_root, fs::directory_options::skip_permission_denied, ec);
    // The error_code forms do not throw; an error while opening or advancing ends the walk, and ec
    // is reported after the loop.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // A separate error code, so that one file whose status cannot be read is skipped without
        // ending the walk.
        if (!it->is_regular_file(fileEc)) continue;
        // generic_string writes '/' on every platform, which is the separator that names use.
        relativePaths.push_back(it->path().lexically_relative(m_root).generic_string());
    }
    // The paths gathered before the error are still indexed below.
    if (ec) {
        PlatformLog::Error("Resources: indexing " + m_root + " stopped early: " + ec.message());
    }
    std::sort(relativePaths.begin(), relativePaths.end());

    // A root of "/" already ends in the separator and must not get a second one.
    const std::string prefix = m_root.back() == '/' ? m_root : m_root + "/";
    for (const std::string& relative : relativePaths) {
        std::string absolute = prefix + relative;
        const std::size_t slash = relative.rfind('/');
        // Comparing the dot with the start of the file name ignores dots in folders: in
        // "v1.2/readme" the dot is at 2 and the name starts at 5, so there is no stem.
        const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = relative.rfind('.');
        // A dot that starts the file name (".gitkeep") is not an extension.
        if (dot != std::string::npos && dot > fileStart) {
            const std::string stem = relative.substr(0, dot);
            // emplace leaves an existing entry alone, so the first path in sorted order keeps the
            // stem. It copies `absolute`, which is still needed below.
            const auto [found, inserted] = m_byStem.emplace(stem, absolute);
            if (!inserted) {
                PlatformLog::Info("Resources: '" + stem + "' matches several files; using " +
                                  found->second.substr(prefix.size()) + " over " + relative);
            }
        }
        // The move has to come last, after the stem map has taken its copy.
        m_exact.emplace(relative, std::move(absolute));
    }
}

// Answers nullptr for a refused name and for an absent one, but only the refusal logs. The pointer
// leads into one of the maps, so it must not outlive this object.
const std::string* Resources::Find(std::string_view name) const {
    if (const char* refusal = RefusalOf(name)) {
        PlatformLog::Warning("Resources: refused the name '" + Printable(name) + "': " + refusal);
        return nullptr;
    }
    const std::string key(name);
    // The exact map goes first: with files "a.b" and "a.b.png", the name "a.b" means the first.
    if (const auto exact = m_exact.find(key); exact != m_exact.end()) return &exact->second;
    if (const auto stem = m_byStem.find(key); stem != m_byStem.end()) return &stem->second;
    return nullptr;
}

bool Resources::Exists(std::string_view name) const { return Find(name) != nullptr; }

std::optional<std::string> Resources::PathOf(std::string_view name) const {
    if (const std::string* path = Find(name)) return *path;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) const {
    const std::string* path = Find(name);
    if (!path) return std::nullopt;
    // An empty file gives an empty vector, which callers can tell from nullopt.
    return ReadFile(*path);
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    std::optional<std::vector<std::uint8_t>> bytes = LoadBytes(name);
    if (!bytes) return std::nullopt;
    std::size_t start = 0;
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) {
        start = 3;
    }
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(start), bytes->end());
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) const {
    std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    return ParseJson(*text, name);
}

std::optional<nlohmann::json> Resources::ParseJson(std::string_view text, std::string_view sourceName) {
    nlohmann::json document;
    if (ParseJsonInto(text, document)) return document;
    // The tree parser's exceptions say where for a syntax error but not for a
    // number it cannot hold; the event parser reports both with a position.
    const JsonFailure failure = LocateJsonFailure(text);
    PlatformLog::Error("Resources: cannot read JSON '" + Printable(sourceName) + "' at line " +
                       std::to_string(failure.line) + ", column " + std::to_string(failure.column) + ": " +
                       failure.reason);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const std::string& absolutePath) {
    std::error_code ec;
    // On some systems fopen succeeds on a folder, so anything but a regular file is turned away
    // first.
    if (!fs::is_regular_file(absolutePath, ec)) return std::nullopt;
    std::FILE* file = std::fopen(absolutePath.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The size is a hint only: the file may change between the size and the read.
    const std::uintmax_t size = fs::file_size(absolutePath, ec);
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buffer[64 * 1024];
    std::size_t got = 0;
    // fread gives 0 both at the end and on an error; ferror below tells them apart.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        PlatformLog::Error("Resources: reading " + absolutePath + " failed: " + std::strerror(error));
        return std::nullopt;
    }
    return bytes;
}

const char* Resources::NameProblem(std::string_view name) { return RefusalOf(name); }

bool Resources::IsAbsolutePath(std::string_view path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:" and "C:/x" count as absolute but "C:x" does not; RefusalOf still refuses that one for
    // its colon.
    return driveLetter && (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

}  // namespace mivo
