/*
 * Keeps the balances in a map that is filled from the store on first use and written back on each
 * change. Reading, adding, spending and announcing all start with Initialize(), so callers need no
 * set order. A change goes to the map, then to the store and the disk, and only then to the
 * listeners, so one that asks for the balance during the announcement already gets the new one.
 */
#include "economy/currency_manager.h"

#include <limits>
#include <string>

#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

std::string KeyOf(CurrencyType type) { return CurrencyManager::KEY_CURRENCY + std::string(CurrencyName(type)); }

}  // namespace

CurrencyManager* CurrencyManager::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<CurrencyManager>() : nullptr;
}

void CurrencyManager::Awake() {
    m_provided = GetEngine().Services().Provide<CurrencyManager>(*this);
    // An inactive subscription means another instance already holds the place in the registry, so
    // this copy removes its whole object.
    if (!m_provided.Active()) {
        // The registry logged the second provider; the first one keeps the balance.
        GetGameObject().GetWorld().Destroy(GetGameObject());
    }
}

void CurrencyManager::OnDestroy() { m_provided = {}; }

KeyValueStore& CurrencyManager::Store() const { return SettingManager::Store(); }

void CurrencyManager::Initialize() {
    if (m_initialized) return;
    m_data.clear();
    for (CurrencyType type : kAllCurrencies) {
        const ValueType stored = Store().TypeOf(KeyOf(type));
        // A missing key is normal before the first coin and gives 0 without a Warning.
        if (stored != ValueType::None && stored != ValueType::Int) {
            PlatformLog::Warning("CurrencyManager: " + KeyOf(type) + " holds no whole number; the balance counts as 0");
        }
        int value = Store().GetInt(KeyOf(type), 0);
        if (value < 0) {
            PlatformLog::Warning("CurrencyManager: stored " + std::string(CurrencyName(type)) + " balance " +
                                 std::to_string(value) + " is negative; it counts as 0");
            // The correction is made in memory only; the stored number stays until the next change
            // overwrites it.
            value = 0;
        }
        m_data[type] = value;
    }
    m_initialized = true;
}

void CurrencyManager::Store(CurrencyType type, int value) {
    m_data[type] = value;
    KeyValueStore& store = Store();
    store.SetInt(KeyOf(type), value);
    // Coins are earned or paid for: the change reaches the disk now.
    store.Save();
}

int CurrencyManager::GetCurrencyValue(CurrencyType type) {
    Initialize();
    return m_data[type];
}

void CurrencyManager::AddCurrency(CurrencyType type, int amount, bool update) {
    Initialize();
    if (amount < 0) {
        PlatformLog::Warning("CurrencyManager: refused to add " + std::to_string(amount) + " " +
                             std::string(CurrencyName(type)) + " (a negative amount; spending goes through SpendCurrency)");
        return;
    }
    const int balance = m_data[type];
    int next = balance;
    // Comparing with the room left avoids the signed overflow that balance + amount could cause.
    // With a balance of 2147483600 the room is 47, so adding 50 stops at the maximum and adding 47
    // still fits.
    if (amount > std::numeric_limits<int>::max() - balance) {
        next = std::numeric_limits<int>::max();
        PlatformLog::Warning("CurrencyManager: " + std::string(CurrencyName(type)) + " balance " +
                             std::to_string(balance) + " + " + std::to_string(amount) + " passes the maximum; kept at " +
                             std::to_string(next));
    } else {
        next = balance + amount;
    }
    Store(type, next);
    // Without update the displays keep their old number until UpdateCurrency or another
    // announcement.
    if (update) onValueUpdate.Raise(type, next);
}

bool CurrencyManager::SpendCurrency(CurrencyType type, int amount) {
    Initialize();
    if (amount < 0) {
        PlatformLog::Warning("CurrencyManager: refused to spend " + std::to_string(amount) + " " +
                             std::string(CurrencyName(type)));
        return false;
    }
    const int balance = m_data[type];
    // Spending the exact balance is allowed and leaves 0; an amount of 0 succeeds too, and still
    // saves and announces.
    if (balance < amount) return false;
    Store(type, balance - amount);
    onValueUpdate.Raise(type, balance - amount);
    return true;
}

void CurrencyManager::UpdateCurrency(CurrencyType type) {
    Initialize();
    onValueUpdate.Raise(type, m_data[type]);
}

void CurrencyManager::UpdateAll() {
    for (CurrencyType type : kAllCurrencies) UpdateCurrency(type);
}

}  // namespace mivo
