#pragma once
// A setting's default: a tagged value that is a 32-bit integer, a 32-bit float
// or a text. The tag matters: SettingManager deletes a stored key only when the
// new value equals the default in type AND value, so the integer 0 and the
// float 0.0 are different values here.
//
// Booleans are held as the integer 1 or 0 (a bool argument picks the int
// constructor). A double literal becomes a float value, so SetDefault(key, 8.0)
// reads naturally.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace mivo {

class SettingValue {
public:
    enum class Type { Int, Float, String };

    SettingValue() : m_value(0) {}
    SettingValue(int value) : m_value(value) {}
    SettingValue(float value) : m_value(value) {}
    SettingValue(double value) : m_value(static_cast<float>(value)) {}
    SettingValue(std::string value) : m_value(std::move(value)) {}
    SettingValue(const char* value) : m_value(std::string(value)) {}

    Type GetType() const { return static_cast<Type>(m_value.index()); }
    bool IsInt() const { return GetType() == Type::Int; }
    bool IsFloat() const { return GetType() == Type::Float; }
    bool IsString() const { return GetType() == Type::String; }

    // The held value; 0, 0 or "" when the tag is another one.
    int AsInt() const { return IsInt() ? std::get<int>(m_value) : 0; }
    float AsFloat() const { return IsFloat() ? std::get<float>(m_value) : 0.0f; }
    const std::string& AsString() const {
        static const std::string empty;
        return IsString() ? std::get<std::string>(m_value) : empty;
    }

    // Conversions used when a default is read as another type:
    //   int -> float   the same number;
    //   float -> int   the nearest integer, a tie to the even one (6.5 -> 6),
    //                  clamped to the int range, NaN -> 0;
    //   any -> text    its decimal text: floats in the shortest form that reads
    //                  back to the same float ("6.5", "1.55", "1"), never "6.500000".
    // Text -> int / float parses a whole decimal text; ok is false (and the result
    // 0) when the text is not exactly a number.
    int ToInt(bool* ok = nullptr) const;
    float ToFloat(bool* ok = nullptr) const;
    std::string ToText() const;

    friend bool operator==(const SettingValue& a, const SettingValue& b) { return a.m_value == b.m_value; }

private:
    std::variant<int, float, std::string> m_value;
};

inline std::string FloatToText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

inline int SettingValue::ToInt(bool* ok) const {
    if (ok) *ok = true;
    switch (GetType()) {
        case Type::Int: return AsInt();
        case Type::Float: {
            const float f = AsFloat();
            if (std::isnan(f)) return 0;
            const double rounded = std::nearbyint(static_cast<double>(f));  // default mode: ties to even
            if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
            if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
            return static_cast<int>(rounded);
        }
        case Type::String: {
            const std::string& text = AsString();
            int value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                if (ok) *ok = false;
                return 0;
            }
            return value;
        }
    }
    return 0;
}

inline float SettingValue::ToFloat(bool* ok) const {
    if (ok) *ok = true;
    switch (GetType()) {
        case Type::Int: return static_cast<float>(AsInt());
        case Type::Float: return AsFloat();
        case Type::String: {
            const std::string& text = AsString();
            float value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                if (ok) *ok = false;
                return 0.0f;
            }
            return value;
        }
    }
    return 0.0f;
}

inline std::string SettingValue::ToText() const {
    switch (GetType()) {
        case Type::Int: return std::to_string(AsInt());
        case Type::Float: return FloatToText(AsFloat());
        case Type::String: return AsString();
    }
    return {};
}

}  // namespace mivo
