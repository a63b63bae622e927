#include "app/auto_player.h"

#include <limits>

#include "cats/cat_movement.h"
#include "cats/cat_swipe_control.h"
#include "cats/gameplay_scene_manager.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "core/canvas_util.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_object.h"
#include "notefield/long_note.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

// Height of the fingers on the screen, as a fraction of its height: where a
// thumb rests below the cats.
constexpr float kFingerHeight = 0.2f;
// A short note counts as passed once it is this far below the mouth line.
constexpr float kPassedBelowMouth = 0.6f;

}  // namespace

AutoPlayer* AutoPlayer::Instance() { return LiveService<AutoPlayer>(); }

void AutoPlayer::Awake() {
    ProvideSelf(*this, m_provided);
}

void AutoPlayer::OnDisable() {
    Lift(m_left);
    Lift(m_right);
}

void AutoPlayer::OnDestroy() {
    m_provided.Reset();
}

bool AutoPlayer::GameWaitsForTouch() const {
    const StatesManager* states = StatesManager::Instance();
    const GameplaySceneManager* scene = GameplaySceneManager::Instance();
    const Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    if (!states || !scene || !player || !player->HasClip()) return false;
    return scene->ReadyForPlaying() && GameplaySceneManager::ChecksInputIn(states->GAMESTATE());
}

void AutoPlayer::Update() {
    Input& input = GetEngine().GetInput();
    const ScreenSize screen = input.Screen();
    const Vec2 leftHome{screen.width * 0.25f, screen.height * kFingerHeight};
    const Vec2 rightHome{screen.width * 0.75f, screen.height * kFingerHeight};

    if (GameWaitsForTouch()) {
        // Touch again: both fingers up for a frame, then down together.
        if (m_left.down || m_right.down) {
            Lift(m_left);
            Lift(m_right);
            m_liftedFrames = 0;
            return;
        }
        if (++m_liftedFrames < 2) return;
        Press(m_left, leftHome);
        Press(m_right, rightHome);
        return;
    }

    // Outside play (a miss's pause, a pause, the song over) the hands are off the
    // screen, as a person's: what comes next is the player's to choose.
    const StatesManager* states = StatesManager::Instance();
    if (!states || states->GAMESTATE() != GameState::Playing) {
        Lift(m_left);
        Lift(m_right);
        m_leftTarget = nullptr;
        m_rightTarget = nullptr;
        return;
    }

    // Taking over in the middle of play: the fingers go down where they rest.
    if (!m_left.down) Press(m_left, leftHome);
    if (!m_right.down) Press(m_right, rightHome);

    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    const float mouthY = tuning ? tuning->GetSyncPositionY() : -3.0f;
    m_leftTarget = NextNote(true, mouthY);
    m_rightTarget = NextNote(false, mouthY);
    if (!steer) return;
    if (leftCat && m_left.down) Steer(m_left, *leftCat, m_leftTarget);
    if (rightCat && m_right.down) Steer(m_right, *rightCat, m_rightTarget);
}

const EatableObject* AutoPlayer::NextNote(bool leftSide, float mouthY) const {
    const EatableCollection* notes = EatableCollection::Instance();
    if (!notes) return nullptr;
    const EatableObject* best = nullptr;
    double bestTime = std::numeric_limits<double>::infinity();
    for (const Transform* child : notes->GetTransform().Children()) {
        const GameObject& object = child->Owner();
        if (!object.ActiveInHierarchy()) continue;
        const EatableObject* note = object.GetComponent<EatableObject>();
        if (!note || !note->IsActive() || note->FloorHit()) continue;
        const bool noteLeft = note->GetCatIndex() == EatableObject::CatIndex::Left;
        if (noteLeft != leftSide) continue;
        if (const auto* longNote = dynamic_cast<const LongNote*>(note)) {
            if (longNote->GetColliderBound().Top() < mouthY) continue;
        } else if (child->Position().y < mouthY - kPassedBelowMouth) {
            continue;
        }
        const double time = note->GetNoteData().timeSinceMidiPlayed;
        if (time < bestTime) {
            bestTime = time;
            best = note;
        }
    }
    return best;
}

void AutoPlayer::Steer(Finger& finger, const CatMovement& cat, const EatableObject* target) {
    if (!target) return;
    const float wanted = target->GetTransform().Position().x;
    const float error = wanted - cat.TargetX();
    // The drag that moves the target by `error`: world units -> canvas units ->
    // screen pixels, the inverse of what the steering does with a drag.
    const float perCanvasUnit = GameplaySceneTesterSetting::TouchSensitivity() * CatMovement::convertFactor;
    if (perCanvasUnit <= 0) return;
    const float canvasPerPixel = CanvasUtil::ScaleFactorFor(GetEngine().GetInput().Screen());
    const float pixels = error / perCanvasUnit / canvasPerPixel;
    if (pixels == 0) return;
    finger.position.x += pixels;
    GetEngine().GetInput().PointerMove(finger.id, finger.position);
}

void AutoPlayer::Press(Finger& finger, Vec2 at) {
    finger.position = at;
    finger.down = true;
    GetEngine().GetInput().PointerDown(finger.id, at);
}

void AutoPlayer::Lift(Finger& finger) {
    if (!finger.down) return;
    finger.down = false;
    GetEngine().GetInput().PointerUp(finger.id, finger.position);
}

}  // namespace mivo
