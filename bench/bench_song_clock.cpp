// How closely the window backend's song clock (SdlAudioDevice::MusicPosition)
// follows the audio it hands to the device, read as the game reads it: once per
// frame at 60 Hz in real time, over a whole song, on SDL's dummy or disk driver
// (no sound card needed).
//
// The two figures, and what a player would notice:
//   error   |MusicPosition() - heard| at each read. `heard` is the truth: the
//           song frames the mixer callbacks handed out, each stamped with the
//           performance counter (the device's own report, captured for every
//           buffer by a post-mix hook), interpolated between callbacks and
//           delayed by the output latency the device assumes. Notes are drawn
//           and judged on the clock, so this is how far they sit from the
//           music. Target under 5 ms.
//   jitter  |clock advance - real time passed| between two consecutive reads.
//           A note moves by the clock's advance each frame while the frames are
//           shown at real-time intervals, so this is the unevenness of the
//           scrolling. Target under 1 ms.
// The dummy and disk drivers pace their callbacks with SDL_Delay(11 ms) for a
// 11.6 ms buffer: they consume audio about 4.5% faster than real time. A clock
// that follows the device then advances 4.5% faster than real time too, which
// shows in `jitter` as a steady 0.76 ms per 16.7 ms frame (1.3 ms over a 28 ms
// frame) though the motion is perfectly even; a real sound card is within 0.01%
// of the counter. So a third figure, jitter against the device's measured rate,
// gives the unevenness alone. And the drivers' late callbacks (a busy machine
// delays the audio thread by a few ms, and it never catches up) are steps in
// the truth that the clock learns of only when the late report arrives, so the
// largest error is about the largest such delay.
//
// Usage: bench_song_clock [--seconds N] [--file PATH] [--buffer N] [--csv PATH]
//                         [Google Benchmark flags]
//   --seconds N   stop after N seconds of music (default: the whole song)
//   --file PATH   any audio file the mixer decodes (default: the first
//                 assets/Audio/*.ogg, else a generated 60 s WAV tone)
//   --buffer N    mixer buffer in frames (default the game's, 512; keep it a
//                 power of two, or SDL re-buffers and the callbacks come
//                 unevenly). SDL's dummy and disk drivers sleep a whole number
//                 of ms per buffer: 512 frames (11.61 ms, slept as 11) play 4.5%
//                 fast, 1024 (23.22 ms, slept as 23) within 0.3%. Compare the
//                 two to see the device-rate part of `jitter`.
//   --csv PATH    also write every measured read (time, clock, heard, error,
//                 advance, real time passed) for a closer look, and every
//                 mixer report to PATH.stamps.csv
//   SDL_AUDIODRIVER  dummy (default) or disk; disk writes to SDL_DISKAUDIOFILE
//                 (default /dev/null).
// It runs in real time: a 150 s song takes 150 s.

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio_device.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kErrorTargetMs = 5.0;
constexpr double kJitterTargetMs = 1.0;
constexpr double kGeneratedSongSeconds = 60.0;

struct Options {
    double seconds = 0.0;  // <= 0: the whole song
    std::string file;
    std::string csv;
    int bufferFrames = mivo::SdlAudioDeviceOptions{}.bufferFrames;
};
Options g_options;

struct Figures {
    std::string driver;
    std::string song;
    double songSeconds = 0.0;
    double playedSeconds = 0.0;
    int bufferFrames = 0;
    int frequency = 0;
    double latencyMs = 0.0;
    std::size_t reads = 0;
    std::size_t measured = 0;
    std::size_t stamps = 0;
    int missedTicks = 0;
    double deviceRate = 1.0;
    double meanCallbackMs = 0.0;
    double maxCallbackGapMs = 0.0;
    double maxErrorMs = 0.0, p50ErrorMs = 0.0, p99ErrorMs = 0.0, meanSignedErrorMs = 0.0;
    double maxJitterMs = 0.0, p50JitterMs = 0.0, p99JitterMs = 0.0;
    double maxRateJitterMs = 0.0, p99RateJitterMs = 0.0;
};
std::optional<Figures> g_figures;

// ---------------------------------------------------------------- the song

// A 44.1 kHz stereo 16-bit tone: 440 Hz at half scale with a louder 880 Hz
// blip on every beat at 120 bpm, so the file is not one flat sound.
bool WriteToneWav(const std::string& path, double seconds) {
    const int rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<std::int16_t> block;
    block.reserve(2 * 4096);
    for (std::uint32_t i = 0; i < frames;) {
        block.clear();
        for (int j = 0; j < 4096 && i < frames; ++j, ++i) {
            const double t = static_cast<double>(i) / rate;
            const bool blip = std::fmod(t, 0.5) < 0.03;
            const double v = blip ? 0.7 * std::sin(2.0 * std::numbers::pi * 880.0 * t) : 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t);
            const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0));
            block.push_back(s);
            block.push_back(s);
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * sizeof(std::int16_t)));
    }
    return static_cast<bool>(out);
}

// Removes the generated song's folder when the run ends.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    }
};

std::string FirstBuiltInSong() {
    const fs::path folder = fs::path(MIVO_SOURCE_DIR) / "assets" / "Audio";
    std::error_code error;
    std::vector<std::string> songs;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ogg") songs.push_back(entry.path().string());
    }
    std::sort(songs.begin(), songs.end());
    return songs.empty() ? std::string() : songs.front();
}

// ---------------------------------------------------------------- the truth

// One mixer callback's report: the song position of the first frame it handed
// out, and the performance counter at its start.
struct Stamp {
    double song = 0.0;
    std::uint64_t ticks = 0;
};

// Filled on the audio thread by a post-mix hook, which the mixer runs right
// after the music in every buffer; read by the main thread after the hook is
// removed (Mix_SetPostMix takes the audio lock, which orders the two).
struct HandoutRecorder {
    const mivo::SdlAudioDevice* device = nullptr;
    std::vector<Stamp> stamps;  // sized up front: no allocation on the audio thread
    std::size_t count = 0;
    bool overflow = false;
    std::atomic<int> bufferBytes{0};
    std::uint64_t lastTicks = 0;
};

void SDLCALL RecordHandout(void* user, Uint8*, int len) {
    auto* recorder = static_cast<HandoutRecorder*>(user);
    recorder->bufferBytes.store(len, std::memory_order_relaxed);
    const mivo::SdlAudioDevice::MusicHandout handout = recorder->device->LastMusicHandout();
    if (!handout.played || handout.handedOutAtTicks == recorder->lastTicks) return;
    recorder->lastTicks = handout.handedOutAtTicks;
    if (recorder->count == recorder->stamps.size()) {
        recorder->overflow = true;
        return;
    }
    recorder->stamps[recorder->count++] = Stamp{handout.songSeconds, handout.handedOutAtTicks};
}

struct Read {
    std::uint64_t ticks = 0;
    double position = 0.0;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Sleeps to `target` (counter ticks): SDL_Delay for all but the last 2 ms,
// which SDL_Delay overshoots by up to a millisecond, then yields on the counter.
void WaitUntil(std::uint64_t target, double ticksPerSecond) {
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        const double remaining = static_cast<double>(target - now) / ticksPerSecond;
        if (remaining > 0.003) {
            SDL_Delay(static_cast<Uint32>((remaining - 0.002) * 1000.0));
        } else {
            std::this_thread::yield();
        }
    }
}

// ---------------------------------------------------------------- the run

void BM_SongClockAgainstHandedOutAudio(benchmark::State& state) {
    TempFolder temp;
    std::string song = g_options.file;
    if (song.empty()) song = FirstBuiltInSong();
    if (song.empty()) {
        char pattern[] = "/tmp/mivo_clockbench_XXXXXX";
        if (!mkdtemp(pattern)) {
            state.SkipWithError("could not make a temp folder for the generated song");
            return;
        }
        temp.path = pattern;
        song = temp.path + "/tone_60s.wav";
        if (!WriteToneWav(song, kGeneratedSongSeconds)) {
            state.SkipWithError("could not write the generated song");
            return;
        }
    }

    mivo::SdlAudioDeviceOptions deviceOptions;
    deviceOptions.bufferFrames = g_options.bufferFrames;
    mivo::SdlAudioDevice device(deviceOptions);
    if (!device.IsOpen()) {
        state.SkipWithError("no audio device opened (see the log line above)");
        return;
    }
    mivo::AudioClipId clip = 0;
    std::string loadError;
    device.RequestClip(song, [&](bool ok, mivo::AudioClipId id, const std::string& error) {
        clip = ok ? id : 0;
        loadError = error;
    });
    device.WaitForPendingRequests();
    device.Update(0.0);
    if (clip == 0) {
        state.SkipWithError(("could not load the song: " + loadError).c_str());
        return;
    }
    const double songSeconds = device.ClipLength(clip);
    const double runSeconds = g_options.seconds > 0.0 ? std::min(g_options.seconds, songSeconds) : songSeconds;
    device.SetMusic(clip);

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    HandoutRecorder recorder;
    recorder.device = &device;
    // The dummy and disk drivers sleep at least 1 ms per buffer (any buffer of 44 frames or more):
    // at most 1000 callbacks a second, 90 at the default 512 frames.
    recorder.stamps.resize(static_cast<std::size_t>((runSeconds + 2.0) * 1100.0));
    std::vector<Read> reads;
    reads.reserve(static_cast<std::size_t>((runSeconds + 2.0) * 60.0 * 1.5));
    int missedTicks = 0;

    for (auto _ : state) {
        Mix_SetPostMix(&RecordHandout, &recorder);
        const std::uint64_t tickTicks = static_cast<std::uint64_t>(kFrameSeconds * ticksPerSecond);
        const std::uint64_t begin = SDL_GetPerformanceCounter();
        device.PlayMusic();
        std::uint64_t nextTick = begin + tickTicks;
        for (;;) {
            WaitUntil(nextTick, ticksPerSecond);
            // Like the window host: the frame's time, then the device's Update, then game code reads the clock.
            const std::uint64_t readTicks = SDL_GetPerformanceCounter();
            device.Update(kFrameSeconds);
            reads.push_back(Read{readTicks, device.MusicPosition()});
            if (!device.IsMusicPlaying() || device.MusicPosition() >= runSeconds) break;
            nextTick += tickTicks;
            const std::uint64_t now = SDL_GetPerformanceCounter();
            if (now >= nextTick) {  // a frame overran: skip to the next tick, as vsync would
                ++missedTicks;
                nextTick += ((now - nextTick) / tickTicks + 1) * tickTicks;
            }
        }
        const std::uint64_t end = SDL_GetPerformanceCounter();
        Mix_SetPostMix(nullptr, nullptr);
        device.StopMusic();
        state.SetIterationTime(static_cast<double>(end - begin) / ticksPerSecond);
    }
    if (recorder.overflow) {
        state.SkipWithError("more mixer callbacks than expected; the stamp buffer overflowed");
        return;
    }
    const std::vector<Stamp> stamps(recorder.stamps.begin(),
                                    recorder.stamps.begin() + static_cast<std::ptrdiff_t>(recorder.count));
    if (stamps.size() < 3 || reads.size() < 3) {
        state.SkipWithError("the music did not play (no mixer reports)");
        return;
    }

    // Everything in seconds from the first stamp.
    const std::uint64_t origin = stamps.front().ticks;
    auto seconds = [&](std::uint64_t ticks) {
        return static_cast<double>(static_cast<std::int64_t>(ticks - origin)) / ticksPerSecond;
    };
    const double latency = device.OutputLatencySeconds();

    // The device's rate: least squares of song position against counter time.
    double sumT = 0, sumP = 0, sumTT = 0, sumTP = 0, maxGap = 0;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const double t = seconds(stamps[i].ticks);
        sumT += t;
        sumP += stamps[i].song;
        sumTT += t * t;
        sumTP += t * stamps[i].song;
        if (i > 0) maxGap = std::max(maxGap, t - seconds(stamps[i - 1].ticks));
    }
    const double n = static_cast<double>(stamps.size());
    const double rate = (n * sumTP - sumT * sumP) / (n * sumTT - sumT * sumT);
    const double firstT = 0.0;
    const double lastT = seconds(stamps.back().ticks);

    // The heard position at each read: what was handed out one latency earlier,
    // interpolated between the two callbacks around that moment. Only reads
    // whose moment lies between the first and the last callback are measured.
    std::ofstream csv;
    if (!g_options.csv.empty()) {
        csv.open(g_options.csv);
        csv.precision(9);
        csv << "time_s,clock_s,heard_s,error_ms,advance_ms,real_ms\n";
    }
    if (csv.is_open()) {
        std::ofstream stampCsv(g_options.csv + ".stamps.csv");
        stampCsv.precision(9);
        stampCsv << "time_s,song_s\n";
        for (const Stamp& stamp : stamps) stampCsv << seconds(stamp.ticks) << ',' << stamp.song << '\n';
    }
    std::vector<double> errors, jitters, rateJitters;
    double signedSum = 0.0;
    std::size_t k = 0;
    bool havePrevious = false;
    double previousT = 0.0, previousPosition = 0.0;
    for (const Read& read : reads) {
        const double t = seconds(read.ticks);
        const double handedAt = t - latency;
        if (handedAt < firstT || handedAt >= lastT) {
            havePrevious = false;
            continue;
        }
        while (k + 1 < stamps.size() && seconds(stamps[k + 1].ticks) <= handedAt) ++k;
        const double t0 = seconds(stamps[k].ticks);
        const double t1 = seconds(stamps[k + 1].ticks);
        const double heard =
            stamps[k].song + (stamps[k + 1].song - stamps[k].song) * (handedAt - t0) / std::max(1e-9, t1 - t0);
        const double error = read.position - heard;
        errors.push_back(std::abs(error) * 1000.0);
        signedSum += error;
        const double advance = havePrevious ? read.position - previousPosition : 0.0;
        const double real = havePrevious ? t - previousT : 0.0;
        if (havePrevious) {
            jitters.push_back(std::abs(advance - real) * 1000.0);
            rateJitters.push_back(std::abs(advance - rate * real) * 1000.0);
        }
        if (csv.is_open()) {
            csv << t << ',' << read.position << ',' << heard << ',' << error * 1000.0 << ',' << advance * 1000.0
                << ',' << real * 1000.0 << '\n';
        }
        havePrevious = true;
        previousT = t;
        previousPosition = read.position;
    }
    if (errors.empty() || jitters.empty()) {
        state.SkipWithError("no read fell between two mixer reports");
        return;
    }

    Figures f;
    f.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
    f.song = song;
    f.songSeconds = songSeconds;
    f.playedSeconds = reads.back().position;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    f.frequency = frequency;
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    f.bufferFrames = frameBytes > 0 ? recorder.bufferBytes.load() / frameBytes : 0;
    f.latencyMs = latency * 1000.0;
    f.reads = reads.size();
    f.measured = errors.size();
    f.stamps = stamps.size();
    f.missedTicks = missedTicks;
    f.deviceRate = rate;
    f.meanCallbackMs = lastT / static_cast<double>(stamps.size() - 1) * 1000.0;
    f.maxCallbackGapMs = maxGap * 1000.0;
    f.maxErrorMs = *std::max_element(errors.begin(), errors.end());
    f.p50ErrorMs = Percentile(errors, 0.50);
    f.p99ErrorMs = Percentile(errors, 0.99);
    f.meanSignedErrorMs = signedSum / static_cast<double>(errors.size()) * 1000.0;
    f.maxJitterMs = *std::max_element(jitters.begin(), jitters.end());
    f.p50JitterMs = Percentile(jitters, 0.50);
    f.p99JitterMs = Percentile(jitters, 0.99);
    f.maxRateJitterMs = *std::max_element(rateJitters.begin(), rateJitters.end());
    f.p99RateJitterMs = Percentile(rateJitters, 0.99);

    state.counters["max_error_ms"] = f.maxErrorMs;
    state.counters["p50_error_ms"] = f.p50ErrorMs;
    state.counters["p99_error_ms"] = f.p99ErrorMs;
    state.counters["max_jitter_ms"] = f.maxJitterMs;
    state.counters["p50_jitter_ms"] = f.p50JitterMs;
    state.counters["p99_jitter_ms"] = f.p99JitterMs;
    state.counters["max_rate_jitter_ms"] = f.maxRateJitterMs;
    state.counters["device_rate"] = f.deviceRate;
    state.counters["buffer_frames"] = f.bufferFrames;
    state.counters["latency_ms"] = f.latencyMs;
    g_figures = f;
}
BENCHMARK(BM_SongClockAgainstHandedOutAudio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* Verdict(double value, double target) { return value < target ? "PASS" : "MISS"; }

void PrintSummary(const Figures& f) {
    std::printf("\nsong clock against the audio handed to the device\n");
    std::printf("  driver %s, %d Hz, %d-frame buffer (%.2f ms), latency assumed %.2f ms\n", f.driver.c_str(),
                f.frequency, f.bufferFrames, f.frequency > 0 ? f.bufferFrames * 1000.0 / f.frequency : 0.0,
                f.latencyMs);
    std::printf("  song %s (%.1f s), played to %.1f s; %zu frames read at 60 Hz, %zu measured, %d ticks missed\n",
                f.song.c_str(), f.songSeconds, f.playedSeconds, f.reads, f.measured, f.missedTicks);
    std::printf("  device consumed %.4f s of song per real second; %zu callbacks, every %.2f ms on average, "
                "longest gap %.2f ms\n",
                f.deviceRate, f.stamps, f.meanCallbackMs, f.maxCallbackGapMs);
    std::printf("  error  (clock - heard)           max %6.3f ms  p50 %6.3f  p99 %6.3f  mean signed %+.3f  "
                "target < %.0f ms  %s\n",
                f.maxErrorMs, f.p50ErrorMs, f.p99ErrorMs, f.meanSignedErrorMs, kErrorTargetMs,
                Verdict(f.maxErrorMs, kErrorTargetMs));
    std::printf("  jitter (advance - real time)     max %6.3f ms  p50 %6.3f  p99 %6.3f  target < %.0f ms  %s\n",
                f.maxJitterMs, f.p50JitterMs, f.p99JitterMs, kJitterTargetMs, Verdict(f.maxJitterMs, kJitterTargetMs));
    std::printf("  jitter (advance - device rate x real time)  max %6.3f ms  p99 %6.3f\n", f.maxRateJitterMs,
                f.p99RateJitterMs);
    std::printf("SUMMARY max_error_ms=%.3f %s max_jitter_ms=%.3f %s p99_error_ms=%.3f p99_jitter_ms=%.3f\n",
                f.maxErrorMs, Verdict(f.maxErrorMs, kErrorTargetMs), f.maxJitterMs,
                Verdict(f.maxJitterMs, kJitterTargetMs), f.p99ErrorMs, f.p99JitterMs);
}

// Takes out our own options; Google Benchmark then parses the rest.
bool ParseOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool ours = arg == "--seconds" || arg == "--file" || arg == "--csv" || arg == "--buffer";
        if (ours && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--file" || arg == "--csv") {
                (arg == "--file" ? g_options.file : g_options.csv) = value;
                continue;
            }
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(number > 0.0) || (arg == "--buffer" && number > 65536)) {
                std::fprintf(stderr, "bench_song_clock: %s needs a positive number, got '%s'\n", arg.c_str(),
                             value.c_str());
                return false;
            }
            if (arg == "--seconds") g_options.seconds = number;
            else g_options.bufferFrames = static_cast<int>(number);
            continue;
        }
        if (ours) {
            std::fprintf(stderr, "bench_song_clock: %s needs a value\n", arg.c_str());
            return false;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv)) return 2;
    // Before any audio opens; the environment wins, so `SDL_AUDIODRIVER=disk` works.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::strcmp(std::getenv("SDL_AUDIODRIVER"), "disk") == 0) setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures) PrintSummary(*g_figures);
    return 0;
}
