#pragma once
// The live renderers, masks and cameras, in the order they were enabled.
//
// Components add themselves in OnEnable and remove themselves in OnDisable
// (which also runs before destruction), so every pointer here is alive. The
// engine does not own drawing, so the registry is one per process; each entry
// knows its world and RenderSystem::Build keeps only the world it draws (only
// one Engine runs at a time anyway).

#include <vector>

namespace mivo {

class Camera;
class Renderer;
class SpriteMask;
class World;

class RenderRegistry {
public:
    static RenderRegistry& Instance();

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(SpriteMask& mask);
    void Remove(SpriteMask& mask);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    const std::vector<Renderer*>& Renderers() const { return m_renderers; }
    const std::vector<SpriteMask*>& Masks() const { return m_masks; }
    const std::vector<Camera*>& Cameras() const { return m_cameras; }

private:
    RenderRegistry() = default;

    std::vector<Renderer*> m_renderers;
    std::vector<SpriteMask*> m_masks;
    std::vector<Camera*> m_cameras;
};

}  // namespace mivo
