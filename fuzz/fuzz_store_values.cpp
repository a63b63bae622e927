// The player's saved store as the game reads it back: any bytes as the database
// file of the data folder, opened by the store (a damaged file is set aside), then
// every key read with each type, every setting through the settings, and every
// text parsed as a number the way a setting default converts it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/setting_value.h"
#include "fuzz_support.h"
#include "platform/store/key_value_store.h"

namespace {

std::filesystem::path g_folder;

struct RemoveFolderAtExit {
    ~RemoveFolderAtExit() {
        std::error_code ec;
        if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
    }
} g_removeFolderAtExit;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    g_folder = base / ("mivo_fuzz_store_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = g_folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        std::unique_ptr<mivo::KeyValueStore> store = mivo::KeyValueStore::Open(file.string());
        if (store) {
            for (const std::string& key : store->Keys()) {
                (void)store->GetInt(key);
                (void)store->GetFloat(key);
                const std::string text = store->GetString(key);
                const mivo::SettingValue value(text);
                (void)value.ToInt();
                (void)value.ToFloat();
            }
            mivo::SettingManager::UseStore(store.get());
            for (int i = 0; i < mivo::kSettingNameCount; ++i) {
                const auto name = static_cast<mivo::SettingName>(i);
                (void)mivo::SettingManager::GetInt(name);
                (void)mivo::SettingManager::GetFloat(name);
                (void)mivo::SettingManager::GetString(name);
                (void)mivo::SettingManager::GetBool(name);
            }
            mivo::SettingManager::UseStore(nullptr);
        }
    }
    // The store may have set the file aside or left its journal: start clean.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_folder, ec)) std::filesystem::remove_all(entry, ec);
    return 0;
}
