/*
 * Shows one of two child objects according to a single flag, and supplies the recipe for a
 * ready-made icon. The recipe creates both pictures before it adds the component, then hands the
 * component pointers to them.
 */
#include "cats/life_icon.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

// Applies the stored flag, so an untouched icon starts as full and a state set earlier is kept.
void LifeIcon::Awake() { SetActiveState(m_isActive); }

void LifeIcon::SetActiveState(bool isActive) {
    // Stored even when a child is missing, because LifeManager::ActiveCount counts by this flag
    // and not by what is visible.
    m_isActive = isActive;
    if (active) active->SetActive(isActive);
    if (inActive) inActive->SetActive(!isActive);
}

Template LifeIcon::DefaultTemplate() {
    Template recipe;
    recipe.name = "LifeIcon";
    recipe.build = [](GameObject& root) {
        root.SetName("LifeIcon");
        World& world = root.GetWorld();
        auto addPicture = [&](const char* name, const char* picture) -> GameObject& {
            GameObject& child = world.CreateObject(name, &root);
            auto& sprite = child.AddComponent<SpriteRenderer>();
            sprite.sprite.picture = picture;
            sprite.sprite.size = {kIconSize, kIconSize};
            sprite.sortingLayer = kSortingLayer;
            sprite.sortingOrder = 10;
            return child;
        };
        GameObject& full = addPicture("Active", kActivePicture);
        GameObject& empty = addPicture("InActive", kInActivePicture);
        auto& icon = root.AddComponent<LifeIcon>();
        icon.active = &full;
        icon.inActive = &empty;
    };
    return recipe;
}

}  // namespace mivo
