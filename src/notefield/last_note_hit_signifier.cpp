#include "notefield/last_note_hit_signifier.h"

#include <string>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/sprite_renderer.h"
#include "playback/mivo_song_player.h"

namespace mivo {

namespace {

// The star on a marked short note: a child of the note's sprite object, so it is
// hidden whenever the note's sprite is (eaten, disabled). Long notes carry none:
// their children are their layers, which the eating and floor checks walk.
constexpr const char* kStarObjectName = "Last Note Star";
constexpr const char* kStarPicture = "art/field/last_note_star";
// World size of the star and its place on the note's top right corner (a short
// note is about 0.8 x 0.8).
constexpr float kStarSize = 0.42f;
constexpr Vec2 kStarOffset{0.3f, 0.32f};

const char* Flag(bool value) { return value ? "True" : "False"; }

// The one link from the markers' class-wide event to the song player's end wait.
// Made once, by the first marker that wakes; the live player is looked up at every
// raise, so the link never outlives a player (a reloaded scene has a new one) and a
// raise with no player is a log line, not a call into freed memory.
void LinkSongPlayer() {
    static Subscription link = LastNoteHitSignifier::OnLastNoteHit.Subscribe([] {
        if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) {
            player->OnLastNoteHit();
        } else {
            GameSystem::Log("Last note hit with no song player to end the song", LogLevel::Warning);
        }
    });
    (void)link;
}

}  // namespace

void LastNoteHitSignifier::Awake() {
    LinkSongPlayer();
    m_eatable = GetGameObject().GetComponent<EatableObject>();
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    // A revive's rewind has finished: the marked note may end the song again.
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindFinished, [this] { m_canEndSong = true; });
    // A pending end of song was cancelled (a miss during the 3 s): re-arm as the
    // state the machine is in says.
    ListenWhileEnabled(Mivo_SongPlayer::OnEndSongWaitStopped, [this] {
        if (const StatesManager* machine = StatesManager::Instance()) {
            ApplyState(machine->GAMESTATE());
        } else {
            GameSystem::Log("Last note marker: no state machine to re-apply", LogLevel::Warning);
        }
    });
}

void LastNoteHitSignifier::OnEnable() {}

void LastNoteHitSignifier::Start() {
    m_isInvincible = GameplaySceneTesterSetting::InvincibleTime() > 9.9f;
    if (!m_eatable) m_eatable = GetGameObject().GetComponent<EatableObject>();
    if (!m_eatable) {
        GameSystem::Log("Missing Eatable Obj", LogLevel::Error);
        return;
    }
    AddStar();
}

void LastNoteHitSignifier::LateUpdate() {
    // The note's drawing order is set by InitNote (999 - index), possibly after the
    // marker was added; the star keeps just above it.
    if (!m_star || !m_eatable || !m_eatable->noteSprite) return;
    if (m_starAlive.expired()) {
        m_star = nullptr;
        return;
    }
    m_star->sortingLayer = m_eatable->noteSprite->sortingLayer;
    m_star->sortingOrder = m_eatable->noteSprite->sortingOrder + 1;
}

void LastNoteHitSignifier::OnDisable() {}

void LastNoteHitSignifier::OnDestroy() {
    // The marker may go while its note stays (a reused object): so does its star.
    if (m_star && !m_starAlive.expired()) GetGameObject().GetWorld().Destroy(m_star->GetGameObject());
    m_star = nullptr;
}

void LastNoteHitSignifier::AddStar() {
    if (m_eatable->IsLongNote() || !m_eatable->noteSprite) return;
    GameObject& spriteObject = m_eatable->noteSprite->GetGameObject();
    GameObject& star = GetGameObject().GetWorld().CreateObject(kStarObjectName, &spriteObject);
    // Placed in world units whatever the sprite object's own scale.
    const Vec2 scale = spriteObject.GetTransform().LossyScale();
    const float sx = scale.x != 0 ? scale.x : 1.0f;
    const float sy = scale.y != 0 ? scale.y : 1.0f;
    star.GetTransform().SetLocalPosition({kStarOffset.x / sx, kStarOffset.y / sy});
    star.GetTransform().SetLocalScale({1.0f / sx, 1.0f / sy});
    SpriteRenderer& renderer = star.AddComponent<SpriteRenderer>();
    renderer.sprite.picture = kStarPicture;
    renderer.sprite.size = {kStarSize, kStarSize};
    renderer.sortingLayer = m_eatable->noteSprite->sortingLayer;
    renderer.sortingOrder = m_eatable->noteSprite->sortingOrder + 1;
    m_star = &renderer;
    m_starAlive = star.AliveToken();
}

void LastNoteHitSignifier::SignifyHit() {
    GameSystem::Log(std::string("In Last Note Signify hit. Hit = ") + Flag(m_hit) +
                        ", can end song = " + Flag(m_canEndSong),
                    LogLevel::Debug);
    if (m_hit || !m_canEndSong) return;
    const StatesManager* machine = StatesManager::Instance();
    const GameState state = machine ? machine->GAMESTATE() : GameState::None;
    if (state != GameState::Playing) {
        // Reported, but the song still ends: a marked note that was reached must
        // never leave the player stuck on a finished song.
        GameSystem::Log("Cannot end song in " + std::string(GameStateName(state)), LogLevel::Error);
    }
    GameSystem::Log("Last note hit the bar. Signify Last Note Hit to Mivo_SongPlayer.", LogLevel::Debug);
    m_hit = true;
    OnLastNoteHit.Raise();
}

void LastNoteHitSignifier::OnGameStateChanged(GameState state) { ApplyState(state); }

void LastNoteHitSignifier::ApplyState(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::ActionPhase:
        case GameState::Missed:
        case GameState::ShowRevive:
        case GameState::Restart:
            m_hit = false;
            m_canEndSong = false;
            break;
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive:
            m_hit = false;
            m_canEndSong = false;
            // The marked note stayed on the field disabled (eaten or missed): after
            // the rewind it must be playable once more.
            if (m_eatable && !m_eatable->IsActive()) m_eatable->Enable();
            break;
        case GameState::Playing:
            m_hit = false;
            m_canEndSong = true;
            break;
        default:
            break;
    }
}

}  // namespace mivo
