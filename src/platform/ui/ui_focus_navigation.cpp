/*
 * Chooses a focus target by comparing rectangles alone and keeps no state between calls. Both
 * functions return an index into the caller's list, so it holds good just as long as that list
 * keeps its order. An empty result means no candidate qualified, and a tie goes to the earlier
 * index.
 */
#include "platform/ui/ui_focus_navigation.h"

#include <cmath>
#include <limits>

namespace mivo {

std::optional<std::size_t> PickInDirection(const std::vector<Rect>& candidates, std::size_t from, UiMove move) {
    if (from >= candidates.size()) return std::nullopt;
    const Vec2 origin = candidates[from].Center();
    Vec2 dir{0, 0};
    switch (move) {
        case UiMove::Up: dir = {0, 1}; break;
        case UiMove::Down: dir = {0, -1}; break;
        case UiMove::Left: dir = {-1, 0}; break;
        case UiMove::Right: dir = {1, 0}; break;
    }
    // Within 45 degrees of the direction first; only when nothing lies there, anything beyond.
    for (const bool inCone : {true, false}) {
        std::optional<std::size_t> best;
        float bestScore = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (i == from) continue;
            const Vec2 d = candidates[i].Center() - origin;
            const float along = d.x * dir.x + d.y * dir.y;
            // Skips centres level with the origin or behind it; the half unit keeps tiny layout
            // differences within a row from counting as up or down.
            if (along <= 0.5f) continue;
            const float across = std::fabs(d.x * dir.y - d.y * dir.x);
            if (inCone && across > along) continue;
            // A candidate straight ahead at 300 scores 300; one 200 along and 80 across scores 200
            // + 160 = 360 and loses.
            const float score = along + 2 * across;
            if (score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::optional<std::size_t> FirstInReadingOrder(const std::vector<Rect>& candidates) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!best) {
            best = i;
            continue;
        }
        // Tops 500 and 500.6 count as one row, settled by Left; 500 and 502 are settled by height.
        const Rect& a = candidates[i];
        const Rect& b = candidates[*best];
        // Rows first: a clearly higher top wins; on one row, the further left.
        if (a.Top() > b.Top() + 1 || (std::fabs(a.Top() - b.Top()) <= 1 && a.Left() < b.Left())) best = i;
    }
    return best;
}

}  // namespace mivo
