/*
 * Chooses the particle effect for an eaten note and builds the standard set. Choose first takes a
 * list by note length and velocity, then Pick takes the entry for the cat's colour. The result
 * points into the templates' own lists, so it holds only while those lists stay unchanged.
 */
#include "cats/anim/eat_effect_templates.h"

#include "chart/helper_note_format.h"
#include "chart/note_data.h"

namespace mivo {
namespace {

const EatEffect* Pick(const std::vector<EatEffect>& list, int colour) {
    if (list.empty()) return nullptr;
    // A colour without its own entry falls back to the first: in a one-entry list, colour 1 gets
    // entry 0.
    if (colour < 0 || static_cast<std::size_t>(colour) >= list.size()) return &list.front();
    return &list[static_cast<std::size_t>(colour)];
}

EatEffect Crumbs(std::string name, Color color) {
    EatEffect effect;
    effect.name = std::move(name);
    effect.startColor = color;
    effect.endColor = color.WithAlpha(0);
    return effect;
}

EatEffect Burst(std::string name, Color color) {
    EatEffect effect = Crumbs(std::move(name), color);
    effect.burst = 22;
    effect.startSpeed = {2.5f, 4.5f};
    effect.spread = 180;
    effect.startSize = 0.2f;
    effect.lifetime = {0.35f, 0.6f};
    return effect;
}

EatEffect Stream(std::string name, Color color) {
    EatEffect effect = Crumbs(std::move(name), color);
    effect.burst = 4;
    effect.rate = 30;
    // A looping stream does not end by itself, so its user has to stop it.
    effect.loop = true;
    effect.duration = 1;
    effect.startSpeed = {1.0f, 2.0f};
    effect.startSize = 0.1f;
    return effect;
}

}  // namespace

const EatEffect* EatEffectTemplates::Choose(bool isLong, int velocity, int colour) const {
    if (isLong) return Pick(EatVFXLong, colour);
    // The velocity check takes a whole note, so a temporary one carries the value.
    NoteData note;
    note.velocity = velocity;
    if (HelperNoteFormat::GetNoteVelocity(note) == HelperNoteFormat::Velocity::Heavy) {
        return Pick(EatVFXStrong, colour);
    }
    return Pick(EatVFXShot, colour);
}

EatEffectTemplates EatEffectTemplates::Standard() {
    const Color brown = Color::FromHex(0xb07a4a);
    const Color pink = Color::FromHex(0xff8fc0);
    EatEffectTemplates templates;
    // Brown comes first, matching colour index 0.
    templates.EatVFXShot = {Crumbs("crumbs brown", brown), Crumbs("crumbs pink", pink)};
    templates.EatVFXStrong = {Burst("burst brown", brown), Burst("burst pink", pink)};
    templates.EatVFXLong = {Stream("sugar brown", brown), Stream("sugar pink", pink)};
    return templates;
}

}  // namespace mivo
