/*
 * Creates one kept object for each service and hands its Initialize to the startup as a step's
 * work; nothing is initialized here. The callbacks hold references to the components, so the
 * objects must still exist when the steps run.
 */
#include "app/economy_setup.h"

#include "core/startup_services.h"
#include "economy/currency_manager.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace mivo {

void StartEconomy(Engine& engine, StartupServices& startup) {
    World& world = engine.GetWorld();
    GameObject& coinsObject = world.CreateObject("CurrencyManager");
    world.KeepAcrossLoads(coinsObject);
    auto& coins = coinsObject.AddComponent<CurrencyManager>();
    startup.ProvideFor(StartupStep::Currency, coinsObject, [&coins] { coins.Initialize(); });

    GameObject& shopObject = world.CreateObject("ShopManager");
    world.KeepAcrossLoads(shopObject);
    auto& shop = shopObject.AddComponent<ShopManager>();
    startup.ProvideFor(StartupStep::Shop, shopObject, [&shop] { shop.Initialize(); });
}

}  // namespace mivo
