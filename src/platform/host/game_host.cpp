/*
 * Picks the store from the folder name: "saves" gives "saves/mivocats.db", an empty name gives
 * memory.
 */
#include "platform/host/game_host.h"

#include "platform/store/key_value_store.h"

namespace mivo {

std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& dataDir) {
    return dataDir.empty() ? KeyValueStore::OpenInMemory() : KeyValueStore::Open(dataDir + "/" + kStoreFileName);
}

}  // namespace mivo
