#pragma once
// What the cat's behaviour needs of a skeletal animation: animations by name on
// tracks (0 the body, 1 the tail), clip durations, skins by name. The skeletal
// runtime's component implements it for the animated cats; the still art of
// today's cats implements it through StillCatSkeleton; tests record the calls.
//
// Names are content: an empty or unknown name is refused (false) by the
// implementation, which logs it once; callers never need to check the name first
// but must not rely on the track having changed when false comes back.
#include <string>

#include "platform/engine/event.h"

namespace mivo {

class CatSkeleton {
public:
    static constexpr int kBodyTrack = 0;
    static constexpr int kTailTrack = 1;

    struct Play {
        std::string name;
        bool loop = false;
        // Clip seconds per second of game time.
        float timeScale = 1;
        // Clip time to start from (seconds of the clip, clamped to the clip).
        float startAt = 0;
    };

    virtual ~CatSkeleton() = default;

    // Raised in the frame the body track's clip passes its bite time: the frame
    // that shows the jaws closing.
    Event<> onBite;

    // Replaces what `track` plays; false (track unchanged) for an empty or unknown name.
    virtual bool SetAnimation(int track, const Play& play) = 0;
    virtual void ClearTrack(int track) = 0;
    // Seconds of the named clip; 0 when there is none.
    virtual float Duration(const std::string& name) const = 0;
    // Seconds into the named clip at which the jaws close on the food (its "bite"
    // event); 0 when the clip has none.
    virtual float BiteTime(const std::string& name) const = 0;
    // Switches to the named skin and resets the slots to the setup pose; false
    // (skin unchanged, nothing logged: the caller names the cat) when the
    // skeleton has no such skin.
    virtual bool SetSkin(const std::string& name) = 0;
};

}  // namespace mivo
