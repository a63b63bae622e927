#pragma once
// The player's audio offset: the setting `Latency`, in milliseconds, how much later
// than the sound device can tell the music reaches the player (positive) or how
// much earlier (negative). The song player hands it to the audio device when it
// wakes, the calibration screen while the player tunes it; the device's song
// clock then runs that much behind (or ahead), so notes, eating and the end of
// the song all follow the music as it is heard.

namespace mivo {

class AudioDevice;

struct AudioOffset {
    // Offsets beyond these are no latency any device has (half a second is a
    // slow Bluetooth headset with room to spare): a stored value outside is
    // logged and 0 is used instead.
    static constexpr float kMinMilliseconds = -300.0f;
    static constexpr float kMaxMilliseconds = 500.0f;

    // True for a finite value within [kMinMilliseconds, kMaxMilliseconds].
    static bool InRange(float milliseconds);
    // The stored offset in milliseconds, range-checked (one Warning naming the
    // value when it is out of range; 0 then).
    static float Milliseconds();
    // Stores `milliseconds` (clamped to the range) and saves the store at once:
    // a calibration must survive a crash right after it.
    static void Store(float milliseconds);
    // Hands the stored offset to the device.
    static void Apply(AudioDevice& device);
};

}  // namespace mivo
