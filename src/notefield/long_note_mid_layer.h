#pragma once
// One layer of a long note (its base, a middle layer, the stretched tail or the
// sour-candy line), on a child object of the note. It says whether the layer is
// drawn (IsUITexture) and whether it counts for eating and for the floor
// (isLogic): the texture modes stack invisible logic layers under one visible,
// non-logic tail.
//
// A tail layer (Layer OneTail) listens to its note's OnCatHit: from the first
// contact on it is drawn only outside sprite masks, so the tail mask below the
// cats (TailSpriteMaskScaleWithScreen) hides the part that has passed the mouth.
// ResetMask() draws it whole again (the note calls it on a rewind).
//
// Who calls what: the long note, while it builds its layers (SetIsUITexture,
// isLogic, SetLayer) and on a rewind (ResetMask). Main thread only.
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class LineRenderer;
class LongNote;
class SpriteRenderer;

class LongNoteMidLayer : public Component {
public:
    enum class LayerMode { Layers = 0, OneTail = 1, None = 2 };

    // --- Set by the layer template ---------------------------------------------
    SpriteRenderer* spriteRenderer = nullptr;
    LineRenderer* lineRenderer = nullptr;
    // The layer draws through spriteRenderer (else through lineRenderer).
    bool useSpriteRenderer = true;
    // Counts for eating and for the floor checks.
    bool isLogic = true;

    // Visible (alpha 1) or fully transparent (alpha 0), the colour kept: the
    // sprite's alpha when useSpriteRenderer, else the line's two colours.
    bool IsUITexture() const { return m_isUITexture; }
    void SetIsUITexture(bool visible);

    LayerMode Layer() const { return m_layer; }
    // OneTail subscribes to the parent long note's OnCatHit; without a parent long
    // note it warns "Cannot find Long Note script" on the platform log.
    void SetLayer(LayerMode mode);

    // The parent note's cat contact started: from now on the layer is drawn only
    // outside sprite masks. Sprite and line alike (our masks clip any renderer).
    void OnHitCatOneTailLayerMaskSprite();
    // Drawn whole again, masks or not.
    void ResetMask();

    // The long note on the parent object, or null.
    LongNote* ParentNote() const;

private:
    bool m_isUITexture = true;
    LayerMode m_layer = LayerMode::Layers;
    Subscription m_catHit;
};

}  // namespace mivo
