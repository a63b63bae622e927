#pragma once
// Puts the coin balance and the shop of cat characters on objects kept across
// scene loads; the splash's Currency and Shop steps read them from the store and
// the character list.

namespace mivo {

class Engine;
class StartupServices;

void StartEconomy(Engine& engine, StartupServices& startup);

}  // namespace mivo
