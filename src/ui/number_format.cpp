#include "ui/number_format.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_system.h"

namespace mivo {
namespace {

constexpr int kMaxDecimals = 6;
// Beyond this the units of 10^-6 overflow a 64-bit counter; a float that large
// has no fraction left anyway.
constexpr float kLargest = 1e12f;

// The shortest decimal that reads back as `value`, split into its digits and the
// place of the decimal point: 0.29f -> digits "29", point 0 (0.29); 1250.0f ->
// "125", point 4. Finite values only.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int point = 0;       // digits[0] stands for 10^(point - 1)
};

Decimal ToDecimal(float value) {
    Decimal d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        text.erase(0, 1);
    }
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.negative = false;
    return d;
}

// The digit at 10^(-place) of d, counting place 1 as the first decimal.
int DigitAtDecimal(const Decimal& d, int place) {
    const int index = d.point - 1 + place;
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return 0;
    return d.digits[static_cast<std::size_t>(index)] - '0';
}

// The whole number of units of 10^(-decimals) in |d|, cut (not rounded), and
// whether any digit below that place is not zero.
struct Units {
    long long whole = 0;
    bool remainder = false;
};

Units CutUnits(const Decimal& d, int decimals) {
    Units u;
    const int keep = d.point + decimals;  // digits that stay above the cut
    for (int i = 0; i < static_cast<int>(d.digits.size()); ++i) {
        const int digit = d.digits[static_cast<std::size_t>(i)] - '0';
        if (i < keep) u.whole = u.whole * 10 + digit;
        else if (digit != 0) u.remainder = true;
    }
    for (int i = static_cast<int>(d.digits.size()); i < keep; ++i) u.whole *= 10;
    return u;
}

std::string UnitsToText(bool negative, long long units, int decimals) {
    std::string digits = std::to_string(units);
    if (decimals > 0) {
        if (static_cast<int>(digits.size()) <= decimals)
            digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    if (negative && units != 0) digits.insert(0, "-");
    return digits;
}

}  // namespace

int DecimalsOfFormat(std::string_view format) {
    if (format == "0") return 0;
    if (format.size() < 3 || format.substr(0, 2) != "0.") return -1;
    const auto zeros = format.substr(2);
    if (zeros.find_first_not_of('0') != std::string_view::npos) return -1;
    return static_cast<int>(zeros.size());
}

std::string FormatDecimals(float value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    if (std::fabs(value) >= kLargest) {  // whole digits would not fit the units counter
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        return buffer;
    }
    const Decimal d = ToDecimal(value);
    Units u = CutUnits(d, decimals);
    // Half away from zero, decided on the first dropped digit of the decimal.
    if (DigitAtDecimal(d, decimals + 1) >= 5) ++u.whole;
    return UnitsToText(d.negative, u.whole, decimals);
}

std::string FormatNumber(float value, std::string_view format) {
    int decimals = DecimalsOfFormat(format);
    if (decimals < 0) {
        GameSystem::Log("FormatNumber: unknown number format \"" + std::string(format) + "\", written with two decimals",
                        LogLevel::Warning);
        decimals = 2;
    }
    return FormatDecimals(value, decimals);
}

float CutToHundredths(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= kLargest) return value;  // no hundredths left to cut
    const double hundredths = static_cast<double>(value) * 100.0;
    const double nearest = std::round(hundredths);
    // A value a few float steps under a hundredth means that hundredth: 0.29f is
    // 28.999999 hundredths, and three key steps of 0.1 down from 1 leave 69.999993.
    const double tolerance = std::max(1e-3, std::fabs(hundredths) * 8.0 * FLT_EPSILON);
    const double cut = std::fabs(hundredths - nearest) <= tolerance ? nearest : std::floor(hundredths);
    return static_cast<float>(cut / 100.0);
}

}  // namespace mivo
