#pragma once
// Where a frame drew on the game area, to the nearest tile. A software frame
// begins by painting the whole area its clear colour, the biggest single cost
// of drawing a few cats; when the area, the surface and the colour are as they
// were, only the tiles the last frame drew on need painting again.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mivo {

class SdlDrawnRegion {
public:
    static constexpr int kTile = 16;

    // Nothing drawn on an area of width x height pixels.
    void Reset(int width, int height);
    // Pixels inside `box` may have been drawn on (the part off the area is ignored).
    void Mark(SDL_Rect box);
    // Pixels `first` to one before `last` of row `y` were, inside the area.
    void MarkRow(int y, int first, int last) {
        first = std::max(first, 0);
        last = std::min(last, m_width);
        if (y < 0 || y >= m_height || first >= last) return;
        const int row = y / kTile;
        std::uint8_t* tiles = &m_tiles[static_cast<std::size_t>(row) * m_columns];
        for (int column = first / kTile; column <= (last - 1) / kTile; ++column) {
            m_marked += tiles[column] == 0;
            tiles[column] = 1;
        }
    }
    bool Empty() const { return m_marked == 0; }
    // Calls `paint(rect)` for each run of marked tiles along a row of tiles,
    // clipped to the area: together they cover every marked pixel once.
    template <class Paint>
    void ForEachRun(Paint&& paint) const {
        if (Empty()) return;
        for (int row = 0; row < m_rows; ++row) {
            const std::uint8_t* tiles = &m_tiles[static_cast<std::size_t>(row) * m_columns];
            for (int column = 0; column < m_columns;) {
                if (!tiles[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < m_columns && tiles[column]) ++column;
                paint(Clipped({first * kTile, row * kTile, (column - first) * kTile, kTile}));
            }
        }
    }

private:
    SDL_Rect Clipped(SDL_Rect rect) const;

    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_marked = 0;
    std::vector<std::uint8_t> m_tiles;
};

}  // namespace mivo
