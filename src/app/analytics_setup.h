#pragma once
// Puts the analytics manager on an object kept across scene loads, with its
// sinks: the JSON-lines file in the data folder (when the store has a file),
// and the upload to the address of --analytics-url, else of the build setting
// MIVO_ANALYTICS_URL (empty by default: no upload). The splash's analytics step
// initialises it once the platform's services answered.

#include <string>

namespace mivo {

class Engine;
class StartupServices;
struct CommandLine;

// The upload address this run uses: the option when given, else the build's.
std::string AnalyticsUploadUrl(const CommandLine& options);

void StartAnalytics(Engine& engine, const CommandLine& options, StartupServices& startup);

}  // namespace mivo
