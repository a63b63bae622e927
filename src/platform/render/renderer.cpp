#include "platform/render/renderer.h"

#include "platform/render/render_registry.h"

namespace mivo {

Renderer::~Renderer() {
    // A subclass that forgot to call OnDisable must not leave a dangling entry.
    if (m_registered) RenderRegistry::Instance().Remove(*this);
}

void Renderer::OnEnable() {
    if (m_registered) return;
    RenderRegistry::Instance().Add(*this);
    m_registered = true;
}

void Renderer::OnDisable() {
    if (!m_registered) return;
    RenderRegistry::Instance().Remove(*this);
    m_registered = false;
}

}  // namespace mivo
