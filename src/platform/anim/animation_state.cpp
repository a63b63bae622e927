/*
 * Keeps the playback time of each track, raises the events a step passes, and turns the tracks
 * into a pose. SetAnimation moves the playing entry to `previous` when there is a mix; Update
 * advances both and drops the old one once the mix is over; Apply samples them without changing
 * the playback. Replaced entries are retired instead of freed at once, and m_changes counts the
 * replacements, so a listener can change tracks in the middle of UpdateTrack.
 */
#include "platform/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_apply.h"
#include "platform/anim/skeleton.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// A frame that runs over more loops than this shows none of them anyway; the cap
// keeps a near-zero length from turning one frame into millions of events.
constexpr int kMaxLoopsPerUpdate = 256;

// The numbers a mix blends, captured from a skeleton.
struct NumberPose {
    // Position, rotation and scale are indexed by bone, color by slot.
    std::vector<Vec2> position;
    std::vector<float> rotation;
    std::vector<Vec2> scale;
    std::vector<Color> color;

    void Capture(const Skeleton& skeleton) {
        const auto& bones = skeleton.Bones();
        position.resize(bones.size());
        rotation.resize(bones.size());
        scale.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i) {
            position[i] = bones[i].position;
            rotation[i] = bones[i].rotation;
            scale[i] = bones[i].scale;
        }
        const auto& slots = skeleton.Slots();
        color.resize(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) color[i] = slots[i].color;
    }

    // The skeleton must have the bone and slot counts that Capture saw, as the arrays are indexed
    // by its sizes.
    void Restore(Skeleton& skeleton) const {
        auto& bones = skeleton.Bones();
        for (std::size_t i = 0; i < bones.size(); ++i) {
            bones[i].position = position[i];
            bones[i].rotation = rotation[i];
            bones[i].scale = scale[i];
        }
        auto& slots = skeleton.Slots();
        for (std::size_t i = 0; i < slots.size(); ++i) slots[i].color = color[i];
    }

    // Writes from + (to - from) * alpha into the skeleton.
    static void Blend(const NumberPose& from, const NumberPose& to, float alpha, Skeleton& skeleton) {
        auto& bones = skeleton.Bones();
        for (std::size_t i = 0; i < bones.size(); ++i) {
            bones[i].position = Vec2::Lerp(from.position[i], to.position[i], alpha);
            // Rotations blend as plain numbers: 350 and 10 at alpha 0.5 give 180.
            bones[i].rotation = Lerp(from.rotation[i], to.rotation[i], alpha);
            bones[i].scale = Vec2::Lerp(from.scale[i], to.scale[i], alpha);
        }
        auto& slots = skeleton.Slots();
        for (std::size_t i = 0; i < slots.size(); ++i) slots[i].color = Color::Lerp(from.color[i], to.color[i], alpha);
    }
};

}  // namespace

// Apply is const but writes these poses, so two Apply calls on one state must not run at the same
// time.
struct AnimationState::MixScratch {
    NumberPose below, from, to;
};

const std::string& TrackEntry::Name() const {
    // The static gives the returned reference something that outlives the call.
    static const std::string none;
    return animation ? animation->name : none;
}

float TrackEntry::AnimationTime() const {
    const float duration = Duration();
    // Also keeps fmod from dividing by zero, which would give NaN. A looping entry at 2.5 s of a 1
    // s animation reads 0.5.
    if (duration <= 0) return 0;
    if (loop) return std::fmod(time, duration);
    return std::min(time, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : m_data(std::move(data)), m_scratch(std::make_unique<MixScratch>()) {
    // Later code dereferences m_data without a test, so null is replaced here.
    if (!m_data) m_data = std::make_shared<SkeletonData>();
}

AnimationState::~AnimationState() = default;

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
    // Null is accepted so that callers can hand over a track's entries without testing them.
    if (entry) m_retired.push_back(std::move(entry));
}

AnimationState::Track* AnimationState::TrackAt(int track) {
    if (track < 0) return nullptr;
    // Tracks skipped over stay empty. Growing may move the Track objects but not the entries they
    // own, so TrackEntry pointers survive it.
    if (static_cast<std::size_t>(track) >= m_tracks.size()) m_tracks.resize(track + 1);
    return &m_tracks[track];
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    const TrackEntry* playing = Current(track);
    const float mix = playing ? MixDuration(playing->Name(), animation) : 0.0f;
    return SetAnimation(track, animation, loop, mix);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view animation, bool loop, float mixSeconds) {
    // Name and track are checked before anything is touched, so a refusal leaves the track, its
    // mix and m_changes alone.
    const AnimationData* found = animation.empty() ? nullptr : m_data->FindAnimation(animation);
    if (!found || track < 0) {
        const TrackEntry* keeps = Current(track);
        PlatformLog::Warning("Skeleton '" + m_data->name + "': " +
                             (track < 0 ? "no track " + std::to_string(track)
                                        : animation.empty() ? std::string("an empty animation name")
                                                            : "no animation named '" + std::string(animation) + "'") +
                             " for track " + std::to_string(track) + "; the track keeps " +
                             (keeps ? "'" + keeps->Name() + "'" : std::string("playing nothing")));
        return nullptr;
    }
    Track& t = *TrackAt(track);
    ++m_changes;
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = found;
    entry->track = track;
    entry->loop = loop;
    // A track holds at most two entries. If A is still fading into B when C arrives, A is dropped
    // and the new mix starts from B alone.
    Retire(std::move(t.previous));
    if (t.current) {
        // A negative or NaN duration fails this test and becomes 0, a cut.
        entry->mixDuration = mixSeconds > 0 ? mixSeconds : 0.0f;
        if (entry->mixDuration > 0) t.previous = std::move(t.current);
        else Retire(std::move(t.current));
    }
    t.current = std::move(entry);
    t.completed = false;
    return t.current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return;
    ++m_changes;
    Retire(std::move(m_tracks[track].current));
    Retire(std::move(m_tracks[track].previous));
    m_tracks[track] = Track{};
}

void AnimationState::ClearTracks() {
    // ClearTrack retires the entries first, so clearing the list afterwards destroys no entry a
    // listener may still be reading.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(static_cast<int>(i));
    m_tracks.clear();
}

TrackEntry* AnimationState::Current(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return nullptr;
    return m_tracks[track].current.get();
}

const TrackEntry* AnimationState::Current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return nullptr;
    return m_tracks[track].current.get();
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    for (auto& [pair, mix] : m_mixes) {
        // Pairs are ordered: a mix set from walk to run does not cover run to walk.
        if (pair.first == from && pair.second == to) {
            mix = seconds;
            return;
        }
    }
    m_mixes.push_back({{std::string(from), std::string(to)}, seconds});
}

float AnimationState::MixDuration(std::string_view from, std::string_view to) const {
    for (const auto& [pair, mix] : m_mixes) {
        if (pair.first == from && pair.second == to) return mix;
    }
    return m_defaultMix;
}

void AnimationState::Update(float dt) {
    if (!(dt >= 0)) dt = 0;  // time never runs backwards; NaN counts as no time
    // Done before the tracks advance, so that entries retired during this Update live until the
    // next one.
    m_retired.clear();
    // The size is read again on each pass because a listener may add or clear tracks.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) UpdateTrack(static_cast<int>(i), dt);
}

void AnimationState::UpdateTrack(int index, float dt) {
    Track& track = m_tracks[index];
    if (!track.current) return;
    TrackEntry& entry = *track.current;
    const float trackDt = dt * timeScale;
    if (track.previous) {
        track.previous->time += trackDt * track.previous->timeScale;
        // The mix runs on track time without the entry's own timeScale, so a clip at half speed
        // blends in just as fast.
        entry.mixTime += trackDt;
        if (entry.mixTime >= entry.mixDuration) Retire(std::move(track.previous));
    }
    const float p0 = entry.time;
    // A negative entry speed counts as 0: the entry stands still instead of playing backwards.
    const float p1 = p0 + trackDt * std::max(0.0f, entry.timeScale);
    entry.time = p1;

    // Taken before any listener runs. A listener can make m_tracks grow and leave `track`
    // dangling, so once the count differs the code below returns without touching it; `entry`
    // stays readable because it was retired.
    const unsigned changes = m_changes;
    const AnimationData& animation = *entry.animation;
    const float duration = animation.duration;
    // Raises one key; false when a listener replaced this entry (stop at once).
    auto raise = [&](const EventKey& key) {
        onEvent.Raise(AnimationEventInfo{index, &entry, &key});
        return m_changes == changes;
    };
    auto complete = [&] {
        onComplete.Raise(index, animation.name);
        return m_changes == changes;
    };

    if (entry.loop && duration > 0) {
        // One loop back as well: a key at the very end of a loop lies outside the
        // frame that stops exactly on the loop's end, and belongs to this one.
        const double first = std::max(0.0, std::floor(double(p0) / duration) - 1);
        // With a duration of 1, a step from 0.9 to 2.1 walks loops 0 to 2: a key at 0.5 is raised
        // once, at 1.5, and onComplete comes at 1 and at 2.
        const double last = std::min(std::floor(double(p1) / duration), first + kMaxLoopsPerUpdate);
        for (double loopIndex = first; loopIndex <= last; ++loopIndex) {
            const double base = loopIndex * duration;
            for (const EventKey& key : animation.events) {
                const double at = base + key.time;
                if (at >= p0 && at < p1 && !raise(key)) return;
            }
            const double end = base + duration;
            // The end is tested as (p0, p1], the reverse of the keys, so a step that stops exactly
            // on it reports it now and the next step does not repeat it.
            if (end > p0 && end <= p1 && !complete()) return;
        }
        return;
    }
    if (track.completed) return;  // every key lies at or before the end it reached
    for (const EventKey& key : animation.events) {
        if (key.time >= p0 && key.time < p1 && !raise(key)) return;
    }
    if (p1 >= duration) {
        // Set before the listeners below run, while `track` is still valid.
        track.completed = true;
        // A key at the very end lies outside [p0, p1) on the frame that reaches it.
        for (const EventKey& key : animation.events) {
            // This matters when p1 lands exactly on the duration; if p1 went past it, the first
            // loop has already raised the key at the end.
            if (key.time >= p0 && key.time >= p1 && key.time <= duration && !raise(key)) return;
        }
        complete();
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    NumberPose& below = m_scratch->below;
    NumberPose& from = m_scratch->from;
    NumberPose& to = m_scratch->to;
    for (const Track& track : m_tracks) {
        if (!track.current) continue;
        const TrackEntry& entry = *track.current;
        // Without a mix the entry writes straight over the lower tracks, and no pose needs
        // capturing.
        if (!track.previous || entry.mixDuration <= 0) {
            ApplyNumbers(*entry.animation, entry.AnimationTime(), skeleton);
            ApplyDiscrete(*entry.animation, entry.AnimationTime(), skeleton);
            continue;
        }
        const TrackEntry& old = *track.previous;
        const float alpha = Clamp01(entry.mixTime / entry.mixDuration);
        // Both sides must start from the same pose below. If a bone stands at 10 there, the old
        // entry puts it at 50 and the new one does not key it, then from = 50, to = 10, and alpha
        // 0.25 gives 40.
        below.Capture(skeleton);
        ApplyNumbers(*old.animation, old.AnimationTime(), skeleton);
        from.Capture(skeleton);
        below.Restore(skeleton);
        ApplyNumbers(*entry.animation, entry.AnimationTime(), skeleton);
        to.Capture(skeleton);
        NumberPose::Blend(from, to, alpha, skeleton);
        // The order decides here: the new entry writes last and so wins where both have keys.
        ApplyDiscrete(*old.animation, old.AnimationTime(), skeleton);
        ApplyDiscrete(*entry.animation, entry.AnimationTime(), skeleton);
    }
    // Left until after the last track, since each track may still change the local poses.
    skeleton.UpdateWorldTransforms();
}

}  // namespace mivo
