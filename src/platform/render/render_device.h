#pragma once
// Where a frame's DrawList ends up. The backend owns the device; after each
// Engine::RunFrame it builds the list (RenderSystem::Build) and calls Render.

#include <string>

#include "platform/engine/math.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/text_measurer.h"

namespace mivo {

class RenderDevice : public TextMeasurer {
public:
    ~RenderDevice() override = default;

    // Pixels of the game screen (the game area, not the whole window).
    virtual ScreenSize GameArea() const = 0;
    // Draws one frame: the game area filled with `clear`, then every item in order.
    virtual void Render(const DrawList& list, Color clear) = 0;
    // Writes the last rendered frame (the game area only) as PNG; false with a log line on failure.
    virtual bool SavePng(const std::string& path) = 0;
};

}  // namespace mivo
