#pragma once
// A long note: a candy whose length on screen is the distance the field travels
// during the note's duration, built from child layers (a base and middle layers,
// stacked or stretched as the theme's midLayerMode says). While a cat's mouth
// touches it the layers below the mouth disappear and it scores once per time step;
// when the cat lets go the rest of it is gone. It answers the floor layer by layer
// and restores its layers on a rewind. Most long notes come from a LongNotePool
// shortly before they come into view and go back to it when they leave the field
// (eaten, missed, reset); those built at once are destroyed instead.
//
// Layout (note-local y, L = song speed x duration): the base is centred on the
// note's origin (its chart time, like a short note) and the candy ends
// offsetLength below L. StackingLayers draws every layer: the base, middle layers
// and the theme's top piece, evenly spaced and never further apart than the art's
// own pitch (0.35 of the note's width), so a stack may hold more layers than
// LayerCount(). Texture draws the base, the top piece on the last logic layer and
// a line of the line-candy texture between their centres, the logic layers in
// between invisible. TextureWithoutBaseLayer draws only that line, from the origin
// to the end (a LongCandy, shortened from below while it is eaten). Sprite sizes
// come from the art files (128 art pixels = 0.8 world units, the short notes' size).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "chart/helper_note_format.h"
#include "chart/note_theme.h"
#include "core/game_state.h"
#include "notefield/eatable_object.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace mivo {

class LongCandy;

class LongNote : public EatableObject {
public:
    using LayerHitCallback = std::function<void(LongNote&, Vec2)>;

    static constexpr float offsetLength = 0.2f;
    static constexpr float timestepForIcecream = 0.35f;

    // Raised when a cat's contact starts and ends. With --trace, the start writes an
    // "eaten" line (as short notes do, with "long": true) and the end "released";
    // "missed" is written when a layer reaches the floor and the floor is told.
    Event<> OnCatHit;
    Event<> OnCatExit;

    LongNote();
    bool IsLongNote() const override { return true; }

    // --- Set by the long-note template (long_note_template.h) -------------------
    // Recipes copied to make the layers. No base template: the middle one serves.
    Template baseLayerTemplate;
    Template midLayerTemplate;
    Template sourCandyTemplate;

    // After InitNote, from the note generator; duration in seconds.
    void InitLongNote(float duration, HelperNoteFormat::NoteFormat noteFormat);
    bool IsInitiated() const { return m_isInitiated; }
    // The logic layers the mode's formula asks for (CalculateLayerCount).
    int LayerCount() const { return m_layerCount; }
    // A cat's mouth touches the note (the note movement reads it).
    bool IsHittingCat() const { return m_isHittingCat; }
    // World box of the note's collider (the cat mouth reads its top).
    Rect GetColliderBound() const;

    // The floor effects: the floor touches the note at hitPosition; call back once a
    // logic layer has come down to it (once; FloorExit or the note coming back above
    // the floor line first drops the call).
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
    // Moves every layer to the sorting layer `layerName`; the layers keep their own
    // orders (upper pieces over lower ones), so `sortingOrder` is not used. True:
    // a long note always has somewhere to draw.
    bool SetLayer(const std::string& layerName, int sortingOrder) override;

    // --- Read by tests and tools ------------------------------------------------
    NoteThemeSO::MidLayerGenerateMode MidLayerMode() const { return m_midLayerMode; }
    // The layer objects made by InitLongNote (the note's children), bottom first:
    // base, logic layers, the stacking mode's top piece, then the tail or candy line.
    std::vector<GameObject*> Layers() const;
    // The note's length on screen: song speed x duration.
    float Length() const { return m_length; }
    float TimeInContactWithCat() const { return static_cast<float>(m_timeInContactWithCat); }
    float SavedTimeInContactWithCat() const { return static_cast<float>(m_savedTimeInContactWithCat); }

    // The layer count InitLongNote computes for `mode`, from the layer and base
    // heights, the speed and the tuning values; at least 2.
    static int CalculateLayerCount(NoteThemeSO::MidLayerGenerateMode mode, float speed, float duration,
                                   float baseHeight, float midHeight);

protected:
    // Private and protected members below are the implementer's to change.
    void Update() override;

    bool m_isInitiated = false;
    int m_layerCount = 5;
    bool m_isHittingCat = false;

private:
    void OnGameStateChanged(GameState state);
    void OnRewindStarted(float duration, float position);
    float MoveSpeed() const;
    // A world length in the note's own units (before the note scale).
    float LocalLength(float worldLength) const;
    int LaneColour() const;
    // Copies a layer recipe under the note at local height y; null (logged) without a recipe.
    GameObject* MakeLayer(const Template& recipe, const std::string& name, float y);
    bool InitLongNoteStackingLayer(bool isUI, bool isLogic, bool haveBase);
    void GenerateLayers(bool isUI, bool isLogic, bool haveBase);
    bool GenerateTextureUILayer(bool haveBase);
    bool GenerateTextureUILayerSourCandy();
    // A LongCandy line from the sour-candy recipe between two local heights, as wide
    // as the line-candy tile times widthScale.
    LongCandy* MakeCandyLine(const std::string& name, float fromY, float toY, float widthScale);
    // The collider: the box of every layer, in the note's own space.
    void ScaleBound();
    void ClearLayers();
    bool IsLogicLayer(const GameObject& layer) const;
    // Hides every active logic layer whose bottom edge is below worldY.
    void HideLayersBelow(float worldY);
    void ScoreContact(float deltaTime);
    void AddScore(int points) const;
    bool MouthCentre(Vec2& out) const;
    // Back to its pool, or destroyed when it has none.
    void LeaveField(const char* why);
    // One trace line ("eaten" at a cat's first contact, "released" when it lets go).
    void Trace(const char* event, const SpriteRenderer* catMouth) const;

    NoteThemeSO::MidLayerGenerateMode m_midLayerMode = NoteThemeSO::MidLayerGenerateMode::StackingLayers;
    HelperNoteFormat::NoteFormat m_noteFormat;
    float m_duration = 0;
    float m_length = 0;
    float m_timeStep = 0.25f;
    float m_midSpriteBoundY = 0;
    float m_baseSpriteBoundX = 0;
    float m_baseSpriteBoundY = 0;
    float m_topSpriteBoundY = 0;
    // The theme's baseOffset as the layers use it: cut to a sane range.
    float m_baseOffset = 0;
    int m_colour = 0;
    // The mouth touching the note, and its object's life (the cat may go first).
    SpriteRenderer* m_catMouth = nullptr;
    std::weak_ptr<const bool> m_catMouthAlive;
    bool m_isHittingFloor = false;
    bool m_recheckPosition = false;
    Vec2 m_checkPosition;
    LayerHitCallback m_layerHitCallback;
    bool m_addedOneScoreOnHit = false;
    // Sums of frame times: double, so 60 frames of 1/60 s land on 1 s.
    double m_timeInContactWithCat = 0;
    double m_savedTimeInContactWithCat = 0;
    int m_scoredTimestepCount = 1;
    bool m_addedScoreOnceWhenTimePassSavedTime = false;
    bool m_isCoutingTime = false;
    float m_startPointY = 0;
    float m_endPointY = 0;
};

}  // namespace mivo
