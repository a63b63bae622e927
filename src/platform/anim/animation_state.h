#pragma once
// Which animations a skeleton plays: numbered tracks (the cats use 0 for the
// body and 1 for the tail), each with its current entry, looping or not, its own
// time scale, and a mix from the previous entry.
//
// Each frame the owner calls Update(dt) (advances the tracks and raises events),
// then Apply(skeleton): the skeleton is first put back to its setup pose, then the
// tracks are applied in increasing order. A track only writes what its
// animations key; a higher track overrides a lower one where both key the same
// thing (the tail track keys only the tail bones).
//
// Mixing: setting a new animation on a track that plays one mixes from the old to
// the new over the mix duration (SetMix for a pair, else the default mix, else
// 0 = cut). During the mix every number the two key (rotation, position, scale,
// colour) is blended linearly, alpha = mix time / mix duration; where only one of
// them keys a value, the other side is what lies below (the setup pose or the
// lower tracks). Attachments and draw order are not blended: the new entry's keys
// count at once, the old entry's still count where the new one keys nothing,
// until the mix ends. Only the new entry raises events.
//
// Events: a key at time e raises onEvent once each time the track's time passes
// e: a frame that runs over several loops raises it once per loop, and no event
// is raised twice for the same pass. Times are half-open, [previous, now), so a
// key at 0 is raised on the entry's first Update; a key at the very end of a
// non-looping animation is raised when the end is reached. onComplete is raised
// at the end of every loop, and once when a non-looping entry reaches its end.
//
// Names: an unknown or empty animation name is refused with one Warning line
// naming the skeleton, the track and the name; the track keeps what it had and
// SetAnimation answers nullptr.
//
// Listeners of onEvent / onComplete may call SetAnimation or ClearTrack: the
// change takes effect at once, and the rest of that track's events of the frame
// are dropped (they belonged to the entry that was replaced).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/engine/event.h"

namespace mivo {

class Skeleton;

// One animation playing on a track. A pointer to it stays valid until the
// track's animation is set again or the track is cleared; keep it no longer.
struct TrackEntry {
    const AnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    // Multiplies this entry's speed (on top of AnimationState::timeScale).
    float timeScale = 1;
    // Seconds played since it was set, already scaled; grows past the duration.
    float time = 0;
    float mixDuration = 0;  // seconds of real track time to blend in
    float mixTime = 0;

    const std::string& Name() const;
    float Duration() const { return animation ? animation->duration : 0; }
    // Time within the animation: wrapped when looping, held at the end when not.
    float AnimationTime() const;
    // A non-looping entry that reached its end (it holds its last pose).
    bool Finished() const { return !loop && time >= Duration(); }
};

// What onEvent carries: the key as the file gives it, and the entry that raised it.
struct AnimationEventInfo {
    int track = 0;
    const TrackEntry* entry = nullptr;
    const EventKey* key = nullptr;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *m_data; }

    // Plays `animation` on `track` from its start, mixing from what the track
    // played. nullptr (and a Warning; the track unchanged) for an unknown or empty
    // name or a negative track.
    TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
    // The same with this mix duration instead of the one SetMix / SetDefaultMix give.
    TrackEntry* SetAnimation(int track, std::string_view animation, bool loop, float mixSeconds);
    // The track stops playing (no mix): what it wrote falls back to the setup
    // pose or the lower tracks on the next Apply.
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on the track, nullptr when it plays nothing.
    TrackEntry* Current(int track);
    const TrackEntry* Current(int track) const;

    // Mix durations, seconds. A pair set here wins over the default.
    void SetDefaultMix(float seconds) { m_defaultMix = seconds; }
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float MixDuration(std::string_view from, std::string_view to) const;

    // Advances every track by dt * timeScale * the entry's timeScale; raises the
    // events passed.
    void Update(float dt);
    // Setup pose, then every track in order; then the skeleton's world transforms.
    void Apply(Skeleton& skeleton) const;

    // Multiplies the speed of every track.
    float timeScale = 1;

    Event<const AnimationEventInfo&> onEvent;
    // (track, animation name) at the end of each loop or of a non-looping entry.
    Event<int, const std::string&> onComplete;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::unique_ptr<TrackEntry> previous;  // mixing out, while mixTime < mixDuration
        bool completed = false;                // a non-looping current entry reported its end
    };

    void UpdateTrack(int index, float dt);
    Track* TrackAt(int track);

    // Moves an entry that is replaced or cleared here: listeners later in the same
    // raise still read it. Emptied at the start of each Update.
    void Retire(std::unique_ptr<TrackEntry> entry);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_retired;
    float m_defaultMix = 0;
    std::vector<std::pair<std::pair<std::string, std::string>, float>> m_mixes;
    // Bumped by every SetAnimation / ClearTrack, so a listener's change stops the
    // events of the entry it replaced.
    unsigned m_changes = 0;
    // Scratch poses of a mix, kept to spare the allocations every frame.
    struct MixScratch;
    std::unique_ptr<MixScratch> m_scratch;
};

}  // namespace mivo
