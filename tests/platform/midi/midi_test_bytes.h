#pragma once
// Byte-level builders for hand-made MIDI fixtures: the reader tests need files the
// writer would never produce (bad lengths, missing bytes, odd chunks).

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/midi/midi_file_reader.h"

namespace mivo::midi_test {

using Bytes = std::vector<std::uint8_t>;

inline void AppendU32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk with the given 4-letter id and its real length.
inline Bytes Chunk(std::string_view id, const Bytes& body) {
    Bytes out(id.begin(), id.end());
    AppendU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    return Chunk("MThd", {static_cast<std::uint8_t>(format >> 8), static_cast<std::uint8_t>(format),
                          static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks),
                          static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
}

inline Bytes Track(const Bytes& body) { return Chunk("MTrk", body); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A format-1 file of one track with the given body, 96 ticks per quarter.
inline Bytes OneTrackFile(const Bytes& body) { return Concat({Header(1, 1, 96), Track(body)}); }

inline const Bytes kEndOfTrack{0x00, 0xFF, 0x2F, 0x00};

}  // namespace mivo::midi_test
