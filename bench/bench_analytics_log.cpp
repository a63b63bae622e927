// What logging an analytics event costs the main thread with the file sink:
// the manager stamps and cuts the event and the sink queues it; the JSON line
// is made and written on the sink's own thread. Target: under 5 us per event
// with 9 parameters.
//   LogEvent/9 parameters  a ready set of 9 text parameters (the copy counted)
//   SongStart              the song event: 9 song parameters built, the event
//                          counted in the store, then logged
//   LogEvent/9 parameters, file and upload
//                          the same with the upload on as well: the event is
//                          also kept in the store as JSON (saved once a frame,
//                          not measured here; no transfer starts). The queue
//                          is emptied and the store saved (untimed) every 4096
//                          events, so the figure is that of a queue under its
//                          5000-event cap.
// Run: build/bench/bench_analytics_log

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/song_info.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/http_batch_uploader.h"
#include "services/analytics/json_lines_file_sink.h"

namespace mivo {
namespace {

class AnalyticsBench {
public:
    explicit AnalyticsBench(bool upload = false)
        : m_folder(std::filesystem::temp_directory_path() / ("mivo-bench-analytics-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
        SettingManager::UseStore(m_store.get());
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
        GameObject& object = m_engine->GetWorld().CreateObject("AnalyticsManager");
        analytics = &object.AddComponent<AnalyticsManager>();
        auto sink = std::make_unique<JsonLinesFileSink>((m_folder / JsonLinesFileSink::kFileName).string(),
                                                        m_engine->MainThread().Poster());
        file = sink.get();
        analytics->AddSink(std::move(sink));
        if (upload) {
            // A closed port: nothing is sent, as no frame runs.
            auto uploader = std::make_unique<HttpBatchUploader>("http://127.0.0.1:9/events", *m_store,
                                                                m_engine->MainThread().Poster());
            this->upload = uploader.get();
            analytics->AddSink(std::move(uploader));
        }
        analytics->Initialize();
        analytics->SetSongInfo(SongInfo(3, "strawberry_whiskers", "Strawberry Whiskers", "strawberry_whiskers",
                                        "Audio/strawberry_whiskers.ogg", "", "Free", 12.0f, false, false));
    }
    ~AnalyticsBench() {
        m_engine.reset();
        SettingManager::UseStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    KeyValueStore& Store() { return *m_store; }

    AnalyticsManager* analytics = nullptr;
    JsonLinesFileSink* file = nullptr;
    HttpBatchUploader* upload = nullptr;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<KeyValueStore> m_store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> m_engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, m_store.get()});
};

const AnalyticsParameters& NineParameters() {
    static const AnalyticsParameters params = {
        {"connection", "online"},          {"accumulated_count", "12"},     {"song_ktn_id", "strawberry_whiskers"},
        {"song_name", "Strawberry Whiskers"}, {"song_mode", "normal"},      {"song_order", "3"},
        {"song_unlock_type", "default"},   {"song_play_type", "home"},      {"location", "home"},
    };
    return params;
}

void BM_LogEventNineParameters(benchmark::State& state) {
    AnalyticsBench bench(state.range(0) != 0);
    std::size_t logged = 0;
    for (auto _ : state) {
        bench.analytics->LogEvent("song_start", NineParameters());
        if (bench.upload && ++logged % 4096 == 0) {
            state.PauseTiming();
            bench.upload->Discard();
            bench.Store().Save();  // as the frames would, so the store's pending set stays a frame's
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    bench.file->Flush();
}
BENCHMARK(BM_LogEventNineParameters)->Name("LogEvent/9 parameters")->Arg(0);
BENCHMARK(BM_LogEventNineParameters)->Name("LogEvent/9 parameters, file and upload")->Arg(1);

void BM_SongStart(benchmark::State& state) {
    AnalyticsBench bench;
    for (auto _ : state) bench.analytics->SongStart();
    state.SetItemsProcessed(state.iterations());
    bench.file->Flush();
}
BENCHMARK(BM_SongStart)->Name("SongStart");

}  // namespace
}  // namespace mivo
