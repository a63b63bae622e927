/*
 * Keeps three lists of pointers to components it does not own, each in the order its entries were
 * added.
 */
#include "platform/render/render_registry.h"

#include <algorithm>
#include <cassert>

namespace mivo {
namespace {

// Compares addresses, so two components with equal contents still count as different.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    assert(std::find(list.begin(), list.end(), &item) == list.end() && "Registered twice");
    list.push_back(&item);
}

// Erasing shifts the later entries down; swapping in the last one would be quicker but would break
// the enable order that RenderSystem::Build uses to settle ties.
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    assert(it != list.end() && "Removing a component that was never registered");
    if (it != list.end()) list.erase(it);
}

}  // namespace

RenderRegistry& RenderRegistry::Instance() {
    // Never destroyed: a component destroyed during static teardown still finds it.
    static RenderRegistry* instance = new RenderRegistry();
    return *instance;
}

void RenderRegistry::Add(Renderer& renderer) { AddOnce(m_renderers, renderer); }
void RenderRegistry::Remove(Renderer& renderer) { RemoveKeepingOrder(m_renderers, renderer); }
void RenderRegistry::Add(SpriteMask& mask) { AddOnce(m_masks, mask); }
void RenderRegistry::Remove(SpriteMask& mask) { RemoveKeepingOrder(m_masks, mask); }
void RenderRegistry::Add(Camera& camera) { AddOnce(m_cameras, camera); }
void RenderRegistry::Remove(Camera& camera) { RemoveKeepingOrder(m_cameras, camera); }

}  // namespace mivo
