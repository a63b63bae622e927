#pragma once
// An engine with the analytics manager on a store file in a fresh folder, a
// recording sink in place of the file and the upload, and the manager's seams
// (connection, tutorial, the play's facts, the reward in hand) in the test's
// hands. Restart() ends the "run" and starts another over the same store file,
// as a player closing and opening the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_manager.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

class RecordingSink : public AnalyticsSink {
public:
    struct Record {
        std::vector<AnalyticsEvent> events;
        bool refuse = false;
        int discards = 0;
    };
    explicit RecordingSink(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
    bool Take(const AnalyticsEvent& event) override {
        if (m_record->refuse) return false;
        m_record->events.push_back(event);
        return true;
    }
    void Discard() override { ++m_record->discards; }
    const char* Label() const override { return "record"; }

private:
    std::shared_ptr<Record> m_record;
};

class AnalyticsTest : public testing::Test {
protected:
    AnalyticsTest() {
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
        StartRun();
    }
    ~AnalyticsTest() override {
        EndRun();
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
    }

    void StartRun() {
        store = KeyValueStore::Open(StorePath());
        SettingManager::UseStore(store.get());
        engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
        GameObject& object = engine->GetWorld().CreateObject("AnalyticsManager");
        analytics = &object.AddComponent<AnalyticsManager>();
        analytics->AddSink(std::make_unique<RecordingSink>(record));
        analytics->connection = [this] { return connection; };
        analytics->isTutorialSong = [this] { return tutorial; };
        analytics->playFacts = [this] { return facts; };
        analytics->currentReward = [this] { return reward; };
    }
    void EndRun() {
        analytics = nullptr;
        engine.reset();
        SettingManager::UseStore(nullptr);
        store.reset();
    }
    // The game closed and opened again: same store file, a fresh manager and sink record.
    void Restart() {
        EndRun();
        record = std::make_shared<RecordingSink::Record>();
        StartRun();
    }
    std::string StorePath() const { return (folder.Path() / "store.db").string(); }

    void Frame() { engine->RunFrame(1.0 / 60); }

    // The events recorded since the last call.
    std::vector<AnalyticsEvent> TakeEvents() { return std::exchange(record->events, {}); }
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : TakeEvents()) names.push_back(event.name);
        return names;
    }
    // The one event recorded since the last call (a failure when not exactly one).
    AnalyticsEvent TakeOne() {
        std::vector<AnalyticsEvent> events = TakeEvents();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? AnalyticsEvent{} : events.front();
    }

    static SongInfo MakeSong(const std::string& id, const std::string& unlock = SongInfo::UNLOCK_FREE,
                             bool local = false, int index = 4) {
        return SongInfo(index, id, "Song " + id, id, "Audio/" + id + ".ogg", "", unlock, 0.0f, local, false);
    }

    TempFolder folder;
    std::shared_ptr<RecordingSink::Record> record = std::make_shared<RecordingSink::Record>();
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    AnalyticsManager* analytics = nullptr;
    AnalyticsManager::Connection connection = AnalyticsManager::Connection::LocalAreaNetwork;
    bool tutorial = false;
    AnalyticsManager::PlayFacts facts;
    RewardType reward = RewardType::none;
    ScopedLogCapture log;
};

}  // namespace mivo::test_support
