// What a song change costs the window backend's audio while music plays: how
// long the mixer's callback stalls, how long a one-shot played meanwhile blocks
// the frame loop, and the process's peak memory once the new song is loaded.
// SDL's dummy driver (no sound card); figures are printed, not timed by a test.
//
// Procedure: song A plays; song B is requested; until its answer arrives the
// main thread plays a click every millisecond, timing each call; then B is set
// and played for 0.3 s. A post-mix hook stamps every mixer callback, so the
// largest gap between two callbacks less one buffer is the callback's stall.
//
// Usage: bench_song_change [--from PATH] [--to PATH] [--minutes N]
//   --from PATH   the song playing first (default assets/Audio/paw_practice.ogg)
//   --to PATH     the song changed to (default the longest assets/Audio/*.ogg)
//   --minutes N   instead of --to: a generated Ogg tone of N minutes (peak memory)
//
//        bench_song_change --frame-loop headless|window [--from-song ID] [--to-song ID]
//   the whole game's frame loop during a song change (song_change_frames.h): the
//   longest frame gap from the change until the new song plays, target < 50 ms.
//   The window needs a display (xvfb-run -a) and SDL_AUDIODRIVER=dummy.

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ogg_tone_writer.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_host.h"
#include "song_change_frames.h"

namespace {

std::atomic<std::uint64_t> g_lastCallback{0};
std::atomic<std::uint64_t> g_largestGap{0};

void SDLCALL StampCallback(void*, Uint8*, int) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t last = g_lastCallback.exchange(now);
    if (last == 0) return;
    const std::uint64_t gap = now - last;
    std::uint64_t seen = g_largestGap.load();
    while (gap > seen && !g_largestGap.compare_exchange_weak(seen, gap)) {
    }
}

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double Ms(std::uint64_t ticks) {
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

mivo::AudioClipId LoadNow(mivo::SdlAudioDevice& device, const std::string& path) {
    mivo::AudioClipId loaded = 0;
    device.RequestClip(path, [&](bool ok, mivo::AudioClipId clip, const std::string& error) {
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        loaded = clip;
    });
    device.WaitForPendingRequests();
    device.Update(0.0);
    return loaded;
}

}  // namespace

static int FrameLoop(const std::string& backend, const std::string& from, const std::string& to) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    mivo::HostOptions options{MIVO_BUILD_ASSET_DIR, ""};
    mivo::bench::FrameLoopFigures figures;
    if (backend == "headless") {
        mivo::HeadlessHost host(options);
        figures = mivo::bench::MeasureSongChangeFrames(host, from, to);
    } else if (backend == "window") {
        mivo::SdlHost host(options);
        if (!host.Ok()) {
            std::fprintf(stderr, "bench_song_change: no window (run it under xvfb-run -a)\n");
            return 1;
        }
        figures = mivo::bench::MeasureSongChangeFrames(host, from, to);
    } else {
        std::fprintf(stderr, "--frame-loop takes headless or window\n");
        return 2;
    }
    mivo::bench::PrintFrameLoopFigures(backend.c_str(), from, to, figures);
    return figures.ok ? 0 : 1;
}

int main(int argc, char** argv) {
    std::string frameLoop;
    std::string fromSong = "caramel_catwalk";
    std::string toSong = "marshmallow_catnap";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frame-loop") == 0) frameLoop = argv[i + 1];
        else if (std::strcmp(argv[i], "--from-song") == 0) fromSong = argv[i + 1];
        else if (std::strcmp(argv[i], "--to-song") == 0) toSong = argv[i + 1];
    }
    if (!frameLoop.empty()) return FrameLoop(frameLoop, fromSong, toSong);

    const std::string audio = std::string(MIVO_SOURCE_DIR) + "/assets/Audio/";
    std::string from = audio + "paw_practice.ogg";
    std::string to;
    double minutes = 0.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--from") == 0) from = argv[i + 1];
        else if (std::strcmp(argv[i], "--to") == 0) to = argv[i + 1];
        else if (std::strcmp(argv[i], "--minutes") == 0) minutes = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::string generated;
    if (minutes > 0.0) {
        generated = (std::filesystem::temp_directory_path() / "bench_song_change_long.ogg").string();
        if (!mivo::bench::WriteOggTone(generated, minutes * 60.0)) {
            std::fprintf(stderr, "could not write %s\n", generated.c_str());
            return 1;
        }
        to = generated;
    } else if (to.empty()) {
        std::uintmax_t largest = 0;
        for (const auto& entry : std::filesystem::directory_iterator(audio)) {
            if (entry.path().extension() == ".ogg" && entry.file_size() > largest) {
                largest = entry.file_size();
                to = entry.path().string();
            }
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int result = 0;
    {
        mivo::SdlAudioDevice device;
        const std::string click = std::string(MIVO_SOURCE_DIR) + "/assets/audio/test/click_30ms.wav";
        device.PreloadOneShot(click);
        device.SetMusic(LoadNow(device, from));
        device.PlayMusic();
        Mix_SetPostMix(&StampCallback, nullptr);
        const double warmUp = Seconds();
        while (Seconds() - warmUp < 0.3) std::this_thread::yield();
        g_largestGap.store(0);

        const double requested = Seconds();
        mivo::AudioClipId next = 0;
        bool answered = false;
        device.RequestClip(to, [&](bool ok, mivo::AudioClipId clip, const std::string& error) {
            if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
            answered = true;
            next = clip;
        });
        double longestOneShot = 0.0;
        while (!answered) {
            const double before = Seconds();
            device.PlayOneShot(click, 0.1f);
            longestOneShot = std::max(longestOneShot, Seconds() - before);
            device.Update(0.001);
            SDL_Delay(1);
        }
        const double decoded = Seconds() - requested;
        device.SetMusic(next);
        device.PlayMusic();
        const double played = Seconds();
        while (Seconds() - played < 0.3) {
            device.Update(1.0 / 60.0);
            SDL_Delay(5);
        }
        Mix_SetPostMix(nullptr, nullptr);
        const double buffer = 1000.0 * 512.0 / 44100.0;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("song change %s -> %s (%.1f s of audio)\n", std::filesystem::path(from).filename().c_str(),
                    std::filesystem::path(to).filename().c_str(), device.ClipLength(next));
        std::printf("  decode until the answer:        %8.1f ms\n", decoded * 1000.0);
        std::printf("  longest callback stall:         %8.1f ms (largest gap %.1f ms less one %.1f ms buffer)\n",
                    std::max(0.0, Ms(g_largestGap.load()) - buffer), Ms(g_largestGap.load()), buffer);
        std::printf("  longest one-shot call meanwhile:%8.1f ms\n", longestOneShot * 1000.0);
        std::printf("  peak memory (max RSS):          %8.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
        if (next == 0) result = 1;
    }
    if (!generated.empty()) std::filesystem::remove(generated);
    return result;
}
