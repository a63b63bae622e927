#pragma once
// A long note: a candy whose length on screen is the distance the field travels
// during the note's duration, built from child layers (a base and middle layers,
// stacked or stretched as the theme's midLayerMode says). While a cat's mouth
// touches it the layers below the mouth disappear and it scores once per time step;
// when the cat lets go the rest of it is gone. It answers the floor layer by layer
// and restores its layers on a rewind. Never pooled.
#include <functional>
#include "chart/helper_note_format.h"
#include "notefield/eatable_object.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace mivo {

class LongNote : public EatableObject {
public:
    using LayerHitCallback = std::function<void(LongNote&, Vec2)>;

    static constexpr float offsetLength = 0.2f;
    static constexpr float timestepForIcecream = 0.35f;

    // Raised when a cat's contact starts and ends.
    Event<> OnCatHit;
    Event<> OnCatExit;

    bool IsLongNote() const override { return true; }

    // After InitNote, from the note generator; duration in seconds.
    void InitLongNote(float duration, HelperNoteFormat::NoteFormat noteFormat);
    bool IsInitiated() const { return m_isInitiated; }
    int LayerCount() const { return m_layerCount; }
    // A cat's mouth touches the note (the note movement reads it).
    bool IsHittingCat() const { return m_isHittingCat; }
    // World box of the note's collider (the cat mouth reads its top).
    Rect GetColliderBound() const;

    // The floor effects: the floor touches the note at hitPosition; call back once a
    // logic layer has come down to it.
    void FloorCheckLayerHit(Vec2 hitPosition, LayerHitCallback onLayerHitCallback);
    void FloorExit();

    void CheckHitFloor() override;
    void GetNoteSprite(CatIndex catIndex) override;
    void OnCollidingWithCat(SpriteRenderer* catMouth) override;
    void OnStayCollidingWithCat() override;
    void OnExitCollidingWithCat(SpriteRenderer* catMouth) override;
    void OnCollidingWithFLoor() override;
    void TryRelease() override;
    void IncreaseMove() override;
    void Disable() override;
    void Enable() override;

protected:
    // Private and protected members below are the implementer's to change.
    bool m_isInitiated = false;
    int m_layerCount = 5;
    bool m_isHittingCat = false;
};

}  // namespace mivo
