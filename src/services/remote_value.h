#pragma once
// One remote-configuration value as the document or the registered defaults hold
// it: a whole number (64-bit, as JSON gives it), a floating-point number, a text
// or a truth value.

#include <cstdint>
#include <string>
#include <variant>

namespace mivo {

using RemoteValue = std::variant<std::int64_t, double, std::string, bool>;

// For the log: 3, 6.5, "[]" (texts quoted), true.
std::string RemoteValueText(const RemoteValue& value);

}  // namespace mivo
