/*
 * Tests ObjectPool with plain structs first, then with scene components that can die without the
 * pool being told. SparkPool supplies the four callbacks and records their calls, so a test can
 * compare the pool's counts with what really ran. The callbacks point back at their owner, which
 * therefore has to outlive the pool. The scene half creates and destroys through a World and kills
 * objects by several routes before it uses the pool again. Refusals are checked by their log text
 * as well as by unchanged counts.
 */
#include "platform/pool/object_pool.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

struct Spark {
    // Created sparks are numbered from 1, so 0 marks one built outside the pool, such as the
    // stranger in the refusal test.
    int id = 0;
};

// Plain objects in stable storage, with every hook call written down.
struct SparkPool {
    // A deque keeps its elements in place on push_back, so the pointers held by the pool stay
    // valid while more sparks are created. A vector would move them when it grows.
    std::deque<Spark> storage;
    int taken = 0;
    int givenBack = 0;
    std::vector<int> destroyed;  // ids
    bool failCreate = false;

    // The callbacks capture this, so declare the SparkPool before the pool and do not move it: the
    // pool's destructor still calls the destroy hook for idle objects.
    ObjectPool<Spark> Make(bool collectionCheck = true, int maxSize = 10000) {
        return ObjectPool<Spark>(
            [this]() -> Spark* {
                // Acts as a create function that fails. Storage is left alone, so Created() does
                // not count the attempt.
                if (failCreate) return nullptr;
                // The size is read before the element goes in, so the first spark gets 0 + 1 = 1.
                storage.push_back({static_cast<int>(storage.size()) + 1});
                return &storage.back();
            },
            [this](Spark*) { ++taken; }, [this](Spark*) { ++givenBack; },
            [this](Spark* s) { destroyed.push_back(s->id); }, collectionCheck, 4, maxSize);
    }
    // Counts every spark ever made. It does not fall on destruction, because the destroy hook only
    // notes the id and leaves the spark in storage.
    int Created() const { return static_cast<int>(storage.size()); }
};

// Uses EXPECT rather than ASSERT so that one failure still shows all three counts. The text in
// `when` tells which call failed, since the reported line is inside this helper.
template <class T>
void ExpectCounts(const ObjectPool<T>& pool, int all, int active, int idle, const char* when = "") {
    EXPECT_EQ(pool.CountAll(), all) << when;
    EXPECT_EQ(pool.CountActive(), active) << when;
    EXPECT_EQ(pool.CountIdle(), idle) << when;
}

TEST(ObjectPool, TakeReusesTheMostRecentlyGivenBackBeforeCreating) {
    SparkPool hooks;
    ObjectPool<Spark> pool = hooks.Make();
    Spark* a = pool.Take();
    Spark* b = pool.Take();
    Spark* c = pool.Take();
    ExpectCounts(pool, 3, 3, 0, "after three takes");
    pool.GiveBack(a);
    pool.GiveBack(c);
    ExpectCounts(pool, 3, 1, 2, "after two give backs");

    // The idle objects form a stack: a went in first and c last, so c comes out first.
    EXPECT_EQ(pool.Take(), c);
    EXPECT_EQ(pool.Take(), a);
    Spark* d = pool.Take();
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    // Three sparks exist and both idle ones are out again, so this take has to create number 4.
    EXPECT_EQ(d->id, 4);
    ExpectCounts(pool, 4, 4, 0, "after reuse");
    EXPECT_EQ(hooks.Created(), 4);
    // Three first takes, two reuses and one more creation make 6.
    EXPECT_EQ(hooks.taken, 6) << "onTake runs for reused and new objects alike";
    EXPECT_EQ(hooks.givenBack, 2);
    EXPECT_TRUE(hooks.destroyed.empty());
    for (Spark* s : {a, b, c, d}) pool.GiveBack(s);
}

enum class BadGiveBack { AlreadyIdle, NeverTaken, Null };

struct RefusedCase {
    const char* name;
    std::string poolName;
    BadGiveBack what;
    // Compared as a whole line, so a change to the pool's wording has to be made here too.
    std::string expectedLine;
};

class ObjectPoolRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(ObjectPoolRefuses, WithOneLogLineAndNoChange) {
    const RefusedCase& param = GetParam();
    SparkPool hooks;
    ObjectPool<Spark> pool = hooks.Make();
    pool.SetName(param.poolName);
    // One idle and one active object give counts of 2, 1 and 1, so a wrong change to either side
    // would show.
    Spark* idle = pool.Take();
    Spark* active = pool.Take();
    pool.GiveBack(idle);
    Spark stranger;
    Spark* bad = param.what == BadGiveBack::AlreadyIdle ? idle
                 : param.what == BadGiveBack::NeverTaken ? &stranger
                                                        : nullptr;

    // Starts after the valid give back, so only the refused call can add lines.
    ScopedLogCapture capture;
    pool.GiveBack(bad);
    ASSERT_EQ(capture.Lines().size(), 1u) << param.name;
    EXPECT_EQ(capture.Lines()[0], param.expectedLine) << param.name;
    ExpectCounts(pool, 2, 1, 1, param.name);
    // The 1 comes from the valid give back in the setup; a refused object must not reach the hook.
    EXPECT_EQ(hooks.givenBack, 1) << param.name;
    EXPECT_TRUE(hooks.destroyed.empty()) << param.name;

    // Not corrupted: the idle object comes out once, then a new one is made.
    EXPECT_EQ(pool.Take(), idle) << param.name;
    // If the second give back had stored the object twice, this take would return it again while
    // it is already in use.
    Spark* fresh = pool.Take();
    EXPECT_NE(fresh, idle) << param.name;
    EXPECT_NE(fresh, active) << param.name;
    EXPECT_EQ(hooks.Created(), 3) << param.name;
    for (Spark* s : {idle, active, fresh}) pool.GiveBack(s);
}

// The last argument turns each case's name into the test's name; GoogleTest wants these unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectPoolRefuses,
    testing::Values(
        RefusedCase{"GivenBackTwice", "sparks", BadGiveBack::AlreadyIdle,
                    "ObjectPool 'sparks': GiveBack of an object that is already idle; ignored"},
        RefusedCase{"NeverTakenFromThisPool", "sparks", BadGiveBack::NeverTaken,
                    "ObjectPool 'sparks': GiveBack of an object this pool did not hand out; ignored"},
        RefusedCase{"Null", "sparks", BadGiveBack::Null, "ObjectPool 'sparks': GiveBack of null; ignored"},
        RefusedCase{"UnnamedPool", "", BadGiveBack::AlreadyIdle,
                    "ObjectPool: GiveBack of an object that is already idle; ignored"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ObjectPool, BeyondMaxSizeGivenBackObjectsAreDestroyed) {
    SparkPool hooks;
    ObjectPool<Spark> pool = hooks.Make(true, 2);
    std::vector<Spark*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool.Take());
    for (Spark* s : taken) pool.GiveBack(s);
    EXPECT_EQ(hooks.givenBack, 4) << "onGiveBack runs before the pool decides to destroy";
    // Sparks 1 and 2 fill the two idle places. 3 and 4 arrive at a full pool and are destroyed,
    // which also takes them out of CountAll.
    EXPECT_EQ(hooks.destroyed, (std::vector<int>{3, 4}));
    ExpectCounts(pool, 2, 0, 2, "full pool");
    EXPECT_EQ(pool.Take(), taken[1]);
    EXPECT_EQ(pool.Take(), taken[0]);
    // Both idle objects are out again, and numbering goes on after the four already made, even
    // though two were destroyed.
    EXPECT_EQ(pool.Take()->id, 5);
}

TEST(ObjectPool, ClearDestroysIdleObjectsAndLeavesTakenOnes) {
    SparkPool hooks;
    std::vector<Spark*> taken;
    {
        // The inner scope ends the pool before the last check, while hooks is still there to be
        // read.
        ObjectPool<Spark> pool = hooks.Make();
        for (int i = 0; i < 3; ++i) taken.push_back(pool.Take());
        pool.GiveBack(taken[0]);
        pool.GiveBack(taken[2]);
        pool.Clear();
        // Idle objects are destroyed from the oldest to the newest, the reverse of the order in
        // which Take would return them.
        EXPECT_EQ(hooks.destroyed, (std::vector<int>{1, 3}));
        ExpectCounts(pool, 1, 1, 0, "after clear");
        EXPECT_EQ(pool.Take()->id, 4);
        pool.GiveBack(taken[1]);
        // Drops 1 and 3 from the record so that the final check sees only what the destructor
        // does.
        hooks.destroyed.clear();
    }
    // The pool's end clears the idle objects too: 2 was given back, 4 was not.
    EXPECT_EQ(hooks.destroyed, (std::vector<int>{2}));
}

TEST(ObjectPool, CreateThatGivesNothingLeavesThePoolEmptyWithALogLine) {
    SparkPool hooks;
    hooks.failCreate = true;
    ObjectPool<Spark> pool = hooks.Make();
    pool.SetName("sparks");
    ScopedLogCapture capture;
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_TRUE(capture.Contains("ObjectPool 'sparks': the create function gave no object"));
    ExpectCounts(pool, 0, 0, 0, "after a failed create");
    // A failed create must skip onTake, which would otherwise be called with null.
    EXPECT_EQ(hooks.taken, 0);
}

TEST(ObjectPool, WithoutCollectionCheckTheUsualCycleKeepsCounts) {
    SparkPool hooks;
    // The check is switched off here, so this test makes only valid give backs.
    ObjectPool<Spark> pool = hooks.Make(false);
    ScopedLogCapture capture;
    Spark* a = pool.Take();
    Spark* b = pool.Take();
    pool.GiveBack(a);
    ExpectCounts(pool, 2, 1, 1, "one given back");
    EXPECT_EQ(pool.Take(), a);
    pool.GiveBack(b);
    pool.GiveBack(a);
    ExpectCounts(pool, 2, 0, 2, "all given back");
    EXPECT_EQ(hooks.Created(), 2);
    EXPECT_TRUE(capture.Lines().empty());
}

// Pools of scene objects, whose objects may die behind the pool's back.

class NoteView : public Component {
public:
    explicit NoteView(int serial) : serial(serial) {}
    // Numbers the views in creation order, which tells a reused view from a new one.
    const int serial;
};

class ScenePool : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the pool below goes first and its destroy hook
    // can still use the world. Keep the engine above it.
    Engine engine;
    World& world = engine.GetWorld();
    int created = 0;
    int destroyHooks = 0;
    // Each instantiation raises the counter before passing it on, so serials start at 1.
    Template noteTemplate{"note", [this](GameObject& root) { root.AddComponent<NoteView>(++created); }};
    ObjectPool<NoteView> pool{
        [this] { return world.Instantiate(noteTemplate).GetComponent<NoteView>(); },
        [](NoteView* n) { n->GetGameObject().SetActive(true); },
        [](NoteView* n) { n->GetGameObject().SetActive(false); },
        [this](NoteView* n) {
            ++destroyHooks;
            world.Destroy(n->GetGameObject());
        }};
};

TEST_F(ScenePool, GivenBackObjectsSleepAndComeBackAwake) {
    NoteView* a = pool.Take();
    EXPECT_TRUE(a->IsActiveAndEnabled());
    pool.GiveBack(a);
    EXPECT_FALSE(a->GetGameObject().ActiveInHierarchy());
    // A whole frame passes while the object is idle, to show that a sleeping object survives it.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_TRUE(a->IsActiveAndEnabled());
    EXPECT_EQ(created, 1);
}

enum class Death { DestroyedThroughTheWorld, SceneLoad, DestroyRequestedThisFrame };

const char* DeathName(Death d) {
    switch (d) {
        case Death::DestroyedThroughTheWorld: return "DestroyedThroughTheWorld";
        case Death::SceneLoad: return "SceneLoad";
        case Death::DestroyRequestedThisFrame: return "DestroyRequestedThisFrame";
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return "?";
}

// How the objects die, and whether Clear or Take is the first to meet the dead.
class ScenePoolDeath : public ScenePool, public testing::WithParamInterface<std::tuple<Death, bool>> {};

TEST_P(ScenePoolDeath, DeadObjectsAreForgottenNeverHandedOutNorDestroyedAgain) {
    const auto [how, clearFirst] = GetParam();
    engine.Scenes().Register("empty", [](World&) {});
    NoteView* a = pool.Take();
    NoteView* b = pool.Take();
    NoteView* c = pool.Take();
    // Leaves a and b idle and c taken, so both kinds of object meet the same death.
    pool.GiveBack(a);
    pool.GiveBack(b);
    switch (how) {
        case Death::DestroyedThroughTheWorld:
            for (NoteView* n : {a, b, c}) world.Destroy(n->GetGameObject());
            engine.RunFrame(1.0 / 60);
            break;
        case Death::SceneLoad:
            engine.Scenes().LoadScene("empty");
            engine.RunFrame(1.0 / 60);
            break;
        case Death::DestroyRequestedThisFrame:
            // No frame runs after this, so the pool has to treat an object as dead from the moment
            // its destruction is requested.
            for (NoteView* n : {a, b, c}) world.Destroy(n->GetGameObject());
            break;
    }
    // The pool has not been called since the deaths, so the count itself must leave out dead
    // objects.
    EXPECT_EQ(pool.CountAll(), 0);

    {
        // c was taken when it died: its give back is refused without touching it.
        ScopedLogCapture capture;
        pool.GiveBack(c);
        EXPECT_TRUE(capture.Contains("destroyed while taken"));
        EXPECT_EQ(capture.Lines().size(), 1u);
    }

    // Without this Clear, the Take below is the first to find a and b dead in the idle store and
    // has to pass over both.
    if (clearFirst) pool.Clear();
    EXPECT_EQ(destroyHooks, 0) << "onDestroy must never see a dead object";
    NoteView* fresh = pool.Take();
    ASSERT_NE(fresh, nullptr);
    // Serials 1 to 3 belong to a, b and c, so 4 proves that a new view was made.
    EXPECT_EQ(fresh->serial, 4);  // read through the pointer: ASan flags a dead one
    EXPECT_TRUE(fresh->IsActiveAndEnabled());
    ExpectCounts(pool, 1, 1, 0);
    pool.Clear();
    EXPECT_EQ(destroyHooks, 0) << "onDestroy must never see a dead object";
}

// Three deaths times two orders give six tests, with names such as SceneLoad_ClearFirst.
INSTANTIATE_TEST_SUITE_P(Cases, ScenePoolDeath,
                         testing::Combine(testing::Values(Death::DestroyedThroughTheWorld, Death::SceneLoad,
                                                          Death::DestroyRequestedThisFrame),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Death, bool>>& info) {
                             return std::string(DeathName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_ClearFirst" : "_TakeFirst");
                         });

}  // namespace
}  // namespace mivo
