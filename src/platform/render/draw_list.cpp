/*
 * Compares draw items by what textures them and totals a frame's geometry by walking its items on
 * each call.
 */
#include "platform/render/draw_list.h"

namespace mivo {

bool DrawItem::SameTexture(const DrawItem& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case TextureKind::None: return true;
        case TextureKind::Picture: return picture == other.picture;
        case TextureKind::Text: return text == other.text;
    }
    // Reached only when kind holds a value outside the enum.
    return false;
}

std::size_t DrawList::VertexCount() const {
    std::size_t n = 0;
    for (const DrawItem& item : items) n += item.vertices.size();
    return n;
}

std::size_t DrawList::TriangleCount() const {
    std::size_t n = 0;
    // Whole triangles only: the division drops leftover indices.
    for (const DrawItem& item : items) n += item.indices.size() / 3;
    return n;
}

}  // namespace mivo
