#pragma once
// The base of every note on the play field: a sprite with a trigger collider,
// tagged "Eatable", that carries its chart NoteData. Cats and the floor act on
// notes only through the virtual operations below.
//
// Object layout of a note (built by the note templates, see note_templates.h):
//   root     tag "Eatable"; EatableObject (ShortNote or LongNote), EatableMove,
//            Collider2D (the food collider the cats touch)
//   "Sprite" child with the SpriteRenderer that draws the note (short notes)
// Every note is a child of the note set (EatableCollection).
//
// Who calls what:
//   note generator  InitNote, SetLayer (once per chart note; again when a pooled
//                   object is reused for another chart note)
//   cat mouth       OnCollidingWithCat / OnStayCollidingWithCat / OnExitCollidingWithCat
//   sync bar        IncreaseMove
//   floor effects   OnCollidingWithFLoor (through the scene controller's ObjectHitFloor)
//   note set        Enable / Disable / TryRelease
// Main thread only.
#include <memory>
#include <string>
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/note_data.h"
#include "chart/note_theme.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/provider_slot.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class Collider2D;
class EatableMove;
class LastNoteHitSignifier;
class NotePool;
class SpriteRenderer;

class EatableObject : public Component {
public:
    using CatIndex = GameplaySceneTesterSetting::CatIndex;

    // The drawing layer of notes.
    static constexpr const char* NOTE_LAYER_NAME = "Notes";
    // The tag every note object carries.
    static constexpr const char* EATABLE_TAG = "Eatable";
    // World y below which a note has fallen past the cats.
    static constexpr float floorLineY = -3.5f;

    // Points a note earned: eaten, or a step of a held long note. The score keeper
    // adds them; the note field never names it.
    static inline Event<int> OnScoreEarned;
    // The score so far, for the trace lines. None provides: 0.
    static inline ProviderSlot<int()> CurrentScore{"EatableObject::CurrentScore"};

    // --- Set by the template --------------------------------------------------
    int noteScore = 1;
    float delayUntilHitEffect = 0;
    SpriteRenderer* noteSprite = nullptr;  // on the "Sprite" child
    Collider2D* foodCollider = nullptr;    // on the root
    // If not empty, its first sprite is shown at InitNote (art names).
    std::vector<std::string> noteSprites;

    // --- Chart data ------------------------------------------------------------
    const NoteData& GetNoteData() const { return m_noteData; }
    CatIndex GetCatIndex() const { return m_catIndex; }
    const NoteThemeSO* Theme() const { return m_theme; }
    EatableMove* Move() const { return m_move; }
    bool IsActive() const { return m_isActive; }
    bool FloorHit() const { return m_floorHit; }
    bool IsCheckingEndSong() const { return m_isCheckingEndSong; }
    void SetCheckingEndSong(bool value) { m_isCheckingEndSong = value; }
    // The last-note marker on this object, or null.
    LastNoteHitSignifier* Signifier() const;
    virtual bool IsLongNote() const { return false; }
    // The pool this object came from, or null (built from a template, or its pool
    // is gone). Set by the pool when it makes the object.
    NotePool* Pool() const;
    void SetPool(NotePool* pool);

    // --- Virtual operations ------------------------------------------------------
    // Every frame: the floor check. Base: the first time the active note's world y
    // is below floorLineY, mark it and, only in Playing, hand it to VFXFloor.
    virtual void CheckHitFloor();
    // Stores the note and its cat, shows the first of noteSprites, reads the theme,
    // picks the sprite and sets the drawing order 999 - index. Also hands the new
    // data to the movement, so a reused pooled object never keeps old data.
    virtual void InitNote(const NoteData& noteData, CatIndex catIndex);
    virtual void GetNoteSprite(CatIndex catIndex);
    virtual void SetupTheme();
    // Base: adds noteScore to the current song's score and schedules the hit
    // effect (hiding the sprite) after delayUntilHitEffect seconds.
    virtual void OnCollidingWithCat(SpriteRenderer* catMouth);
    virtual void OnStayCollidingWithCat() {}
    // Base: Disable() when EndSong() signals, else TryRelease().
    virtual void OnCollidingWithFLoor();
    // Base: logs "Destroy Eatable note " + note text (Warning) and destroys the object.
    virtual void TryRelease();
    // Hides the sprite's object.
    virtual void DelayedHitEffect();
    virtual void OnExitCollidingWithCat(SpriteRenderer* /*catMouth*/) {}
    // Sets the sprite renderer's sorting layer and order; false without a sprite.
    virtual bool SetLayer(const std::string& layerName, int sortingOrder);
    // The note entered the sync bar: start the fast fall.
    virtual void IncreaseMove();
    // Collider off, sprite hidden, fast fall stopped, inactive. Logs when already off.
    virtual void Disable();
    // Collider on, sprite shown, end-song and floor marks cleared, active.
    virtual void Enable();

    // When armed and carrying the marker: signals the end of the song through the
    // marker, disarms, and returns true.
    bool EndSong();

    // Cancels a pending hit effect; pools call it when an object goes back, so a
    // hide scheduled for one chart note never reaches the next one.
    void CancelDelayedHitEffect();

protected:
    void Start() override;
    void OnDestroy() override;
    // The note has fallen below the floor line at height y: logs it and, only in
    // Playing, hands it to the floor effects (tracing the miss when asked).
    void ReportFloorHit(float y, bool traceMiss);
    // Gives the object back to its pool; false when it has none.
    bool GiveBackToPool();

    NoteData m_noteData;
    CatIndex m_catIndex = CatIndex::Right;
    const NoteThemeSO* m_theme = nullptr;
    EatableMove* m_move = nullptr;
    bool m_isActive = true;
    bool m_floorHit = false;
    bool m_isCheckingEndSong = false;
    RoutineHandle m_hitEffect;

private:
    NotePool* m_pool = nullptr;
    std::weak_ptr<const bool> m_poolAlive;
};

}  // namespace mivo
