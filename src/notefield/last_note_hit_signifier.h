#pragma once
// The last-note marker: added by the note generator to the chart's last playable
// note. When that note is eaten, or falls to the floor, SignifyHit() raises
// OnLastNoteHit once; the song player then waits 3 s and ends the song.
//
//   state                                        hit     canEndSong
//   Home, ActionPhase, Missed, ShowRevive, Restart   false   false
//   Continue, Resume, Revive                      false   false  (note enabled again)
//   Playing                                       false   true
// OnRewindFinished sets canEndSong; OnEndSongWaitStopped applies the table again
// for the current state.
//
// The song player hears OnLastNoteHit through one link, made in
// last_note_hit_signifier.cpp when the first marker wakes: every raise calls the
// live Mivo_SongPlayer's OnLastNoteHit() (a line is logged when no player lives).
#include <memory>

#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class EatableObject;
class SpriteRenderer;

class LastNoteHitSignifier : public Component {
public:
    static constexpr float SongEndTime = 3.0f;
    static inline Event<> OnLastNoteHit;

    // Called by the cat mouth (short notes) and by the note's EndSong().
    void SignifyHit();

    bool Hit() const { return m_hit; }
    void ClearHit() { m_hit = false; }
    bool CanEndSong() const { return m_canEndSong; }
    bool IsInvincible() const { return m_isInvincible; }
    EatableObject* Eatable() const { return m_eatable; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Private members are the implementer's to change.
    void LateUpdate() override;
    void OnDestroy() override;
    void OnGameStateChanged(GameState state);
    void ApplyState(GameState state);
    // The star drawn on a marked short note (a child of its sprite object).
    void AddStar();

    bool m_hit = false;
    bool m_canEndSong = true;
    bool m_isInvincible = false;
    EatableObject* m_eatable = nullptr;
    SpriteRenderer* m_star = nullptr;
    std::weak_ptr<const bool> m_starAlive;
};

}  // namespace mivo
