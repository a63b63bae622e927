#include "cats/gameplay_scene_manager.h"

#include <algorithm>
#include <string>

#include "catalogue/song_manager.h"
#include "cats/anim/cat_skin_setup.h"
#include "cats/cat_body_logic_collision.h"
#include "cats/cat_movement.h"
#include "cats/cat_swipe_control.h"
#include "cats/impact_audio.h"
#include "cats/life_manager.h"
#include "cats/scores_manager.h"
#include "chart/mivo_midi_loader.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "notefield/vfx_floor.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/routines/routine_runner.h"
#include "platform/tween/tween_manager.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

// Above this InvincibleTime (seconds) no miss costs a life: the tuning panel's
// invincible mode.
constexpr float kInvincibleModeTime = 9.9f;

}  // namespace

GameplaySceneManager* GameplaySceneManager::Instance() { return LiveService<GameplaySceneManager>(); }

bool GameplaySceneManager::IsTutorialSong() {
    const SongManager* catalogue = SongManager::Instance();
    return catalogue && catalogue->IsTutorialSong();
}

// --- Lifecycle -------------------------------------------------------------------------

void GameplaySceneManager::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }

    // The state machine asks this 2 s after a miss to choose between Continue and
    // ShowRevive. The tutorial never costs a life and never offers a revive, also
    // with no lives at all: there the answer is at least 1.
    m_livesAnswer = StatesManager::CurrentLifes.Provide(
        [this] { return IsTutorialSong() ? std::max(m_currentLifes, 1) : m_currentLifes; });
    m_tutorialAnswer = StatesManager::IsTutorialRunning.Provide([] { return IsTutorialSong(); });
    m_missedNotes = VFXFloor::MissedNoteHandler.Provide([this](EatableObject& note) { ObjectHitFloor(note); });

    ListenWhileEnabled(StatesManager::OnResetGame, [this] { ResetGame(); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(CatSwipeControl::OnPointerLeftDown, [this] { OnPointerDown(true); });
    ListenWhileEnabled(CatSwipeControl::OnPointerRightDown, [this] { OnPointerDown(false); });
    ListenWhileEnabled(CatSwipeControl::OnPointerLeftUp, [this] { OnPointerUp(true); });
    ListenWhileEnabled(CatSwipeControl::OnPointerRightUp, [this] { OnPointerUp(false); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindFinish, [this] { OnRewindFinish(); });
    ListenWhileEnabled(Mivo_MidiLoader::OnFinishReadingMidi, [this](const std::vector<NoteData>& notes) {
        if (!notes.empty()) m_lastEatenNoteData = notes.front();
    });
    ListenWhileEnabled(CatBodyLogicCollision::OnCatEatANote,
                       [this](const NoteData& note) { m_lastEatenNoteData = note; });
}

void GameplaySceneManager::OnEnable() {}

void GameplaySceneManager::Start() {
    if (!HoldsService(*this)) return;
    m_isPlaying = false;
    FindCats();
    FindSwipeControls();
    OnFindObjectsFinish.Raise();
    RestoreLives();
    SetUpShopHeights();
}

void GameplaySceneManager::Update() {
    // The touch areas know best which of their pointers are down (a half stays
    // pressed while any of its pointers is): follow them once per frame, so a
    // release missed while this controller was not listening cannot keep a half
    // pressed for ever.
    if (const CatSwipeControl* left = LiveControl(true)) {
        const bool pressed = left->IsPressed();
        m_leftDowns = pressed ? std::max(m_leftDowns, 1) : 0;
        m_isLeftActive = pressed;
    }
    if (const CatSwipeControl* right = LiveControl(false)) {
        const bool pressed = right->IsPressed();
        m_rightDowns = pressed ? std::max(m_rightDowns, 1) : 0;
        m_isRightActive = pressed;
    }
    // The gate looks at what is held now, not only at presses that begin while it
    // listens: fingers (or keys) already down when the input opens start play.
    TryStartPlaying();
}

void GameplaySceneManager::OnDisable() {
    // The pointer events stop reaching us: whatever is down now is forgotten rather
    // than kept pressed without its release.
    m_leftDowns = 0;
    m_rightDowns = 0;
    m_isLeftActive = false;
    m_isRightActive = false;
    m_waitToCheckInput.Stop();
    m_updatePosition.Stop();
}

void GameplaySceneManager::OnDestroy() {
    m_provided.Reset();
    m_livesAnswer.Reset();
    m_tutorialAnswer.Reset();
    m_missedNotes.Reset();
}

// --- Scene start -------------------------------------------------------------------------

void GameplaySceneManager::FindCats() {
    m_cats.clear();
    m_leftCat = nullptr;
    m_rightCat = nullptr;
    m_cats = GetGameObject().GetWorld().FindAllWithTag("Cat");
    if (m_cats.size() == 2) {
        for (GameObject* cat : m_cats) {
            const CatMovement* movement = cat->GetComponent<CatMovement>();
            if (!movement) {
                GameSystem::Log("Missing Cat movement in " + cat->Name(), LogLevel::Error);
                continue;
            }
            (movement->IsLeft() ? m_leftCat : m_rightCat) = cat;
        }
    } else {
        GameSystem::Log("Should we have exactly 2 cats on the scene?", LogLevel::Error);
    }
    if (!m_leftCat || !m_rightCat) GameSystem::Log("Missing cats", LogLevel::Error);
}

void GameplaySceneManager::FindSwipeControls() {
    m_leftControl = {};
    m_rightControl = {};
    for (CatSwipeControl* control : GetGameObject().GetWorld().FindObjectsOfType<CatSwipeControl>()) {
        FoundControl& slot = control->swipeType == CatSwipeControl::SwipeType::LEFT ? m_leftControl : m_rightControl;
        if (!slot.control) slot = {control, control->GetGameObject().AliveToken()};
    }
}

CatSwipeControl* GameplaySceneManager::LiveControl(bool isLeft) const {
    const FoundControl& found = isLeft ? m_leftControl : m_rightControl;
    if (!found.control || found.alive.expired() || !found.control->IsActiveAndEnabled()) return nullptr;
    return found.control;
}

// --- Lives -------------------------------------------------------------------------------

void GameplaySceneManager::RestoreLives() {
    // Read at every song start: the remote configuration may change LifeCount
    // after the scene was built.
    m_currentLifes = SettingManager::GetInt(SettingName::LifeCount);
    if (lifeManager) lifeManager->Initialize(m_currentLifes);
}

void GameplaySceneManager::ResetGame() { RestoreLives(); }

void GameplaySceneManager::ObjectHitFloor(EatableObject& note) {
    // What the rule needs is read first: the floor handling may give the object
    // back to its pool.
    const NoteData data = note.GetNoteData();
    const bool isLastNote = note.Signifier() != nullptr;
    const std::string name = note.GetGameObject().Name();
    const Vec2 where = note.GetGameObject().GetTransform().Position();

    if (ImpactAudio* impact = ImpactAudio::Instance()) impact->PlayImpact();
    note.OnCollidingWithFLoor();
    if (IsForgiven(data, isLastNote)) {
        GameSystem::Log("Invincible", LogLevel::Debug);  // a forgiven miss is part of play
    } else {
        LoseLife(data, where);
    }
    GameSystem::Log(name + " On Player Lose health", LogLevel::Debug);
}

bool GameplaySceneManager::IsForgiven(const NoteData& note, bool isLastNote) const {
    if (isLastNote) return false;
    const double t = SettingManager::GetFloat(SettingName::InvincibleTime);
    if (t > kInvincibleModeTime) return true;
    // With t = 0 this forgives the notes before the last costly one: those that
    // pass the floor a second time after the rewind.
    return note.timeSinceMidiPlayed - m_lastMissedMidiTimeDouble < t * 1000.0;
}

void GameplaySceneManager::LoseLife(const NoteData& note, Vec2 where) {
    m_lastMissedMidiTimeDouble = note.timeSinceMidiPlayed;
    m_lastMissedRealTimeDouble = GetEngine().GetTime().RealtimeSinceStartup();
    OnNoteMissed.Raise(where);
    StatesManager* machine = StatesManager::Instance();
    if (IsTutorialSong()) {
        // The tutorial teaches; it never takes a life or offers a revive.
        if (machine) machine->ChangeToMissed();
        return;
    }
    // Never below 0: with LifeCount 0 there is nothing to lose.
    m_currentLifes = std::max(0, m_currentLifes - 1);
    if (lifeManager) lifeManager->SetLife(m_currentLifes);
    if (!machine) {
        GameSystem::Log("No state machine: a lost life changes no state", LogLevel::Error);
        return;
    }
    if (m_currentLifes <= 0) {
        machine->ChangeToShowRevive();
    } else {
        machine->ChangeToMissed();
    }
}

// --- States and input ----------------------------------------------------------------------

void GameplaySceneManager::OnGameStateChanged(GameState state) {
    // A wait begun for an earlier state must not open the input in this one.
    m_waitToCheckInput.Stop();
    // The completion effect belongs to the finished song only: a replay or a
    // return home must not start under it.
    if (state != GameState::Complete && completedVfx && completedVfx->ActiveSelf()) completedVfx->SetActive(false);
    switch (state) {
        case GameState::Home:
        case GameState::SelectSkin:
            m_lastMissedMidiTimeDouble = 0;
            StopCheckingInput();
            break;
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive:
            // Opened again by the song player's OnRewindFinish.
            StopCheckingInput();
            break;
        case GameState::ActionPhase:
        case GameState::Restart:
            RestoreLives();
            m_lastMissedMidiTimeDouble = 0;
            m_isPlaying = false;
            m_readyForPlaying = false;
            m_waitToCheckInput = GetEngine().Routines().DelayCall(
                StatesManager::timeDelayFromActionPhaseToCheckingInput, [this] { StartCheckingInput(); },
                TimeKind::Real, &GetGameObject());
            break;
        case GameState::Complete:
            if (completedVfx) completedVfx->SetActive(true);
            if (!completedSfx.empty()) SoundManager::PlaySound(completedSfx);
            m_lastMissedMidiTimeDouble = 0;
            break;
        default:
            m_readyForPlaying = false;
            break;
    }
}

void GameplaySceneManager::StartCheckingInput() {
    GameSystem::Log(GetGameObject().Name() + " start checking input", LogLevel::Debug);
    m_isPlaying = false;
    m_readyForPlaying = true;
    // A hold begun before the game listened (kept through a miss's rewind, or since
    // launch) counts at once.
    TryStartPlaying();
}

void GameplaySceneManager::StopCheckingInput() {
    GameSystem::Log(GetGameObject().Name() + " stop checking input", LogLevel::Debug);
    m_isPlaying = false;
    m_readyForPlaying = false;
}

void GameplaySceneManager::OnRewindFinish() {
    const StatesManager* machine = StatesManager::Instance();
    // A rewind that ends after the game has moved on (Home, a pause) opens nothing.
    if (!machine) return;
    const GameState state = machine->GAMESTATE();
    if (state == GameState::Continue || state == GameState::Resume || state == GameState::Revive) {
        StartCheckingInput();
    }
}

void GameplaySceneManager::OnPointerDown(bool isLeft) {
    ++(isLeft ? m_leftDowns : m_rightDowns);
    (isLeft ? m_isLeftActive : m_isRightActive) = true;
    TryStartPlaying();
}

void GameplaySceneManager::OnPointerUp(bool isLeft) {
    // Each pointer raises its own up: the half stays pressed while another of its
    // pointers is still down. The half's touch area knows that for certain (it
    // updates its pointers before it raises the event); the count stands in for a
    // scene without touch areas.
    int& downs = isLeft ? m_leftDowns : m_rightDowns;
    downs = std::max(0, downs - 1);
    if (const CatSwipeControl* control = LiveControl(isLeft)) downs = control->IsPressed() ? std::max(downs, 1) : 0;
    (isLeft ? m_isLeftActive : m_isRightActive) = downs > 0;
}

bool GameplaySceneManager::ChecksInputIn(GameState state) {
    const auto& allowed = AllowedGameStatesToCheckInput;
    return std::find(std::begin(allowed), std::end(allowed), state) != std::end(allowed);
}

void GameplaySceneManager::TryStartPlaying() {
    if (m_isPlaying || !m_readyForPlaying) return;
    if (StartHeldBack.AskOr(false)) return;
    StatesManager* machine = StatesManager::Instance();
    if (!machine || !ChecksInputIn(machine->GAMESTATE())) return;
    // A finger on each half: the game is played with two thumbs (or the mouse,
    // whose other cat steers with the keys).
    if (!(m_isLeftActive && m_isRightActive) && !CatSwipeControl::MouseHeld(GetEngine().GetInput())) return;
    m_isPlaying = true;
    machine->StartPlaying();
}

// --- The shop -----------------------------------------------------------------------------

void GameplaySceneManager::SetUpShopHeights() {
    if (m_isSetUp || !leftCharacter || !rightCharacter) return;
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!camera) return;
    const float pixelHeight = static_cast<float>(GetEngine().GetInput().Screen().height);
    m_catYInShop = camera->ScreenToWorld(Vec2{0, SHOP_CAT_SCREEN_PCT * pixelHeight}).y;
    m_tableContactLocalPositionFromCat = leftTableContact ? leftTableContact->LocalPosition().y : 0.0f;
    m_shelfYShop = m_tableContactLocalPositionFromCat + m_catYInShop;
    m_isSetUp = true;
}

void GameplaySceneManager::TweenWorldY(Transform* transform, float y, float duration) {
    if (!transform) return;
    GetEngine()
        .Tweens()
        .FloatTo([transform] { return transform->Position().y; },
                 [transform](float value) {
                     Vec2 p = transform->Position();
                     p.y = value;
                     transform->SetPosition(p);
                 },
                 y, duration, &transform->Owner())
        .SetId(std::string(tweenIdShop))
        .SetRealTime();
}

void GameplaySceneManager::SetCatMovementsEnabled(bool enabled) {
    for (GameObject* character : {leftCharacter, rightCharacter}) {
        if (!character) continue;
        if (CatMovement* movement = character->GetComponentInChildren<CatMovement>(true)) movement->SetEnabled(enabled);
    }
}

void GameplaySceneManager::OnShopOpen() {
    SetUpShopHeights();
    if (leftShelf) m_leftShelfX = leftShelf->LocalPosition().x;
    if (rightShelf) m_rightShelfX = rightShelf->LocalPosition().x;
    // A close still on its way back would otherwise land the cats in play position.
    GetEngine().Tweens().Kill(std::string(tweenIdShop));
    if (m_isSetUp) {
        TweenWorldY(leftShelf, m_shelfYShop, shopMoveSeconds);
        TweenWorldY(rightShelf, m_shelfYShop, shopMoveSeconds);
        TweenWorldY(leftCharacter ? &leftCharacter->GetTransform() : nullptr, m_catYInShop, shopMoveSeconds);
        TweenWorldY(rightCharacter ? &rightCharacter->GetTransform() : nullptr, m_catYInShop, shopMoveSeconds);
    }
    SetCatMovementsEnabled(false);
}

void GameplaySceneManager::OnShopClose() {
    TweenManager& tweens = GetEngine().Tweens();
    tweens.Kill(std::string(tweenIdShop));
    auto backToPlay = [this] {
        TweenWorldY(leftShelf, m_shelfPosition, shopMoveSeconds);
        TweenWorldY(rightShelf, m_shelfPosition, shopMoveSeconds);
        TweenWorldY(leftCharacter ? &leftCharacter->GetTransform() : nullptr, m_characterPosition, shopMoveSeconds);
        TweenWorldY(rightCharacter ? &rightCharacter->GetTransform() : nullptr, m_characterPosition,
                    shopMoveSeconds);
        SetCatMovementsEnabled(true);
    };
    if (!characterGroup) {
        backToPlay();
        return;
    }
    Transform* group = characterGroup;
    tweens
        .FloatTo([group] { return group->LocalPosition().x; },
                 [group](float x) { group->SetLocalPosition({x, group->LocalPosition().y}); }, 0.0f,
                 shopMoveSeconds, &group->Owner())
        .SetId(std::string(tweenIdShop))
        .SetRealTime()
        .OnComplete(backToPlay);
}

void GameplaySceneManager::OnSwipeStart() {
    if (characterGroup) m_startX = characterGroup->LocalPosition().x;
}

void GameplaySceneManager::OnCharacterMove(float d) {
    if (!characterGroup) return;
    const float x = std::clamp(m_startX + d * convertFactor, -deltaX, deltaX);
    characterGroup->SetLocalPosition({x, characterGroup->LocalPosition().y});
}

void GameplaySceneManager::OnSwipeStop() {
    if (!characterGroup) return;
    // The group stands at +deltaX for the left cat and -deltaX for the right one.
    const bool toLeft = characterGroup->LocalPosition().x >= 0;
    OnShopSwitchWithoutEvent.Raise(toLeft);
    MoveGroupToCat(toLeft, shopSwipeSettleSeconds);
}

void GameplaySceneManager::OnCharacterSwitch(CatIndex selectedCat) {
    const StatesManager* machine = StatesManager::Instance();
    if (!machine || machine->GAMESTATE() != GameState::Shop) {
        GameSystem::Log("Should not read event when not in shop", LogLevel::Error);
        return;
    }
    MoveGroupToCat(selectedCat == CatIndex::Left, shopMoveSeconds);
}

void GameplaySceneManager::MoveGroupToCat(bool isLeft, float duration) {
    TweenManager& tweens = GetEngine().Tweens();
    tweens.Kill(std::string(tweenIdShop));
    if (characterGroup) {
        Transform* group = characterGroup;
        tweens
            .FloatTo([group] { return group->LocalPosition().x; },
                     [group](float x) { group->SetLocalPosition({x, group->LocalPosition().y}); },
                     isLeft ? deltaX : -deltaX, duration, &group->Owner())
            .SetId(std::string(tweenIdShop))
            .SetRealTime()
            .OnComplete([isLeft] { OnShopShowArrowAnimation.Raise(isLeft); });
    }
    if (leftShelfHighlight) leftShelfHighlight->SetActive(isLeft);
    if (rightShelfHighlight) rightShelfHighlight->SetActive(!isLeft);
}

void GameplaySceneManager::TurnOffShelfHighlights() {
    if (leftShelfHighlight) leftShelfHighlight->SetActive(false);
    if (rightShelfHighlight) rightShelfHighlight->SetActive(false);
}

void GameplaySceneManager::SetPosition(float /*catScreenPercentage*/) {
    m_updatePosition.Stop();
    m_updatePosition = GetEngine().Routines().DelayCall(
        updatePositionDelay,
        [this] {
            if (leftShelf) m_shelfPosition = leftShelf->Position().y;
            if (leftCharacter) m_characterPosition = leftCharacter->GetTransform().Position().y;
        },
        TimeKind::Real, &GetGameObject());
}

bool GameplaySceneManager::SetCharacter(const CatSkin& skin, bool isLeft, bool skipEffect) {
    GameObject* cat = isLeft ? m_leftCat : m_rightCat;
    CatSkinSetup* setup = cat ? cat->GetComponent<CatSkinSetup>() : nullptr;
    if (!setup) {
        GameSystem::Log(std::string("SetCharacter: the ") + (isLeft ? "left" : "right") +
                            " cat has no skin setup; skin '" + skin.id + "' not set",
                        LogLevel::Error);
        return false;
    }
    return setup->SetCatSkin(skin, skipEffect);
}

}  // namespace mivo
