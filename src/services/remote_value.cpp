/*
 * Turns a remote value into log text by visiting whichever alternative the variant holds.
 */
#include "services/remote_value.h"

#include <nlohmann/json.hpp>

namespace mivo {

std::string RemoteValueText(const RemoteValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // The dump escapes quotes and line breaks inside the text too, so it stays on one
                // log line.
                return nlohmann::json(held).dump();
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "true" : "false";
            } else {
                return nlohmann::json(held).dump();
            }
        },
        value);
}

}  // namespace mivo
