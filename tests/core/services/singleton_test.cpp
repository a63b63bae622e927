/*
 * Compares two kinds of single-instance component by replacing, destroying and copying them. The
 * scene-scoped kind follows its scene: a reload destroys the old copy and the fresh one becomes
 * the instance, and one is created when none exists. The app-wide kind keeps its first object
 * across loads, ignores later copies and is not created on demand. The fixture's scene "Main"
 * numbers its builds, so a test can tell which build an instance came from.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "services_fixture.h"

namespace mivo {
namespace {

using services_test::ServicesTest;

// A scene-scoped manager, one per build of the scene "Main".
class SceneManagerProbe : public SingletonComponent<SceneManagerProbe> {
public:
    // The number of the scene build that made this copy, so a stale instance shows up as a lower
    // number.
    int generation = 0;
};

// A derived class that forgets to call the base's Awake and OnDestroy.
class ForgetfulProbe : public SingletonComponent<ForgetfulProbe> {
public:
    int generation = 0;

protected:
    // Left empty on purpose: finding the instance and giving it up must work without these hooks
    // running the base code.
    void Awake() override {}
    void OnDestroy() override {}
};

class MadeOnDemand : public SingletonComponent<MadeOnDemand> {};

// An app-wide service.
class AppServiceProbe : public Singleton<AppServiceProbe> {
public:
    int id = 0;
};

class Singletons : public ServicesTest {
protected:
    Singletons() {
        engine->Scenes().Register("Main", [this](World& world) {
            ++builds;
            GameObject& object = world.CreateObject("managers");
            object.AddComponent<SceneManagerProbe>().generation = builds;
            object.AddComponent<ForgetfulProbe>().generation = builds;
        });
    }
    void LoadMain() {
        engine->Scenes().LoadScene("Main");
        // A frame is run so that the requested load is done before the caller looks at the world.
        Frame();
    }
    int builds = 0;
};

TEST_F(Singletons, TheFreshCopyTakesOverWhenMainIsReloaded) {
    LoadMain();
    SceneManagerProbe* first = SceneManagerProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->generation, 1);

    LoadMain();  // saving the settings reloads "Main"
    ASSERT_TRUE(SceneManagerProbe::IsInstanceValid());
    SceneManagerProbe* second = SceneManagerProbe::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->generation, 2) << "the destroyed copy gave up the instance";
    EXPECT_EQ(GetWorld().FindObjectOfType<SceneManagerProbe>(), second);
}

TEST_F(Singletons, ADerivedClassThatSkipsTheBaseHooksStillLetsTheFreshCopyTakeOver) {
    LoadMain();
    ASSERT_NE(ForgetfulProbe::Instance(), nullptr);
    EXPECT_EQ(ForgetfulProbe::Instance()->generation, 1);
    LoadMain();
    ASSERT_NE(ForgetfulProbe::Instance(), nullptr);
    EXPECT_EQ(ForgetfulProbe::Instance()->generation, 2);
}

TEST_F(Singletons, TheInstanceIsGivenUpAsSoonAsItsObjectIsDestroyed) {
    LoadMain();
    GameObject& managers = SceneManagerProbe::Instance()->GetGameObject();
    // The object leaves the world later, but the instance must be refused from this call on, hence
    // one check before the frame and one after it.
    GetWorld().Destroy(managers);
    EXPECT_FALSE(SceneManagerProbe::IsInstanceValid()) << "a dying copy is not handed out";
    Frame();
    EXPECT_FALSE(SceneManagerProbe::IsInstanceValid());
}

TEST_F(Singletons, WithNoneInTheSceneOneIsMadeOnItsOwnObject) {
    EXPECT_FALSE(MadeOnDemand::IsInstanceValid());
    MadeOnDemand* made = MadeOnDemand::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "[@MadeOnDemand]");
    // Asking again returns the same component, and the object count of 1 shows that no second
    // object was made.
    EXPECT_EQ(MadeOnDemand::Instance(), made);
    EXPECT_EQ(GetWorld().ObjectCount(), 1u);
    EXPECT_TRUE(MadeOnDemand::IsInstanceValid());
    GetWorld().Destroy(made->GetGameObject());
    Frame();
    EXPECT_FALSE(MadeOnDemand::IsInstanceValid());
}

TEST_F(Singletons, AnAppWideOneIsKeptAcrossLoadsAndALaterOneIsNeitherRememberedNorDestroyed) {
    GameObject& firstObject = GetWorld().CreateObject("service");
    AppServiceProbe& first = firstObject.AddComponent<AppServiceProbe>();
    first.id = 1;
    GameObject& secondObject = GetWorld().CreateObject("service copy");
    secondObject.AddComponent<AppServiceProbe>().id = 2;

    // Neither service object belongs to "Main". The load removes the copy as part of the old
    // scene, while the first survives because it was marked to be kept.
    LoadMain();
    LoadMain();
    EXPECT_EQ(AppServiceProbe::Instance(), &first);
    EXPECT_TRUE(firstObject.KeptAcrossLoads());
    EXPECT_EQ(GetWorld().FindByName("service copy"), nullptr) << "the copy was a scene object like any other";

    GetWorld().Destroy(firstObject);
    Frame();
    // Null here, where a scene-scoped singleton would have made a new component.
    EXPECT_EQ(AppServiceProbe::Instance(), nullptr);
    EXPECT_FALSE(AppServiceProbe::IsInstanceValid());
}

TEST_F(Singletons, AnAppWideCopyInTheSameSceneSurvivesUntilTheSceneGoes) {
    GameObject& firstObject = GetWorld().CreateObject("service");
    firstObject.AddComponent<AppServiceProbe>();
    GetWorld().CreateObject("service copy").AddComponent<AppServiceProbe>();
    // No scene is loaded, so this frame shows that the copy does not destroy itself; it is just
    // not the instance.
    Frame();
    EXPECT_NE(GetWorld().FindByName("service copy"), nullptr);
    EXPECT_EQ(&AppServiceProbe::Instance()->GetGameObject(), &firstObject);
}

}  // namespace
}  // namespace mivo
