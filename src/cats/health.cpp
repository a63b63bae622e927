/*
 * Draws a life count on three heart sprites. Start, the tuning-values event and Update lead to
 * Setup, which copies the count into m_lives and redraws, though Update calls it just while
 * m_isSetup is false. Home and Restart clear both flags, so the next Update sets up again and
 * ResetLives works for one more call. ShowHealth and HideHealth work on opacity, apart from which
 * picture each heart has.
 */
#include "cats/health.h"

#include <array>
#include <string>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"

namespace mivo {
namespace {

constexpr float kShowFadeSeconds = 1.0f;

std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

Health* Health::Instance() { return LiveService<Health>(); }

void Health::Awake() {
    // A rejected copy returns before the two subscriptions below, so it does not listen for game
    // states or tuning values.
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    // The values can finish reading after Start has run; setting up again then replaces the count
    // taken earlier.
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] { Setup(); });
}

void Health::Start() { Setup(); }

void Health::OnDestroy() {
    m_provided.Reset();
}

void Health::Update() {
    GameSystem::Log("Deprecated file " + GetGameObject().Name(), LogLevel::Error);
    if (!m_isSetup) Setup();
}

// Does not test m_isSetup, so each call re-reads the count and redraws. m_lives has to be set
// before ShowHearts, which takes the count from that member.
void Health::Setup() {
    m_lives = GameplaySceneTesterSetting::LifeCount();
    PlatformLog::Info("Set up health lives = " + std::to_string(m_lives));
    ShowHearts();
    m_isSetup = true;
}

void Health::ShowHearts() {
    // Hearts fill from the right: one life is hp3, two are hp2 and hp3.
    switch (m_lives) {
        case 0:
            ShowHeart(hp1, false);
            ShowHeart(hp2, false);
            ShowHeart(hp3, false);
            break;
        case 1:
            ShowHeart(hp1, false);
            ShowHeart(hp2, false);
            ShowHeart(hp3, true);
            break;
        case 2:
            ShowHeart(hp1, false);
            ShowHeart(hp2, true);
            ShowHeart(hp3, true);
            break;
        case 3:
            ShowHeart(hp1, true);
            ShowHeart(hp2, true);
            ShowHeart(hp3, true);
            break;
        // Negative counts land here too. Going from 2 lives to 5 leaves hp1 drawn as lost and the
        // other two as full.
        default:
            break;  // more hearts than the display has: left as they are
    }
}

void Health::ShowHeart(SpriteRenderer* heart, bool full) {
    if (!heart) return;
    if (full) {
        heart->GetGameObject().SetActive(true);
        if (!hpSprite.empty()) heart->sprite.picture = hpSprite;
        return;
    }
    // Without a lost picture the whole object is switched off, which is why the full branch above
    // has to switch it on again.
    if (loseHP.empty()) {
        heart->GetGameObject().SetActive(false);
        return;
    }
    heart->GetGameObject().SetActive(true);
    heart->sprite.picture = loseHP;
}

void Health::ResetLives() {
    // Only Home or Restart clears this flag, so repeated calls within one run do not re-read the
    // count.
    if (m_isReset) return;
    m_isReset = true;
    m_lives = GameplaySceneTesterSetting::LifeCount();
    ShowHearts();
}

void Health::TurnOn() {
    for (Transform* child : GetTransform().Children()) child->Owner().SetActive(true);
}

void Health::TurnOff() {
    // Only the children are switched, not this object. A later ShowHearts can activate single
    // hearts again, because ShowHeart sets their active state itself.
    for (Transform* child : GetTransform().Children()) child->Owner().SetActive(false);
}

void Health::ShowHealth() {
    PlatformLog::Info(GetGameObject().Name() + " Show");
    // Pictures and active states are brought in line with m_lives before the fade starts, so an
    // outdated row does not fade in.
    ShowHearts();
    TweenManager& tweens = GetEngine().Tweens();
    for (SpriteRenderer* heart : std::array{hp1, hp2, hp3}) {
        if (!heart) continue;
        tweens
            .TweenAlpha([heart] { return heart->color; }, [heart](Color c) { heart->color = c; }, 1.0f,
                        kShowFadeSeconds, &heart->GetGameObject())
            .SetRealTime();
    }
}

void Health::HideHealth() {
    PlatformLog::Info(GetGameObject().Name() + " Hide");
    for (SpriteRenderer* heart : std::array{hp1, hp2, hp3}) {
        // Only alpha changes; pictures and active states stay as they were.
        if (heart) heart->color.a = 0;
    }
}

void Health::OnGameStateChanged(GameState state) {
    if (state != GameState::Home && state != GameState::Restart) return;
    // Nothing is redrawn here: m_lives and the hearts keep their old values until Setup runs.
    m_isSetup = false;
    m_isReset = false;
    PlatformLog::Info(GetGameObject().Name() + " isSetup = " + Flag(m_isSetup) + ", isreset = " + Flag(m_isReset));
}

}  // namespace mivo
