/*
 * Names a currency; a value outside the enum reads "Coin" too.
 */
#include "economy/currency_type.h"

namespace mivo {

std::string_view CurrencyName(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin: return "Coin";
    }
    return "Coin";
}

}  // namespace mivo
