#pragma once
// Reaches inside the state machine for tests that must start from a given state
// without walking the whole flow to it (the machine names this struct its friend).
#include "core/states_manager.h"

namespace mivo {

struct StatesManagerTestPeer {
    // The state, lastState and an unlocked machine, as if the machine had got there.
    static void PutInState(StatesManager& machine, GameState state, GameState lastState) {
        machine.m_gameState = state;
        machine.m_projectedState = state;
        machine.m_lastState = lastState;
        machine.m_stateLocked = false;
        machine.m_projectedLocked = false;
    }
    // A change asked for through the transition map, as the game's parts ask.
    static bool Request(StatesManager& machine, GameState state) { return machine.ChangeGameState(state); }
};

}  // namespace mivo
