#pragma once
// The triangle strip of a polyline: what LineRenderer draws, kept apart so the
// geometry can be checked without a scene.
//
// Across the line v runs 0 (left side, looking along the line) to 1. Along it:
//   Stretch  u runs 0..1 over the whole line (scale and offset are not used);
//   Tile     u = offset + distance * scale, so the picture repeats `scale` times
//            per world unit and a growing offset scrolls it along the line.
// Drawing devices do not wrap texture coordinates, so in Tile mode the strip is
// cut at every whole value of u and each piece maps its own 0..1: every piece's
// u stays inside [0, 1].

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/render_mesh.h"

namespace mivo {

enum class LineTextureMode { Stretch, Tile };

struct LineShape {
    std::vector<Vec2> points;  // world units
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureScale = 1;   // repeats per world unit (Tile)
    float textureOffset = 0;  // in repeats (Tile)
};

// A line that long in repeats is cut this many times at most; the rest of it
// is drawn with its last piece's u clamped. Reached only by a broken scale.
inline constexpr int kMaxLinePieces = 4096;
// Sharp corners are joined with a mitre at most this many half-widths long.
inline constexpr float kMaxMitre = 4;

// Appends the strip as quads, one quad per piece between consecutive cuts or
// corners. Lines with fewer than two distinct points add nothing.
void BuildLineMesh(const LineShape& shape, RenderMesh& out);

// Total length of the polyline in world units.
float PolylineLength(const std::vector<Vec2>& points);

}  // namespace mivo
