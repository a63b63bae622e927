// The chart reader outlives the gameplay scene; the classifier does not. A chart
// still cached when "Main" is loaded again must keep its mini notes in the new
// scene's classifier, and both keep one live instance.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "platform/engine/scene_manager.h"

namespace mivo::chart_test {
namespace {

using NoteType = HelperNoteFormat::NoteType;

class SceneReloadTest : public ChartReaderTest {
protected:
    void SetUp() override {
        // A short lane note inside an A7 window, and one outside it.
        AddChart("mini", BuildChart({{1000, 500, kA7}, {1200, 100, kD8}, {3000, 100, kD8}}));
        StartEngine();
        engine->Scenes().Register("Main", [](World& world) {
            world.CreateObject("Classifier").AddComponent<HelperNoteFormat>();
        });
        CreateChartReader();
        LoadMain();
    }

    void LoadMain() {
        ASSERT_TRUE(engine->Scenes().LoadScene("Main"));
        engine->RunFrame(kFrame);
    }

    std::vector<NoteType> KindsFromLiveClassifier() const {
        std::vector<NoteType> kinds;
        HelperNoteFormat* classifier = HelperNoteFormat::Instance();
        if (!classifier) return kinds;
        for (const NoteData& note : Mivo_MidiLoader::GetNoteData()) kinds.push_back(classifier->GetNoteType(note));
        return kinds;
    }

    const std::vector<NoteType> kMiniThenShort = {NoteType::Mini, NoteType::Short};
};

TEST_F(SceneReloadTest, ACachedChartKeepsItsMiniNotesInTheReloadedScenesClassifier) {
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "mini")));
    const std::weak_ptr<const bool> firstAlive = HelperNoteFormat::Instance()->GetGameObject().AliveToken();
    ASSERT_EQ(KindsFromLiveClassifier(), kMiniThenShort);

    LoadMain();
    // The old scene's classifier is gone; the new scene's one is live.
    EXPECT_TRUE(firstAlive.expired());
    ASSERT_NE(HelperNoteFormat::Instance(), nullptr);
    CountEvents();
    // The menu of the new scene asks for the same song: the cached path.
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "mini")));

    EXPECT_TRUE(HasLine(log, "MidiLoader: song already loaded:a", LogSeverity::Info));
    EXPECT_EQ(setupEvents, 1);
    EXPECT_EQ(KindsFromLiveClassifier(), kMiniThenShort);
}

TEST_F(SceneReloadTest, AClassifierMadeAfterTheChartWasReadStartsWithItsWindows) {
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "mini")));
    LoadMain();
    // No new request yet: the new classifier already classifies the cached chart.
    EXPECT_EQ(KindsFromLiveClassifier(), kMiniThenShort);
}

TEST_F(SceneReloadTest, TheChartReaderSurvivesTheReloadAndKeepsOneInstance) {
    Mivo_MidiLoader* reader = Mivo_MidiLoader::Instance();
    ASSERT_NE(reader, nullptr);
    LoadMain();
    EXPECT_EQ(Mivo_MidiLoader::Instance(), reader);

    // A scene that brings its own copy: the copy goes, the first stays.
    GameObject& copyObject = engine->GetWorld().CreateObject("ChartReader copy");
    copyObject.AddComponent<Mivo_MidiLoader>();
    engine->RunFrame(kFrame);
    EXPECT_EQ(Mivo_MidiLoader::Instance(), reader);
    EXPECT_EQ(engine->GetWorld().FindByName("ChartReader copy"), nullptr);
    EXPECT_NE(engine->GetWorld().FindByName("ChartReader"), nullptr);
}

TEST_F(SceneReloadTest, ASecondClassifierGoesAndTheChartIsAnnouncedOnce) {
    HelperNoteFormat* live = HelperNoteFormat::Instance();
    engine->GetWorld().CreateObject("Classifier copy").AddComponent<HelperNoteFormat>();
    engine->RunFrame(kFrame);
    CountEvents();

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "mini")));

    EXPECT_EQ(HelperNoteFormat::Instance(), live);
    EXPECT_EQ(engine->GetWorld().FindByName("Classifier copy"), nullptr);
    EXPECT_EQ(setupEvents, 1);
    EXPECT_EQ(CountLine(log, "Finish setup in Helper"), 1u);
}

TEST_F(SceneReloadTest, ADisabledClassifierDoesNotAnnounceSetup) {
    HelperNoteFormat::Instance()->SetEnabled(false);
    CountEvents();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "mini")));
    EXPECT_EQ(readEvents, 1);
    EXPECT_EQ(setupEvents, 0);
}

}  // namespace
}  // namespace mivo::chart_test
