#pragma once
// The cat's skeleton for today's still art: plays StillCatClips on the cat's part
// pictures (which eyes and mouth show, lift, squash and tilt of the whole art)
// and puts a skin on as a tint of the fur parts. Lives on the cat's "Art" object;
// game time drives it, so a held game holds the cat.
//
// Only the body track poses the art: the still cats have no tail of their own,
// so the tail track takes known names and shows nothing. Unknown and empty names
// are refused with one Warning per name.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cats/anim/cat_skeleton.h"
#include "cats/anim/still_cat_clips.h"
#include "platform/engine/component.h"

namespace mivo {

class SpriteRenderer;

class StillCatSkeleton : public Component, public CatSkeleton {
public:
    static constexpr float kTimeSlack = 1e-4f;

    // --- Set by the cat builder -------------------------------------------------------
    std::shared_ptr<const StillCatClips> clips;
    SpriteRenderer* eyes = nullptr;
    SpriteRenderer* mouth = nullptr;
    std::vector<SpriteRenderer*> fur;     // tinted by the skin
    std::map<std::string, std::string> partPictures;  // eyes and mouth parts -> picture
    float mirror = 1;  // the art's x scale at rest (-1: the right cat's mirror image)

    // --- CatSkeleton ------------------------------------------------------------------
    bool SetAnimation(int track, const Play& play) override;
    void ClearTrack(int track) override;
    float Duration(const std::string& name) const override;
    float BiteTime(const std::string& name) const override;
    bool SetSkin(const std::string& name) override;

    // --- Read by tests ----------------------------------------------------------------
    const std::string& BodyClip() const { return m_tracks[0].name; }
    float BodyTime() const { return m_tracks[0].time; }
    const std::string& Skin() const { return m_skin; }
    // Advances the tracks by `seconds` and poses the art; Update does it each frame.
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct Track {
        std::string name;
        const StillClip* clip = nullptr;
        bool loop = false;
        float timeScale = 1;
        float time = 0;
    };
    void Pose();
    void ShowPart(SpriteRenderer* renderer, const std::string& part);
    bool Refuse(const std::string& name, const char* why);

    Track m_tracks[2];
    std::string m_skin;
    std::set<std::string> m_refused;
};

}  // namespace mivo
