#pragma once
// The game's currencies. Coins are the only one; the balance of each lives in
// the key-value store under "currency." + its name ("currency.Coin").

#include <array>
#include <cstdint>
#include <string_view>

namespace mivo {

enum class CurrencyType : std::int32_t { Coin = 0 };

inline constexpr std::array<CurrencyType, 1> kAllCurrencies = {CurrencyType::Coin};

// "Coin": the name the store key and the logs use.
std::string_view CurrencyName(CurrencyType type);

}  // namespace mivo
