#pragma once
// One analytics event as the sinks receive it: a name and its parameters in the
// order they were added (the dashboards show them in that order). A value is a
// text, a whole number or, for money, a real number: revenue stays a number all
// the way to the server, never a formatted text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mivo {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsParameters {
public:
    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<std::pair<std::string, std::string>> texts);

    AnalyticsParameters& Add(std::string name, std::string text);
    AnalyticsParameters& AddInt(std::string name, std::int64_t number);
    AnalyticsParameters& AddNumber(std::string name, double number);
    // Appends every parameter of `more`, in its order.
    AnalyticsParameters& Append(const AnalyticsParameters& more);

    const std::vector<AnalyticsParameter>& Items() const { return m_items; }
    std::vector<AnalyticsParameter>& Items() { return m_items; }
    std::size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    // The names in order (tests and log lines).
    std::vector<std::string> Names() const;
    // The first parameter of that name, or null.
    const AnalyticsValue* Find(std::string_view name) const;
    // Its text, or "" when absent or not a text.
    std::string Text(std::string_view name) const;

    bool operator==(const AnalyticsParameters&) const = default;

private:
    std::vector<AnalyticsParameter> m_items;
};

struct AnalyticsEvent {
    // Numbered from 1 in the order the game logged them on this installation:
    // the upload names each event by it, so a server can tell a repeat.
    std::int64_t sequence = 0;
    // Seconds of real time since the game started, when it was logged.
    double realTime = 0;
    std::string name;
    AnalyticsParameters parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// The value as a log line or a person reads it: texts as they are, numbers in
// their shortest exact form.
std::string ValueText(const AnalyticsValue& value);

}  // namespace mivo
