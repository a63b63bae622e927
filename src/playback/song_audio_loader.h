#pragma once
// Loads a song's audio for the song player: builds the location from the song
// (a packaged asset for a built-in song, an absolute path for a local one), asks
// the audio device for the clip, and hands the answer to its owner.
//
// The device decodes off the main thread and answers in a later frame, on the
// main thread; nothing here blocks the frame loop. One request at a time:
//   - asking for the song whose request runs joins it: one request, every caller
//     told when it answers;
//   - asking for another song supersedes the running request: its callers are
//     dropped (one line) and its clip, when it comes, goes straight back to the
//     device;
//   - an answer that finds the loader gone (the player destroyed with its scene)
//     gives its clip back to the device and reaches no one.
// A failure logs one Error naming the song, its location and the reason.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "platform/audio/audio_device.h"

namespace mivo {

class Component;

class SongAudioLoader {
public:
    using LoadComplete = std::function<void()>;
    using LoadFailed = std::function<void(const std::string& reason)>;
    // What the owner does with an answer, before the callers are told: take the
    // clip (its owner from now on), or let go of whatever it held.
    struct Outcome {
        std::function<void(const std::string& songId, AudioClipId clip)> loaded;
        std::function<void()> failed;
    };

    SongAudioLoader(const Component& owner, Outcome outcome);
    SongAudioLoader(const SongAudioLoader&) = delete;
    SongAudioLoader& operator=(const SongAudioLoader&) = delete;

    bool IsLoading() const { return m_loading; }
    // The song whose request runs; empty when none does.
    const std::string& LoadingId() const { return m_load.id; }

    // Joins the running request when it is for `songId`; false otherwise.
    bool Join(const std::string& songId, LoadComplete onComplete, LoadFailed onFailed);
    // Drops the running request for the sake of `newSongId` (one line).
    void Supersede(const std::string& newSongId);
    // Requests the song's audio. When the location cannot be built, or there is
    // no device, the failure is answered at once.
    void Start(const SongInfo& song, LoadComplete onComplete, LoadFailed onFailed);
    // Forgets the running request without a word: its answer is dropped.
    void Abandon() { m_loading = false; }

private:
    struct PendingLoad {
        int serial = 0;
        std::string id;
        std::string location;
        std::vector<LoadComplete> onComplete;
        std::vector<LoadFailed> onFailed;
    };

    bool BuildLocation(const SongInfo& song, std::string& location, std::string& error) const;
    void OnClipAnswered(AudioDevice& device, int serial, bool ok, AudioClipId clip, const std::string& error);
    void Fail(PendingLoad load, const std::string& reason);

    const Component& m_owner;
    Outcome m_outcome;
    PendingLoad m_load;
    bool m_loading = false;
    int m_nextSerial = 1;
    // Expires with this loader: an answer after it is gone gives its clip back.
    std::shared_ptr<const bool> m_lifeToken = std::make_shared<const bool>(true);
};

}  // namespace mivo
