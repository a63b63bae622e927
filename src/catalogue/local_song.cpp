/*
 * Turns the path of a chart file into a song record with a stable id. The file's stem, cleaned for
 * use in ids, gives the readable part, and a 64-bit hash of the whole path tells apart files whose
 * stems clean to the same text. The hash covers the path exactly as it is spelled, and saved
 * progress hangs on the result, so a change to either part cuts imported songs off from their
 * scores.
 */
#include "catalogue/local_song.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace mivo {
namespace {

// FNV-1a: small, and the same on every machine and every run, so the best score
// of an imported song is found again the next time the same file is imported.
std::uint64_t Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed and give
        // another hash there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

std::string RemoveSpecialCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        if (keep) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('_');
        // A UTF-8 lead byte takes its continuation bytes with it: "é" (C3 A9) gives one "_", not
        // two.
        if (c >= 0xC0) {
            while (i + 1 < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[i + 1]))) ++i;
        }
    }
    return out;
}

std::string LocalSongId(const std::string& chartPath) {
    // Sixteen hex digits, zero-padded, and the closing null.
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                  static_cast<unsigned long long>(Fingerprint(chartPath)));
    return std::string(kLocalSongIdPrefix) + RemoveSpecialCharacters(Stem(chartPath)) + "." + fingerprint;
}

bool IsLocalSongId(std::string_view id) { return id.starts_with(kLocalSongIdPrefix); }

SongInfo MakeLocalSong(const std::string& chartPath) {
    const std::string stem = Stem(chartPath);
    const std::string audio = std::filesystem::path(chartPath).replace_extension(".mp3").string();
    return SongInfo(0, LocalSongId(chartPath), stem + " (Local)", chartPath, audio, stem, SongInfo::UNLOCK_FREE, 0.0f,
                    true, false);
}

}  // namespace mivo
