// The MIDI reader on any bytes: a chart is a file from the player's phone as often
// as one we packaged. Whatever it reads must hold the reader's promises.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_support.h"
#include "platform/midi/midi_file_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const mivo::MidiReadResult result = mivo::MidiFileReader::Read(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!result.ok) {
        if (result.error.empty() || !result.file.events.empty()) std::abort();
        return 0;
    }
    const mivo::MidiFile& file = result.file;
    if (file.ticksPerQuarter == 0 || file.tempoChanges.empty() || file.tempoChanges.front().tick != 0) std::abort();
    for (std::size_t i = 1; i < file.tempoChanges.size(); ++i) {
        if (file.tempoChanges[i].tick <= file.tempoChanges[i - 1].tick) std::abort();
    }
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        const mivo::MidiEvent& event = file.events[i];
        if (i > 0 && event.tick < file.events[i - 1].tick) std::abort();  // time order
        if (event.tick > file.lastTick || event.note > 127 || event.velocity > 127 || event.channel > 15) std::abort();
        if (event.command == 0x90 && (event.velocity == 0 || event.durationMs < 0)) std::abort();
    }
    return 0;
}
