/*
 * Plays clips on two tracks and turns the body track's clip and time into part pictures and the
 * transform of the art. Update passes the frame time to Step, which advances both tracks, calls
 * Pose and then raises onBite if the body passed its bite. SetAnimation, ClearTrack and SetSkin
 * pose at once, without waiting for a frame. The tracks point into `clips`, so that object must
 * not be replaced while they play.
 */
#include "cats/anim/still_cat_skeleton.h"

#include <algorithm>
#include <cmath>

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

bool StillCatSkeleton::Refuse(const std::string& name, const char* why) {
    // insert reports whether the name is new, which limits the log to one line per name, whatever
    // the reason.
    if (m_refused.insert(name).second) {
        GameSystem::Log(GetGameObject().Name() + ": animation '" + name + "' " + why + "; the track keeps its clip",
                        LogLevel::Warning);
    }
    return false;
}

bool StillCatSkeleton::SetAnimation(int track, const Play& play) {
    if (track < 0 || track > 1) return Refuse(play.name, "asked for on a track the cat does not have");
    if (play.name.empty()) return Refuse(play.name, "has no name");
    const StillClip* clip = clips ? clips->Find(play.name) : nullptr;
    if (!clip) return Refuse(play.name, "is not one of the cat's clips");
    // Reached only after every check, so a refused call leaves the running clip as it was.
    Track& t = m_tracks[track];
    t.name = play.name;
    t.clip = clip;
    t.loop = play.loop;
    t.timeScale = std::isfinite(play.timeScale) ? std::max(0.0f, play.timeScale) : 1.0f;
    t.time = std::clamp(play.startAt, 0.0f, clip->duration);
    if (track == kBodyTrack) Pose();
    return true;
}

void StillCatSkeleton::ClearTrack(int track) {
    if (track < 0 || track > 1) return;
    // An empty track has no clip; for the body, Pose then shows the default StillPose.
    m_tracks[track] = Track{};
    if (track == kBodyTrack) Pose();
}

float StillCatSkeleton::Duration(const std::string& name) const {
    const StillClip* clip = clips ? clips->Find(name) : nullptr;
    return clip ? clip->duration : 0;
}

float StillCatSkeleton::BiteTime(const std::string& name) const {
    const StillClip* clip = clips ? clips->Find(name) : nullptr;
    return clip ? clip->bite : 0;
}

bool StillCatSkeleton::SetSkin(const std::string& name) {
    const Color* tint = clips ? clips->SkinTint(name) : nullptr;
    if (!tint) return false;  // the caller names the cat and keeps the old skin
    m_skin = name;
    for (SpriteRenderer* part : fur) {
        // Alpha stays with the part, so a skin does not undo a fade.
        if (part) part->color = Color{tint->r, tint->g, tint->b, part->color.a};
    }
    // Back to the setup pose of the clip that plays.
    Pose();
    return true;
}

void StillCatSkeleton::Update() { Step(static_cast<float>(GetEngine().GetTime().DeltaTime())); }

void StillCatSkeleton::Step(float seconds) {
    // Zero, negative and NaN steps change nothing.
    if (!(seconds > 0)) return;
    bool bitten = false;
    for (int i = 0; i < 2; ++i) {
        Track& t = m_tracks[i];
        if (!t.clip) continue;
        const float before = t.time;
        t.time += seconds * t.timeScale;
        const float bite = t.clip->bite;
        // A hair of slack: a bite timed to land on a frame must not slip to the
        // next one through the rounding of summed frame times.
        if (i == kBodyTrack && bite > 0 && before < bite - kTimeSlack && t.time >= bite - kTimeSlack) bitten = true;
        // In a clip of 0.45 s a time of 0.5 becomes 0.05 when looping; otherwise it stops at 0.45
        // and the last pose holds.
        if (t.time >= t.clip->duration) t.time = t.loop ? std::fmod(t.time, t.clip->duration) : t.clip->duration;
    }
    Pose();
    // Raised last, so a listener that starts another clip finds the tracks advanced and its own
    // pose is not overwritten by this step.
    if (bitten) onBite.Raise();
}

void StillCatSkeleton::ShowPart(SpriteRenderer* renderer, const std::string& part) {
    if (!renderer) return;
    const auto found = partPictures.find(part);
    if (found != partPictures.end()) {
        renderer->sprite.picture = found->second;
    } else if (m_refused.insert("part " + part).second) {
        GameSystem::Log(GetGameObject().Name() + ": a clip shows the part '" + part +
                            "', which the cat's art does not have; the part before stays",
                        LogLevel::Warning);
    }
}

void StillCatSkeleton::Pose() {
    const Track& body = m_tracks[kBodyTrack];
    const StillPose pose = body.clip ? PoseAt(*body.clip, body.time) : StillPose{};
    ShowPart(eyes, pose.eyes);
    ShowPart(mouth, pose.mouth);
    Transform& art = GetTransform();
    // Position, scale and rotation are overwritten on each pose, so other movement of the cat
    // belongs on another object.
    art.SetLocalPosition({0, pose.lift});
    // Squash widens by what it takes from the height: 0.1 with mirror -1 gives (-1.1, 0.9). The
    // tilt changes sign with the mirror so both cats lean symmetrically.
    art.SetLocalScale(Vec2{mirror * (1 + pose.squash), 1 - pose.squash});
    art.SetLocalRotation(pose.tilt * mirror);
}

}  // namespace mivo
