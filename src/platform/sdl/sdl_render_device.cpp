#include "platform/sdl/sdl_render_device.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_quad_blit.h"

namespace mivo {
namespace {

Uint8 ToByte(float c) { return static_cast<Uint8>(std::lround(Clamp01(c) * 255.0f)); }

// TTF_Init counts its callers; only a successful call is matched by TTF_Quit.
bool StartTtf() {
    if (TTF_Init() == 0) return true;
    PlatformLog::Error(std::string("Render: SDL_ttf does not start, text is drawn as boxes: ") + TTF_GetError());
    return false;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, const Resources& resources)
    : m_renderer(renderer), m_ttfStarted(StartTtf()), m_pictures(renderer, resources), m_texts(renderer, resources) {
    int w = 0, h = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_area = {0, 0, w, h};
    TextMeasurer::SetActive(this);
}

SdlRenderDevice::~SdlRenderDevice() {
    if (&TextMeasurer::Active() == this) TextMeasurer::SetActive(nullptr);
    // Fonts must close before TTF stops.
    m_texts.Clear();
    m_pictures.Clear();
    m_turned.Clear();
    if (m_ttfStarted) TTF_Quit();
}

void SdlRenderDevice::SetGameArea(SDL_Rect areaInOutputPixels) { m_area = areaInOutputPixels; }

void SdlRenderDevice::SetSoftwareTarget(SDL_Surface* surface) {
    m_target = nullptr;
    m_shown.known = false;
    if (!surface) return;
    // The kept pixels of pictures are ARGB8888; blending them into another
    // format would need a conversion per pixel, which SDL's own path does better.
    // A window's surface without alpha (XRGB8888) lays its colours out alike:
    // the byte the blend writes as alpha is unused there.
    const Uint32 format = surface->format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(surface)) {
        PlatformLog::Info(std::string("Render: the output surface is ") + SDL_GetPixelFormatName(format) +
                          ", not ARGB8888 or XRGB8888: pictures are drawn through SDL");
        return;
    }
    m_target = surface;
}

void SdlRenderDevice::DropTextures() {
    m_turned.Clear();
    m_pictures.Clear();
    m_texts.Clear();
}

Vec2 SdlRenderDevice::MeasureText(const TextKey& key) { return m_texts.Measure(key); }

SDL_Texture* SdlRenderDevice::TextureOf(const DrawItem& item) {
    switch (item.kind) {
        case TextureKind::None: return nullptr;
        case TextureKind::Picture: return m_pictures.Picture(item.picture, item.picturePixels, item.roundToTexels);
        case TextureKind::Text: {
            const SdlTextCache::Line* line = m_texts.Get(item.text);
            return line ? line->texture : nullptr;
        }
    }
    return nullptr;
}

namespace {

// A whole interface texture a pixel or two off its drawn size (a text line's
// raster is its font's height, a picture's raster is rounded) is drawn at its own
// size: sharper, and an unscaled copy is several times cheaper in software. Parts
// of a texture (the slices of a panel) keep their size: they must meet exactly.
void SnapToSourceSize(QuadBlit& blit, int textureWidth, int textureHeight) {
    const auto near = [](float target, int source) { return std::fabs(target - static_cast<float>(source)) <= 2.0f; };
    const bool whole = blit.source.x == 0 && blit.source.y == 0 && blit.source.w == textureWidth &&
                       blit.source.h == textureHeight;
    if (whole && near(blit.target.w, blit.source.w) && near(blit.target.h, blit.source.h)) {
        blit.target.w = static_cast<float>(blit.source.w);
        blit.target.h = static_cast<float>(blit.source.h);
    }
}

}  // namespace

bool SdlRenderDevice::DrawAsCopies(const DrawItem& item, SDL_Texture* texture) {
    if (item.indices.size() % 6 != 0) return false;
    int width = 0, height = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return false;
    // Turned pictures are filled from the picture's own pixels, which the cache
    // keeps for a software renderer only.
    const SdlTextureCache::KeptPixels* turnedPixels =
        item.kind == TextureKind::Picture ? m_pictures.PixelsOf(texture) : nullptr;
    m_blits.clear();
    for (std::size_t first = 0; first < item.indices.size(); first += 6) {
        QuadBlit blit;
        if (AsUprightQuad(item, first, width, height, blit)) {
            if (item.roundToTexels) SnapToSourceSize(blit, width, height);
        } else if (!turnedPixels || !AsTurnedQuad(item, first, width, height, blit)) {
            return false;  // all or none, to keep the order
        }
        m_blits.push_back(blit);
    }
    const SDL_Rect local{0, 0, m_area.w, m_area.h};
    for (const QuadBlit& blit : m_blits) {
        if (blit.turned && m_target) {
            // What SDL has queued lies under this picture.
            SDL_RenderFlush(m_renderer);
            BlendTurnedQuad(blit, *turnedPixels->surface, turnedPixels->seen, blit.color, local, *m_target,
                            {m_area.x, m_area.y}, &m_drawn);
            continue;
        }
        if (blit.turned) {
            if (!m_turned.Draw(m_renderer, blit, *turnedPixels->surface, blit.color, local) && !m_reportedDrawFailure) {
                PlatformLog::Error(std::string("Render: a turned picture cannot be drawn: ") + SDL_GetError());
                m_reportedDrawFailure = true;
            }
            continue;
        }
        SDL_Texture* drawn = texture;
        SDL_Color mod = blit.color;
        // An interface picture in a steady colour is copied from a raster tinted
        // once (the same size as `texture`), not multiplied pixel by pixel.
        const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
        if (tinted && item.roundToTexels && item.kind == TextureKind::Picture) {
            if (SDL_Texture* baked = m_pictures.TintedPicture(item.picture, item.picturePixels, mod)) {
                drawn = baked;
                mod.r = mod.g = mod.b = 255;
            }
        }
        if (tinted && item.roundToTexels && item.kind == TextureKind::Text) {
            const SdlTextCache::Line* line = m_texts.GetTinted(item.text, mod);
            if (line && line->texture) {
                drawn = line->texture;
                mod.r = mod.g = mod.b = 255;
            }
        }
        if (m_target) MarkCopied(blit.target);
        const bool failed = !CopyQuad(m_renderer, drawn, blit, mod);
        if (failed && !m_reportedDrawFailure) {
            PlatformLog::Error(std::string("Render: SDL_RenderCopy fails: ") + SDL_GetError());
            m_reportedDrawFailure = true;
        }
        if (drawn != texture) SDL_SetTextureAlphaMod(drawn, 255);
    }
    // Geometry takes its colour from the vertices: leave the texture unmodulated.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

namespace {

// SDL's file writer drops the error of the final flush, so a full disk would pass
// for a saved picture: encode into memory, then write and check every step.
std::size_t AppendToVector(SDL_RWops* context, const void* data, std::size_t size, std::size_t count) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size * count);
    return count;
}

Sint64 VectorSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1)->size());
}

Sint64 VectorSeek(SDL_RWops* context, Sint64 offset, int whence) {
    // The encoder only ever asks where it is; it never moves back.
    return whence == RW_SEEK_CUR && offset == 0 ? VectorSize(context) : -1;
}

int FreeContext(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& out) {
    SDL_RWops* writer = SDL_AllocRW();
    if (!writer) return false;
    writer->size = VectorSize;
    writer->seek = VectorSeek;
    writer->read = nullptr;
    writer->write = AppendToVector;
    writer->close = FreeContext;
    writer->type = SDL_RWOPS_UNKNOWN;
    writer->hidden.unknown.data1 = &out;
    return IMG_SavePNG_RW(surface, writer, 1) == 0 && !out.empty();
}

// Empty when every byte reached the file; otherwise the reason.
std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return std::strerror(writeError);
    if (!closed) return std::strerror(errno);
    return {};
}

}  // namespace

void SdlRenderDevice::ClearOutput(Color clear) {
    const bool hasArea = m_area.w > 0 && m_area.h > 0;
    if (m_target) {
        SDL_RenderFlush(m_renderer);
        const Uint32 colour = SDL_MapRGBA(m_target->format, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
        // The renderer leaves its last clip rectangle on the surface, which would
        // clip these fills too (to the old game area after a move): lifted for
        // them, then put back as the renderer left it.
        SDL_Rect rendererClip;
        SDL_GetClipRect(m_target, &rendererClip);
        SDL_SetClipRect(m_target, nullptr);
        const bool asLeft = m_shown.known && hasArea && SDL_RectEquals(&m_shown.area, &m_area) &&
                            m_shown.colour == colour && m_shown.width == m_target->w &&
                            m_shown.height == m_target->h && m_shown.pixels == m_target->pixels;
        if (asLeft) {
            // The bars and the rest of the area still show what this clear paints.
            // Plain stores, not SDL_FillRect: it streams past the cache, and the
            // pictures blended next read these very pixels back.
            auto* pixels = static_cast<std::uint8_t*>(m_target->pixels);
            m_drawn.ForEachRun([&](SDL_Rect run) {
                for (int y = run.y; y < run.y + run.h; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(
                                    pixels + static_cast<std::ptrdiff_t>(y + m_area.y) * m_target->pitch) +
                                m_area.x + run.x;
                    std::fill(row, row + run.w, colour);
                }
            });
        } else {
            const SDL_Rect whole{0, 0, m_target->w, m_target->h};
            SDL_Rect area;
            const bool covered = hasArea && SDL_IntersectRect(&m_area, &whole, &area) && SDL_RectEquals(&area, &whole);
            // No bars to paint when the game fills the output: one pass, not two.
            if (!covered) SDL_FillRect(m_target, nullptr, SDL_MapRGBA(m_target->format, 0, 0, 0, 255));
            if (hasArea) SDL_FillRect(m_target, &m_area, colour);
        }
        SDL_SetClipRect(m_target, &rendererClip);
        m_shown = {hasArea, m_area, colour, m_target->w, m_target->h, m_target->pixels};
        m_drawn.Reset(m_area.w, m_area.h);
        return;
    }
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (!hasArea) return;
    SDL_RenderSetViewport(m_renderer, &m_area);
    const SDL_Rect local{0, 0, m_area.w, m_area.h};
    SDL_RenderSetClipRect(m_renderer, &local);
    SDL_SetRenderDrawColor(m_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderFillRect(m_renderer, &local);
}

void SdlRenderDevice::MarkBounds(float left, float top, float right, float bottom) {
    // A pixel spare each way for the renderer's own rounding of edges.
    constexpr float kSpare = 1;
    const float limit = static_cast<float>(std::max(m_area.w, m_area.h)) + 2 * kSpare;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        m_drawn.Mark({0, 0, m_area.w, m_area.h});
        return;
    }
    const auto pixel = [&](float at) { return static_cast<int>(std::floor(std::clamp(at, -limit, limit))); };
    const int x0 = pixel(left - kSpare), y0 = pixel(top - kSpare);
    const int x1 = pixel(right + kSpare) + 1, y1 = pixel(bottom + kSpare) + 1;
    m_drawn.Mark({x0, y0, x1 - x0, y1 - y0});
}

void SdlRenderDevice::MarkCopied(const SDL_FRect& target) {
    MarkBounds(target.x, target.y, target.x + target.w, target.y + target.h);
}

void SdlRenderDevice::MarkDrawn(const DrawItem& item) {
    if (item.vertices.empty()) return;
    float left = item.vertices[0].x, top = item.vertices[0].y, right = left, bottom = top;
    bool finite = true;
    for (const DrawVertex& v : item.vertices) {
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    if (!finite) left = std::numeric_limits<float>::quiet_NaN();
    MarkBounds(left, top, right, bottom);
}

void SdlRenderDevice::Render(const DrawList& list, Color clear) {
    if (!m_renderer) return;

    ClearOutput(clear);
    if (m_area.w <= 0 || m_area.h <= 0) {
        m_pictures.EndFrame();
        m_texts.EndFrame();
        return;
    }

    // Item coordinates are game-area pixels: the viewport moves them into the
    // area and the clip rectangle keeps them off the bars.
    SDL_RenderSetViewport(m_renderer, &m_area);
    const SDL_Rect local{0, 0, m_area.w, m_area.h};
    SDL_RenderSetClipRect(m_renderer, &local);
    // Geometry without a texture blends by the draw blend mode: half-transparent
    // flat colours (a popup's dimming) must blend, as textured pieces do.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    for (const DrawItem& item : list.items) {
        if (item.indices.empty()) continue;
        SDL_Texture* texture = TextureOf(item);
        if (texture && DrawAsCopies(item, texture)) continue;
        if (m_target) MarkDrawn(item);
        const bool placeholder = item.kind != TextureKind::None && !texture;
        m_vertices.resize(item.vertices.size());
        for (std::size_t i = 0; i < item.vertices.size(); ++i) {
            const DrawVertex& v = item.vertices[i];
            SDL_Vertex& out = m_vertices[i];
            out.position = {v.x, v.y};
            out.tex_coord = {v.u, v.v};
            // Missing art shows as magenta, keeping its alpha, so it cannot be overlooked.
            out.color = placeholder ? SDL_Color{255, 0, 255, v.a} : SDL_Color{v.r, v.g, v.b, v.a};
        }
        if (SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                               item.indices.data(), static_cast<int>(item.indices.size())) != 0 &&
            !m_reportedDrawFailure) {
            PlatformLog::Error(std::string("Render: SDL_RenderGeometry fails: ") + SDL_GetError());
            m_reportedDrawFailure = true;
        }
    }
    // Leave the renderer as the backend expects it: whole output, no clipping.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
    m_rendered = true;
    m_pictures.EndFrame();
    m_texts.EndFrame();
}

bool SdlRenderDevice::SavePng(const std::string& path) {
    int outW = 0, outH = 0;
    if (!m_renderer || !m_rendered || m_area.w <= 0 || m_area.h <= 0 ||
        SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0) {
        PlatformLog::Error("Render: nothing rendered yet, cannot save " + path);
        return false;
    }
    // The whole output, bars included: the picture shows what the screen shows.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        PlatformLog::Error("Render: cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    SDL_RenderSetViewport(m_renderer, nullptr);
    std::vector<std::uint8_t> png;
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (ok) {
        // The output is opaque; some outputs keep stray destination alpha.
        for (int y = 0; y < surface->h; ++y) {
            Uint8* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) row[x * 4 + 3] = 255;
        }
        ok = EncodePng(surface, png);
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        PlatformLog::Error("Render: cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    if (const std::string failure = WriteWholeFile(path, png); !failure.empty()) {
        PlatformLog::Error("Render: cannot write the screenshot " + path + ": " + failure);
        return false;
    }
    return true;
}

}  // namespace mivo
