#include "cats/anim/cat_character_choice.h"

#include <nlohmann/json.hpp>

#include "cats/anim/cat_skin_setup.h"
#include "core/game_system.h"
#include "platform/resources/resources.h"

namespace mivo {

void CatCharacterChoice::Awake() {
    m_provided = CatSkinSetup::CurrentCharacter.Provide([this](bool isLeft) -> std::optional<CatSkin> {
        const std::string& id = isLeft ? leftSkin : rightSkin;
        if (id.empty()) return std::nullopt;
        return CatSkin{id};
    });
}

std::string CatCharacterChoice::FirstOfColour(const Resources& resources, const std::string& colour) {
    const std::optional<nlohmann::json> list = resources.LoadJson(kCharacterList);
    const nlohmann::json* items = nullptr;
    if (list && list->is_object()) {
        if (auto found = list->find("listItems"); found != list->end() && found->is_array()) items = &*found;
    }
    if (!items) {
        GameSystem::Log(std::string(kCharacterList) + ": missing or without 'listItems'; the cats keep their own look",
                        LogLevel::Warning);
        return {};
    }
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) continue;
        const auto id = item.find("id");
        const auto itemColour = item.find("color");
        if (id != item.end() && id->is_string() && itemColour != item.end() && *itemColour == colour) {
            return id->get<std::string>();
        }
    }
    return {};
}

void CatCharacterChoice::OnDestroy() { m_provided = {}; }

}  // namespace mivo
