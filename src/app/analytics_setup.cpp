/*
 * Creates the analytics manager, adds the sinks this run allows and leaves Initialize to a
 * start-up step, by which time the sinks are in place.
 */
#include "app/analytics_setup.h"

#include <filesystem>
#include <memory>

#include "app/command_line.h"
#include "core/startup_services.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/http_batch_uploader.h"
#include "services/analytics/json_lines_file_sink.h"

#ifndef MIVO_ANALYTICS_URL
#define MIVO_ANALYTICS_URL ""
#endif

namespace mivo {

std::string AnalyticsUploadUrl(const CommandLine& options) {
    // An option given as empty still counts as given, so it wins over the build's address and
    // yields no upload.
    return options.analyticsUrl.value_or(MIVO_ANALYTICS_URL);
}

void StartAnalytics(Engine& engine, const CommandLine& options, StartupServices& startup) {
    GameObject& object = engine.GetWorld().CreateObject("AnalyticsManager");
    engine.GetWorld().KeepAcrossLoads(object);
    auto& analytics = object.AddComponent<AnalyticsManager>();
    // Both sinks depend on the store, one for its folder and one for the store itself, so an
    // engine without a store gets neither.
    if (engine.HasStore()) {
        KeyValueStore& store = engine.Store();
        // The file lives beside the store; a store kept in memory has no folder.
        if (!store.Path().empty() && store.IsPersistent()) {
            const auto folder = std::filesystem::path(store.Path()).parent_path();
            analytics.AddSink(std::make_unique<JsonLinesFileSink>((folder / JsonLinesFileSink::kFileName).string(),
                                                                  engine.MainThread().Poster()));
        }
        if (const std::string url = AnalyticsUploadUrl(options); !url.empty()) {
            analytics.AddSink(std::make_unique<HttpBatchUploader>(url, store, engine.MainThread().Poster()));
        }
    }
    // The lambda keeps a reference, which holds because the object survives scene loads.
    startup.ProvideFor(StartupStep::Analytics, object, [&analytics] { analytics.Initialize(); });
}

}  // namespace mivo
