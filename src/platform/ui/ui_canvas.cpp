#include "platform/ui/ui_canvas.h"

#include <algorithm>

#include "platform/ui/ui_system.h"

namespace mivo {

UiCanvas::UiCanvas(UiSystem& system, std::string canvasId, int sortOrder)
    : UiNode(std::move(canvasId)), m_system(&system), m_registry(system.m_registry), m_sortOrder(sortOrder) {
    rect = UiRectTransform::Stretch();
    m_serial = system.m_registry->nextSerial++;
    system.m_registry->canvases.push_back(this);
}

UiCanvas::~UiCanvas() {
    // The elements go first, while the canvas is still listed: their destructors
    // may ask their system (a press tween being killed).
    DestroyChildren();
    if (auto registry = m_registry.lock()) std::erase(registry->canvases, this);
}

void UiCanvas::SetSortOrder(int order) { m_sortOrder = order; }

UiSystem* UiCanvas::System() const { return m_registry.expired() ? nullptr : m_system; }

}  // namespace mivo
