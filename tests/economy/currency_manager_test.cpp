// The coin balance: adding, spending, announcing, the limits of a 32-bit balance,
// and a balance that survives the game being closed.
#include "economy/currency_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "platform/log/platform_log.h"
#include "support/temp_folder.h"

namespace mivo::economy_test {
namespace {

// Tests here drive a CurrencyManager and compare what it returns, what lies in the store under
// "currency.Coin" and what it announces. The manager keeps the balance it has once read, so a case
// that needs a starting balance writes the key first and then calls Restart for a manager that has
// read nothing. Checking the store beside the returned value shows that the two never drift apart
// after a change.
constexpr int kMaxCoins = std::numeric_limits<int>::max();

class Coins : public EconomyTest {
protected:
    // The event belongs to the class, not to one manager, so this single subscription also hears
    // the managers that Restart makes later.
    Coins() { heard = CurrencyManager::onValueUpdate.Subscribe([this](CurrencyType, int value) { announced.push_back(value); }); }
    std::vector<int> announced;
    // Declared after the list its callback fills, so it is destroyed first.
    Subscription heard;
};

TEST_F(Coins, TheBalanceStartsFromTheStoreUnderItsCurrencyName) {
    struct Case {
        const char* label;
        std::function<void(KeyValueStore&)> stored;
        int balance;
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](KeyValueStore&) {}, 0, 0},
        {"a balance", [](KeyValueStore& s) { s.SetInt("currency.Coin", 420); }, 420, 0},
        {"a debt", [](KeyValueStore& s) { s.SetInt("currency.Coin", -5); }, 0, 1},
        {"a text", [](KeyValueStore& s) { s.SetString("currency.Coin", "lots"); }, 0, 1},
        {"a fraction", [](KeyValueStore& s) { s.SetFloat("currency.Coin", 12.5f); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the previous case's key; otherwise a case that stores nothing would find an old
        // value.
        store->DeleteAll();
        c.stored(*store);
        Restart();
        // Capturing starts after Restart, so the expected warning must come from the call below:
        // the key is read on first use, not when the manager is made.
        ScopedLogCapture log;
        EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), c.balance);
        EXPECT_EQ(log.Count(LogSeverity::Warning), c.warnings);
    }
    // Read once: a later change of the key behind its back is not seen.
    store->SetInt("currency.Coin", 7);
    // The 0 is what the last case, the fraction, was read as; reading the key again would give 7.
    EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), 0);
}

TEST_F(Coins, AddingStoresAtOnceAndAnnouncesOnlyWhenAsked) {
    coins->AddCurrency(CurrencyType::Coin, 120, false);
    EXPECT_EQ(store->GetInt("currency.Coin"), 120);
    EXPECT_TRUE(announced.empty());
    coins->AddCurrency(CurrencyType::Coin, 5, true);
    EXPECT_EQ(announced, (std::vector<int>{125}));
    // Both calls announce the unchanged balance again, one 125 each, which makes three with the
    // announcement of the add.
    coins->UpdateCurrency(CurrencyType::Coin);
    coins->UpdateAll();
    EXPECT_EQ(announced, (std::vector<int>{125, 125, 125}));
}

TEST_F(Coins, SpendingNeedsTheWholePrice) {
    struct Case {
        int balance, price;
        bool bought;
        int left;
    };
    // A balance of 299 is one short of 300 and stays whole: there is no part payment. A price of 0
    // can be paid from an empty balance, and a price of -10 is refused, since subtracting it would
    // turn 50 into 60.
    for (const Case c : {Case{300, 300, true, 0}, Case{299, 300, false, 299}, Case{1000, 300, true, 700},
                         Case{0, 0, true, 0}, Case{50, -10, false, 50}}) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
        store->SetInt("currency.Coin", c.balance);
        Restart();
        // The list lives as long as the fixture, so announcements of earlier cases have to go
        // before this one is compared.
        announced.clear();
        EXPECT_EQ(coins->SpendCurrency(CurrencyType::Coin, c.price), c.bought);
        EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), c.left);
        EXPECT_EQ(store->GetInt("currency.Coin"), c.left);
        // A purchase announces the new balance once, even when it is 0; a refused one announces
        // nothing.
        EXPECT_EQ(announced, c.bought ? std::vector<int>{c.left} : std::vector<int>{});
    }
}

TEST_F(Coins, TheBalanceStopsAtItsMaximumInsteadOfWrappingRound) {
    struct Case {
        int balance, amount, expected;
        bool logged;
    };
    // Adding 10 to the maximum less 10 lands exactly on the limit and is no error. Adding 11 would
    // pass it by one, so the balance is held there and a warning logged. A negative amount is not
    // a way to spend: 100 stays 100, with a warning.
    for (const Case c : {Case{kMaxCoins - 10, 10, kMaxCoins, false}, Case{kMaxCoins - 10, 11, kMaxCoins, true},
                         Case{kMaxCoins, kMaxCoins, kMaxCoins, true}, Case{100, -40, 100, true}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        store->SetInt("currency.Coin", c.balance);
        Restart();
        ScopedLogCapture log;
        coins->AddCurrency(CurrencyType::Coin, c.amount, false);
        EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), c.expected);
        EXPECT_EQ(store->GetInt("currency.Coin"), c.expected);
        // Has to be an ASSERT, because the first entry is indexed below.
        ASSERT_EQ(log.Entries().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
            EXPECT_NE(log.Entries()[0].message.find("Coin"), std::string::npos) << log.Entries()[0].message;
        }
    }
}

TEST_F(Coins, CoinsEarnedAreOnTheDiskWithoutAnyOtherSave) {
    test_support::TempFolder folder;
    const std::string path = (folder.Path() / "store.db").string();
    {
        std::unique_ptr<KeyValueStore> fileStore = KeyValueStore::Open(path);
        Restart(fileStore.get());
        coins->AddCurrency(CurrencyType::Coin, 250, false);
        // A second store on the same file sees what the first has written:
        // the game's own store is not closed (its destructor would save).
        std::unique_ptr<KeyValueStore> reopened = KeyValueStore::Open(path);
        EXPECT_EQ(reopened->GetInt("currency.Coin"), 250);
        EXPECT_TRUE(coins->SpendCurrency(CurrencyType::Coin, 200));
        reopened = KeyValueStore::Open(path);
        EXPECT_EQ(reopened->GetInt("currency.Coin"), 50);
        // Moves the engine and the settings back to the fixture's store before fileStore is
        // destroyed at the end of this block; they would otherwise keep a pointer to a dead store.
        Restart();
    }
}

}  // namespace
}  // namespace mivo::economy_test
