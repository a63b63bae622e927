#pragma once
// Clipping of world-space geometry by rectangular masks (SpriteMask), done on the
// triangles themselves so it looks the same on every drawing device.
//
// Each triangle is clipped against axis-aligned boxes (Sutherland–Hodgman, four
// edges) and the convex remainder is fanned back into triangles; texture
// coordinates and colours are interpolated at the cut. Parts of a triangle are
// never drawn twice: overlapping masks are first split into disjoint boxes.

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/render_mesh.h"

namespace mivo {

// The parts of `mesh` inside the union of `masks`; empty when there is no mask.
RenderMesh ClipInsideMasks(const RenderMesh& mesh, const std::vector<Rect>& masks);
// The parts of `mesh` outside every mask: the outside of one rectangle is
// covered by four boxes (left, right, above and below it).
RenderMesh ClipOutsideMasks(const RenderMesh& mesh, const std::vector<Rect>& masks);

// Splits the union of `rects` into rectangles that do not overlap. Empty
// rectangles are dropped.
std::vector<Rect> DisjointRects(const std::vector<Rect>& rects);

}  // namespace mivo
