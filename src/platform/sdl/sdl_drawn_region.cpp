/*
 * Tracks drawn pixels as one byte per tile plus a count of marked tiles, which lets Reset skip
 * clearing a grid that is unmarked and already the right size.
 */
#include "platform/sdl/sdl_drawn_region.h"

#include <algorithm>
#include <cstddef>

namespace mivo {

void SdlDrawnRegion::Reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Rounded up: 100 pixels need 7 columns, the last only 4 pixels wide.
    m_columns = (m_width + kTile - 1) / kTile;
    m_rows = (m_height + kTile - 1) / kTile;
    if (m_marked > 0 || m_tiles.size() != static_cast<std::size_t>(m_columns) * m_rows)
        m_tiles.assign(static_cast<std::size_t>(m_columns) * m_rows, 0);
    m_marked = 0;
}

void SdlDrawnRegion::Mark(SDL_Rect box) {
    const SDL_Rect area{0, 0, m_width, m_height};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&box, &area, &inside)) return;
    // The last pixel is x + w - 1, so a box from 0 of width 16 marks column 0 alone.
    const int left = inside.x / kTile, right = (inside.x + inside.w - 1) / kTile;
    const int top = inside.y / kTile, bottom = (inside.y + inside.h - 1) / kTile;
    for (int row = top; row <= bottom; ++row) {
        std::uint8_t* tiles = &m_tiles[static_cast<std::size_t>(row) * m_columns];
        for (int column = left; column <= right; ++column) {
            m_marked += tiles[column] == 0;
            tiles[column] = 1;
        }
    }
}

SDL_Rect SdlDrawnRegion::Clipped(SDL_Rect rect) const {
    rect.w = std::min(rect.w, m_width - rect.x);
    rect.h = std::min(rect.h, m_height - rect.y);
    return rect;
}

}  // namespace mivo
