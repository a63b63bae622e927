#pragma once
// A bare engine with one cat (built by BuildCat) and notes that write what is done
// to them into a shared journal, so a test can check the order of everything that
// happens when the cat eats. Frames are 1/60 s unless a test says otherwise; the
// state machine's and song player's events are raised directly.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cats/cat_body_anim_collision.h"
#include "cats/cat_body_logic_collision.h"
#include "cats/cat_builder.h"
#include "cats/cat_eatable_awareness.h"
#include "cats/cat_movement.h"
#include "cats/cat_scalable.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "notefield/last_note_hit_signifier.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/key_value_store.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"

namespace mivo::eat_test {

constexpr double kFrame = 1.0 / 60;

// A note that records the cat's calls instead of scoring.
class JournalNote : public EatableObject {
public:
    std::vector<std::string>* journal = nullptr;
    bool isLong = false;
    SpriteRenderer* lastMouth = nullptr;

    void SetData(const NoteData& data) { m_noteData = data; }
    bool IsLongNote() const override { return isLong; }
    void OnCollidingWithCat(SpriteRenderer* catMouth) override {
        lastMouth = catMouth;
        Write("note.enter");
    }
    void OnStayCollidingWithCat() override { Write("note.stay"); }
    void OnExitCollidingWithCat(SpriteRenderer* catMouth) override {
        lastMouth = catMouth;
        Write("note.exit");
    }

private:
    void Write(const std::string& what) {
        if (journal) journal->push_back(what);
    }
};

// Records the effects seam.
class JournalEffects : public CatBodyLogicCollision::EatEffects {
public:
    std::vector<std::string>* journal = nullptr;
    Vec2 lastMouthPosition;
    void OnEatingStarted(EatableObject&, Vec2 mouthPosition) override {
        lastMouthPosition = mouthPosition;
        journal->push_back("vfx.started");
    }
    void OnEatingFinished(EatableObject&) override { journal->push_back("vfx.finished"); }
};

class EatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        m_store = KeyValueStore::OpenInMemory();
        SettingManager::UseStore(m_store.get());
        engine = std::make_unique<Engine>();
    }

    void TearDown() override {
        m_subscriptions.clear();
        engine.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    World& GetWorld() { return engine->GetWorld(); }

    CatParts& AddCat(bool isLeft = true) {
        CatBuildOptions options;
        options.isLeft = isLeft;
        cats.push_back(BuildCat(GetWorld(), options));
        return cats.back();
    }

    // Subscribes the journal to every event of a cat's mouth and anticipation.
    void Watch(CatParts& cat) {
        CatBodyLogicCollision& mouth = *cat.mouth;
        m_subscriptions.push_back(mouth.DuringCatEat.Subscribe([this] { journal.push_back("DuringCatEat"); }));
        m_subscriptions.push_back(CatBodyLogicCollision::OnCatEatANote.Subscribe(
            [this](const NoteData& d) { journal.push_back("OnCatEatANote " + std::to_string(d.index)); }));
        m_subscriptions.push_back(mouth.onCatEatingShortNoteLogicEvent.Subscribe(
            [this](int index) { journal.push_back("short " + std::to_string(index)); }));
        m_subscriptions.push_back(
            mouth.onCatEatingLongNoteStart.Subscribe([this](int) { journal.push_back("long start"); }));
        m_subscriptions.push_back(mouth.onCatExitCollision.Subscribe([this](EatableObject& note) {
            journal.push_back("exit " + std::to_string(note.GetNoteData().index));
        }));
        m_subscriptions.push_back(
            LastNoteHitSignifier::OnLastNoteHit.Subscribe([this] { journal.push_back("marker.hit"); }));
        effects.journal = &journal;
        mouth.catVFX = &effects;
    }

    // A note with a 0.7 x 0.7 collider at `position`, tagged "Eatable".
    JournalNote& AddNote(int index, Vec2 position, bool isLong = false, Vec2 colliderSize = {0.7f, 0.7f}) {
        GameObject& object = GetWorld().CreateObject("Note " + std::to_string(index));
        object.SetTag(EatableObject::EATABLE_TAG);
        object.GetTransform().SetPosition(position);
        Collider2D& collider = object.AddComponent<Collider2D>(colliderSize);
        JournalNote& note = object.AddComponent<JournalNote>();
        note.foodCollider = &collider;
        note.journal = &journal;
        note.isLong = isLong;
        NoteData data;
        data.index = index;
        data.timeSinceMidiPlayed = 1000.0 * index;
        data.isLong = isLong;
        note.SetData(data);
        return note;
    }

    void Frame(double seconds = kFrame) { engine->RunFrame(seconds); }
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    static void ChangeState(GameState state) { StatesManager::OnGameStateChanged.Raise(state); }
    static void StartRewind(float duration, float position = 0) {
        Mivo_SongPlayer::OnRewindStarted.Raise(duration, position);
    }

    // Entries of the journal that start with `prefix`.
    int CountOf(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : journal) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    ScopedLogCapture log;
    std::unique_ptr<Engine> engine;
    std::deque<CatParts> cats;  // a deque: references stay valid as cats are added
    std::vector<std::string> journal;
    JournalEffects effects;

private:
    std::unique_ptr<KeyValueStore> m_store;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace mivo::eat_test
