/*
 * Keeps an event's parameters as an ordered list of names with typed values, and turns a single
 * value into text. The Add methods and Append put items at the end and return the object, so calls
 * can be chained. Names are not checked for repeats: both entries stay in the list, and Find and
 * Text see the first.
 */
#include "services/analytics/analytics_event.h"

#include <charconv>

namespace mivo {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<std::pair<std::string, std::string>> texts) {
    for (const auto& [name, text] : texts) Add(name, text);
}

AnalyticsParameters& AnalyticsParameters::Add(std::string name, std::string text) {
    m_items.push_back({std::move(name), std::move(text)});
    return *this;
}

AnalyticsParameters& AnalyticsParameters::AddInt(std::string name, std::int64_t number) {
    m_items.push_back({std::move(name), number});
    return *this;
}

AnalyticsParameters& AnalyticsParameters::AddNumber(std::string name, double number) {
    m_items.push_back({std::move(name), number});
    return *this;
}

AnalyticsParameters& AnalyticsParameters::Append(const AnalyticsParameters& more) {
    m_items.insert(m_items.end(), more.m_items.begin(), more.m_items.end());
    return *this;
}

std::vector<std::string> AnalyticsParameters::Names() const {
    std::vector<std::string> names;
    names.reserve(m_items.size());
    for (const AnalyticsParameter& item : m_items) names.push_back(item.name);
    return names;
}

// The result points into m_items, so adding a parameter afterwards can invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view name) const {
    for (const AnalyticsParameter& item : m_items) {
        if (item.name == name) return &item.value;
    }
    return nullptr;
}

// A number gives an empty text here, not its digits; ValueText is the one that formats numbers.
std::string AnalyticsParameters::Text(std::string_view name) const {
    const AnalyticsValue* value = Find(name);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

std::string ValueText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Large enough for either kind: a 64-bit integer takes at most 20 characters and the shortest
    // form of a double at most 24. to_chars writes no terminating zero, so written.ptr marks the
    // end.
    char buffer[32];
    std::to_chars_result written{};
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        written = std::to_chars(buffer, buffer + sizeof buffer, *whole);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    }
    return std::string(buffer, written.ptr);
}

}  // namespace mivo
