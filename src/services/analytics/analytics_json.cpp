#include "services/analytics/analytics_json.h"

#include <nlohmann/json.hpp>

namespace mivo {

using Json = nlohmann::ordered_json;

std::string EventToJson(const AnalyticsEvent& event) {
    Json params = Json::object();
    for (const AnalyticsParameter& item : event.parameters.Items()) {
        std::visit([&](const auto& value) { params[item.name] = value; }, item.value);
    }
    Json object = Json::object();
    object["seq"] = event.sequence;
    object["t"] = event.realTime;
    object["event"] = event.name;
    object["params"] = std::move(params);
    // Replace, not throw, on text that is not UTF-8 (a file name from the disk).
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> EventFromJson(std::string_view text, std::string* problem) {
    auto fail = [problem](std::string why) -> std::optional<AnalyticsEvent> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return fail("not a JSON object");
    const auto seq = object.find("seq");
    const auto time = object.find("t");
    const auto name = object.find("event");
    const auto params = object.find("params");
    if (seq == object.end() || !seq->is_number_integer()) return fail("no whole number \"seq\"");
    if (time == object.end() || !time->is_number()) return fail("no number \"t\"");
    if (name == object.end() || !name->is_string()) return fail("no text \"event\"");
    if (params == object.end() || !params->is_object()) return fail("no object \"params\"");
    AnalyticsEvent event;
    event.sequence = seq->get<std::int64_t>();
    event.realTime = time->get<double>();
    event.name = name->get<std::string>();
    for (const auto& [key, value] : params->items()) {
        if (value.is_string()) event.parameters.Add(key, value.get<std::string>());
        else if (value.is_number_integer()) event.parameters.AddInt(key, value.get<std::int64_t>());
        else if (value.is_number()) event.parameters.AddNumber(key, value.get<double>());
        else return fail("parameter \"" + key + "\" is neither a text nor a number");
    }
    return event;
}

std::string BatchToJson(const std::vector<std::string>& eventTexts) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < eventTexts.size(); ++i) {
        if (i > 0) body += ',';
        body += eventTexts[i];
    }
    body += "]}";
    return body;
}

}  // namespace mivo
