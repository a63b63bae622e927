#pragma once
// Which element the focus goes to, from the rectangles of the candidates (canvas
// units, y up). Pure arithmetic, so it is tested from tables.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_node.h"

namespace mivo {

// The candidate nearest to `from` in that direction: its centre must lie beyond
// from's centre that way, within 45 degrees of it (only when none does, anywhere
// beyond); among those, the one with the least distance along the direction plus
// twice the distance across it (a neighbour in line wins over a nearer one off to
// the side). None when nothing lies that way.
std::optional<std::size_t> PickInDirection(const std::vector<Rect>& candidates, std::size_t from, UiMove move);

// Where the focus first lands: the candidate whose top-left is nearest the top-left
// of the screen, reading order (top rows first, then left).
std::optional<std::size_t> FirstInReadingOrder(const std::vector<Rect>& candidates);

}  // namespace mivo
