#pragma once
// The base of everything that draws: sprites, lines, text, particles.
//
// A renderer is drawn while it is active and enabled. It is listed in the
// RenderRegistry from OnEnable to OnDisable, so the render system never walks
// the whole scene and never sees a destroyed renderer. Draw order: sorting
// layer (SortingLayers::Active()), then sortingOrder, then the order in which
// renderers were last enabled (later on top).
//
// Subclasses that override OnEnable or OnDisable must call the base version.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"
#include "platform/render/render_mesh.h"

namespace mivo {

class Camera;
class TextMeasurer;

// How a renderer meets the SpriteMasks that cover its sorting layer.
enum class MaskInteraction {
    None,                // masks do not touch it
    VisibleInsideMask,   // only its parts inside a mask are drawn (nothing without a mask)
    VisibleOutsideMask,  // only its parts outside every mask are drawn
};

// What a renderer may need to know while building its geometry for a frame.
struct RenderContext {
    const Camera& camera;
    ScreenSize screen;
    float pixelsPerUnit;
    Rect view;  // the world rectangle the camera shows
    TextMeasurer& text;
};

class Renderer : public Component {
public:
    ~Renderer() override;

    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

    // Called by RenderSystem::Build once per frame while this renderer is live:
    // appends world-space geometry, one mesh per texture, in drawing order.
    virtual void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const = 0;
    // A world box that holds everything BuildMeshes would draw, if it is cheap to
    // know: RenderSystem::Build skips a renderer whose box misses the view before
    // it sorts or builds anything. None: always built (and its meshes culled).
    virtual std::optional<Rect> CullBounds() const { return std::nullopt; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_registered = false;
};

}  // namespace mivo
