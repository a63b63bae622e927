/*
 * Turns a song into one clip request and routes the device's answer. Start builds the location and
 * gives the device a callback; OnClipAnswered later releases a stale clip or passes a current one
 * to the owner and then to the waiting callers, and Fail tells them of errors in the same order.
 * m_load and m_loading describe the current request, and a serial ties an answer to it.
 */
#include "playback/song_audio_loader.h"

#include <utility>

#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/resources/song_files.h"
#include "playback/log_number.h"

namespace mivo {

SongAudioLoader::SongAudioLoader(const Component& owner, Outcome outcome)
    : m_owner(owner), m_outcome(std::move(outcome)) {}

bool SongAudioLoader::Join(const std::string& songId, LoadComplete onComplete, LoadFailed onFailed) {
    // The flag is tested as well as the id because Abandon clears only the flag and leaves the old
    // id in m_load.
    if (!m_loading || m_load.id != songId) return false;
    m_load.onComplete.push_back(std::move(onComplete));
    m_load.onFailed.push_back(std::move(onFailed));
    return true;
}

void SongAudioLoader::Supersede(const std::string& newSongId) {
    if (!m_loading) return;
    GameSystem::Log("Audio of song '" + m_load.id + "' still loading when song '" + newSongId +
                        "' was asked for: the first is dropped",
                    LogLevel::Warning);
    m_loading = false;  // its answer finds a newer serial and is released
    m_load = PendingLoad{};
}

bool SongAudioLoader::BuildLocation(const SongInfo& song, std::string& location, std::string& error) const {
    if (song.fileAudio.empty()) {
        error = "the song names no audio file";
        return false;
    }
    if (song.isLocal) {
        if (!Resources::IsAbsolutePath(song.fileAudio)) {
            GameSystem::Log("Not qualified path, built-in song: " + song.fileAudio, LogLevel::Warning);
        } else if (GameSystem::IsEditor()) {
            // The phones hand the loader a "file://" address; the desktop loader takes
            // the path itself.
            GameSystem::Log("Add platforms here", LogLevel::Warning);
        }
    }
    Engine& engine = m_owner.GetEngine();
    const Resources* resources = engine.HasResources() ? &engine.GetResources() : nullptr;
    const SongFilePath audio = SongAudioPath(resources, song.fileAudio, song.fileData, song.isLocal);
    if (!audio.path) {
        error = audio.problem;
        return false;
    }
    location = *audio.path;
    return true;
}

// Join or Supersede belongs before this call: m_load is overwritten without a check, so the
// callers of a running request would be lost without a log line.
void SongAudioLoader::Start(const SongInfo& song, LoadComplete onComplete, LoadFailed onFailed) {
    PendingLoad load;
    load.id = song.id;
    // BuildLocation writes the location only on success; until then the raw file name is what Fail
    // can log.
    load.location = song.fileAudio;
    load.onComplete.push_back(std::move(onComplete));
    load.onFailed.push_back(std::move(onFailed));

    std::string error;
    if (!BuildLocation(song, load.location, error)) {
        Fail(std::move(load), error);
        return;
    }
    Engine& engine = m_owner.GetEngine();
    if (!engine.HasAudio()) {
        Fail(std::move(load), "no audio device");
        return;
    }

    GameSystem::Log(m_owner.GetGameObject().Name() + " Mp3 path is: " + load.location, LogLevel::Debug);
    // Serials start at 1, while an empty PendingLoad has 0. If song A is sent as 1 and superseded
    // by song B as 2, A's answer still carries 1, differs from m_load.serial and gives its clip
    // back.
    load.serial = m_nextSerial++;
    m_load = std::move(load);
    m_loading = true;

    // The answer comes in a later frame: the loader (or this whole scene) may be
    // gone by then, and a clip nobody holds must still go back to the device.
    AudioDevice* device = &engine.Audio();
    // Tested before the callback touches this loader. The device pointer is used even when the
    // loader is gone, so the device must outlive its requests.
    const std::weak_ptr<const bool> alive = m_lifeToken;
    const int serial = m_load.serial;
    device->RequestClip(m_load.location,
                        [this, device, alive, serial](bool ok, AudioClipId clip, const std::string& reason) {
                            if (alive.expired()) {
                                if (ok) device->ReleaseClip(clip);
                                return;
                            }
                            OnClipAnswered(*device, serial, ok, clip, reason);
                        });
}

void SongAudioLoader::OnClipAnswered(AudioDevice& device, int serial, bool ok, AudioClipId clip,
                                     const std::string& error) {
    if (!m_loading || serial != m_load.serial) {
        if (ok) device.ReleaseClip(clip);  // superseded (already logged)
        return;
    }
    // Emptied before any callback runs, so a callback can start the next load without this answer
    // wiping it.
    PendingLoad load = std::move(m_load);
    m_load = PendingLoad{};
    m_loading = false;
    if (!ok) {
        Fail(std::move(load), error);
        return;
    }
    // Read before the handover, since the owner or a callback may release the clip before the log
    // line below.
    const double length = device.ClipLength(clip);
    if (m_outcome.loaded) m_outcome.loaded(load.id, clip);
    for (LoadComplete& done : load.onComplete) {
        if (done) done();
    }
    GameSystem::Log("Clip length " + LogNumber(length) + " seconds", LogLevel::Debug);
}

// Works on its own copy of the load: m_load is already cleared after a device failure and was not
// yet set when Start fails at once.
void SongAudioLoader::Fail(PendingLoad load, const std::string& reason) {
    // Straight to the platform log: a song that cannot sound must never go unnoticed,
    // whatever the game's log level.
    PlatformLog::Error(m_owner.GetGameObject().Name() + ": could not load the audio of song '" + load.id + "' (" +
                       load.location + "): " + reason);
    if (m_outcome.failed) m_outcome.failed();
    for (LoadFailed& failed : load.onFailed) {
        if (failed) failed(reason);
    }
}

}  // namespace mivo
