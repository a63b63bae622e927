#pragma once
// Draws DrawLists with an SDL renderer: the window backend's accelerated one or
// the headless backend's software renderer on an offscreen surface.
//
// Each frame: the whole output is cleared black (the bars around the game
// area), the game area is filled with the clear colour, and every item is drawn
// with SDL_RenderGeometry inside the game area, blended with straight alpha.
// Render does not present: the backend presents after it (and after SavePng,
// which reads back the output as it is, so call it before presenting).
//
// While it exists the device is the active TextMeasurer, so text is laid out
// with the real widths of its fonts.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/render_device.h"
#include "platform/sdl/sdl_drawn_region.h"
#include "platform/sdl/sdl_quad_blit.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/sdl_texture_cache.h"
#include "platform/sdl/sdl_turned_fill.h"

namespace mivo {

class Resources;

class SdlRenderDevice : public RenderDevice {
public:
    // Does not own the renderer, which must outlive the device. The game area
    // starts as the renderer's whole output.
    SdlRenderDevice(SDL_Renderer* renderer, const Resources& resources);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    // The game area in output pixels; the backend sets it on start
    // and on every resize.
    void SetGameArea(SDL_Rect areaInOutputPixels);
    SDL_Rect GameAreaRect() const { return m_area; }

    // The surface a software renderer draws on, when the backend made the
    // renderer on it: turned pictures are then blended straight into it, and the
    // clear fills it directly, instead of going through SDL's textures. Null (or
    // a surface neither ARGB8888, the textures' format, nor XRGB8888) keeps
    // every draw in SDL. The window backend hands over the window's surface
    // again after every resize.
    // Between frames nothing else may draw on it: a frame in the same game area
    // and clear colour as the last one repaints only where the last one drew.
    void SetSoftwareTarget(SDL_Surface* surface);

    ScreenSize GameArea() const override { return {m_area.w, m_area.h}; }
    void Render(const DrawList& list, Color clear) override;
    bool SavePng(const std::string& path) override;
    Vec2 MeasureText(const TextKey& key) override;

    // Forgets every texture; the backend calls it on SDL_RENDER_DEVICE_RESET
    // and SDL_RENDER_TARGETS_RESET, after which textures are gone.
    void DropTextures();

    std::size_t CachedPictureCount() const { return m_pictures.TextureCount(); }
    std::size_t CachedTextCount() const { return m_texts.LineCount(); }

private:
    SDL_Texture* TextureOf(const DrawItem& item);
    // Copies the item with the blitter when every quad of it is an upright picture,
    // or with the software renderer also a turned one (filled in one pass, see
    // sdl_turned_fill.h); false, drawing nothing, when one is not.
    bool DrawAsCopies(const DrawItem& item, SDL_Texture* texture);

    // Fills the whole output black and the game area `clear` (on the software
    // target, only what the last frame drew on when nothing else changed).
    void ClearOutput(Color clear);
    // Notes where on the software target SDL may draw `item` as geometry, or a
    // copy to `target`; turned pictures mark the rows they fill themselves.
    void MarkDrawn(const DrawItem& item);
    void MarkCopied(const SDL_FRect& target);
    void MarkBounds(float left, float top, float right, float bottom);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_target = nullptr;  // see SetSoftwareTarget
    // What the software target showed after the last frame: its game area
    // painted `colour` but for the tiles of `drawn`. Unknown (`known` false) until
    // a frame has cleared it whole.
    struct TargetState {
        bool known = false;
        SDL_Rect area{0, 0, 0, 0};
        Uint32 colour = 0;
        int width = 0;
        int height = 0;
        void* pixels = nullptr;
    } m_shown;
    SdlDrawnRegion m_drawn;
    SDL_Rect m_area{0, 0, 0, 0};
    bool m_ttfStarted = false;
    bool m_rendered = false;
    bool m_reportedDrawFailure = false;
    SdlTextureCache m_pictures;
    SdlTextCache m_texts;
    SdlTurnedCopier m_turned;
    std::vector<SDL_Vertex> m_vertices;  // reused every item
    std::vector<QuadBlit> m_blits;       // likewise
};

}  // namespace mivo
