#pragma once
// The sour candy: a long note drawn as one textured line between two end points
// (the TextureWithoutBaseLayer mode of the Candy theme), on a child object of
// the note with its LineRenderer and two child transforms, "Start" (bottom end)
// and "End" (top end).
//
// Every frame while isActive the line runs from `start` to `end` (local points),
// its texture repeats textureLengthScale times per world unit along the line and
// scrolls by scrollSpeed repeats per second. While a cat eats the note (between
// the note's OnCatHit and OnCatExit) the bottom end follows the sync bar, so the
// candy shortens from below as it is eaten.
//
// Who calls what: the long note places the ends when it builds the line
// (SetEnds) and restores them on a rewind (ResetEnds). Main thread only.
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class LineRenderer;
class LongNote;
class Transform;

class LongCandy : public Component {
public:
    // The shader property of the engine this look was first tuned in; our line
    // takes the same four numbers as textureScale and textureOffset.
    static constexpr const char* MAIN_TEX_ST = "_MainTex_ST";

    // --- Set by the template -------------------------------------------------------
    LineRenderer* line = nullptr;
    Transform* start = nullptr;
    Transform* end = nullptr;
    // Texture repeats per second along the line.
    float scrollSpeed = 0.5f;
    // Texture repeats per world unit of line.
    float textureLengthScale = 3.0f;
    // A hand tool: copies the ends' world positions into their local positions each frame.
    bool test = false;
    bool isActive = true;

    bool IsHittingCat() const { return m_isHittingCat; }
    float CurrentOffsetX() const { return m_currentOffsetX; }

    // The two ends in the candy's local space, bottom and top; kept for ResetEnds.
    void SetEnds(float startY, float endY);
    // The bottom end back where SetEnds put it (a rewind gives the eaten part back).
    void ResetEnds();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyLine();
    LongNote* ParentNote() const;

    float m_currentOffsetX = 0;
    bool m_isHittingCat = false;
    float m_startY = 0;
    float m_endY = 0;
    Subscription m_catHit;
    Subscription m_catExit;
};

}  // namespace mivo
