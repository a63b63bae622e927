/*
 * Writes analytics events as compact JSON, reads them back, and joins event texts into one upload
 * body. EventToJson appends straight to a string through the helpers, which escape texts, repair
 * bad UTF-8 and keep whole and real numbers apart. EventFromJson uses the JSON library and checks
 * each field's type before taking it. BatchToJson works on texts that are already written, so
 * events are not parsed again for an upload.
 */
#include "services/analytics/analytics_json.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace mivo {

using Json = nlohmann::ordered_json;

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none
// (the same rules the JSON reader applies: no overlong forms, no surrogates).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative numbers.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Just the second byte has a range that depends on the lead. After E0 it starts at A0, as
    // lower values would be overlong; after ED it ends at 9F, which keeps surrogates out; after F4
    // it ends at 8F, the limit of U+10FFFF. Continuation bytes, C0, C1 and F5 upwards cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    // Has to come before the reads below: a sequence cut off by the end of the text counts as
    // malformed instead of being read past the end.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Written by hand rather than through a JSON tree: the upload keeps every event
// as this text, on the main thread, and a tree costs several times as much.
void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, at);
            // Not UTF-8 (a file name from the disk): the replacement character.
            if (length == 0) {
                // Skips one byte only, so a good character right after a broken sequence survives.
                // The bytes E2 82 41 become two replacement characters and then "A".
                out += "\xEF\xBF\xBD";
                ++at;
            } else {
                out.append(text.substr(at, length));
                at += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++at;
    }
    out += '"';
}

void AppendNumber(std::string& out, std::int64_t number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr);
}

void AppendNumber(std::string& out, double number) {
    // JSON has no NaN or infinity; a provider's broken figure becomes 0.
    if (!std::isfinite(number)) number = 0;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    // The view refers to `digits`, not to `out`, so the test below sees this number alone. 5 is
    // written "5" and gets ".0"; 0.5 and 1e+22 already read back as real numbers and stay as they
    // are.
    const std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    out += text;
    // Keeps a whole revenue a real number when it is read back.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

std::string EventToJson(const AnalyticsEvent& event) {
    std::string out;
    // Only an estimate to save reallocations; longer names or texts make the string grow as usual.
    out.reserve(64 + event.name.size() + event.parameters.Size() * 40);
    out += "{\"seq\":";
    AppendNumber(out, event.sequence);
    out += ",\"t\":";
    AppendNumber(out, event.realTime);
    out += ",\"event\":";
    AppendString(out, event.name);
    out += ",\"params\":{";
    bool first = true;
    for (const AnalyticsParameter& item : event.parameters.Items()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, item.name);
        out += ':';
        // The stored type picks the JSON form, and EventFromJson relies on that: the text "5"
        // keeps its quotes, the whole number 5 is bare, and the real number 5 is 5.0.
        if (const auto* text = std::get_if<std::string>(&item.value)) AppendString(out, *text);
        else if (const auto* whole = std::get_if<std::int64_t>(&item.value)) AppendNumber(out, *whole);
        else AppendNumber(out, std::get<double>(item.value));
    }
    out += "}}";
    return out;
}

std::optional<AnalyticsEvent> EventFromJson(std::string_view text, std::string* problem) {
    auto fail = [problem](std::string why) -> std::optional<AnalyticsEvent> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // The false turns exceptions off, so malformed text gives a discarded value, which the next
    // line tests for.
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
    // Json is the ordered variant, so the parameters come back in the order they were written; the
    // library's default object type would sort them by name.
    for (const auto& [key, value] : params->items()) {
        // The integer test has to come before is_number, which is true for whole numbers as well.
        // A boolean, null, array or object rejects the whole event, not just that parameter.
        if (value.is_string()) event.parameters.Add(key, value.get<std::string>());
        else if (value.is_number_integer()) event.parameters.AddInt(key, value.get<std::int64_t>());
        else if (value.is_number()) event.parameters.AddNumber(key, value.get<double>());
        else return fail("parameter \"" + key + "\" is neither a text nor a number");
    }
    return event;
}

// The texts go in unchecked, so each must be a complete JSON object such as EventToJson returns.
// An empty list gives a valid body with an empty "events" array.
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
