/*
 * Turns a polyline into a strip of quads appended to a RenderMesh. It first drops repeated points,
 * then lays stations along the line, one per remaining point plus, in tile mode, one wherever u
 * crosses a whole number. Each neighbouring pair of stations becomes one quad, with width and
 * colour interpolated by distance along the line.
 */
#include "platform/render/line_mesh.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// A cross-section of the strip.
struct Station {
    Vec2 center;
    Vec2 side;       // unit-ish direction to the left side, mitre length included
    float distance;  // along the line from its start
};

Vec2 Normalized(Vec2 v) {
    const float len = v.Length();
    // A zero vector stays zero, so the opposite normals of a line that doubles back give cosHalf 0
    // below and reach the fallback.
    return len > 0 ? v / len : Vec2{};
}

Vec2 LeftNormal(Vec2 dir) { return {-dir.y, dir.x}; }

}  // namespace

float PolylineLength(const std::vector<Vec2>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Vec2::Distance(points[i - 1], points[i]);
    return length;
}

void BuildLineMesh(const LineShape& shape, RenderMesh& out) {
    // Repeated points would give segments without a direction.
    std::vector<Vec2> pts;
    pts.reserve(shape.points.size());
    for (Vec2 p : shape.points) {
        if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    }
    // Two distinct points also guarantee a length above zero, which the divisions below need.
    if (pts.size() < 2) return;

    const std::size_t n = pts.size();
    std::vector<Vec2> segmentNormal(n - 1);
    std::vector<float> distance(n, 0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        segmentNormal[i] = LeftNormal(Normalized(pts[i + 1] - pts[i]));
        distance[i + 1] = distance[i] + Vec2::Distance(pts[i], pts[i + 1]);
    }
    const float length = distance[n - 1];

    const bool tile = shape.textureMode == LineTextureMode::Tile;
    auto uAt = [&](float d) { return tile ? shape.textureOffset + d * shape.textureScale : d / length; };

    std::vector<Station> stations;
    int cuts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 side;
        if (i == 0) {
            side = segmentNormal[0];
        } else if (i == n - 1) {
            side = segmentNormal[n - 2];
        } else {
            // Stretching by 1 / cosHalf keeps the full width through a bend: at a right angle
            // cosHalf is about 0.707, so the side is about 1.41 long, unless kMaxMitre caps it.
            const Vec2 sum = segmentNormal[i - 1] + segmentNormal[i];
            const Vec2 mitre = Normalized(sum);
            const float cosHalf = mitre.x * segmentNormal[i].x + mitre.y * segmentNormal[i].y;
            // A line that doubles back has no mitre: use the next segment's side.
            side = cosHalf > 1e-3f ? mitre * std::min(1 / cosHalf, kMaxMitre) : segmentNormal[i];
        }
        stations.push_back({pts[i], side, distance[i]});

        if (!tile || i == n - 1) continue;
        // Cuts at every whole u strictly inside this segment, in order along it.
        const float u0 = uAt(distance[i]);
        const float u1 = uAt(distance[i + 1]);
        // With a textureScale of 0, u never changes; there is nothing to cut and t would divide by
        // zero.
        if (u0 == u1) continue;
        const float step = u1 > u0 ? 1.0f : -1.0f;
        // From 0.25 to 2.5 the cuts fall at 1 and 2; in reverse, at 2 and 1. A start exactly on 1
        // goes on to 2, so no cut repeats the station just added.
        float k = u1 > u0 ? std::floor(u0) + 1 : std::ceil(u0) - 1;
        // The cuts count runs over the whole line, not one segment, so kMaxLinePieces bounds the
        // total.
        while ((u1 > u0 ? k < u1 : k > u1) && cuts < kMaxLinePieces) {
            const float t = (k - u0) / (u1 - u0);
            stations.push_back({Vec2::Lerp(pts[i], pts[i + 1], t), segmentNormal[i],
                                Lerp(distance[i], distance[i + 1], t)});
            k += step;
            ++cuts;
        }
    }

    for (std::size_t s = 0; s + 1 < stations.size(); ++s) {
        const Station& a = stations[s];
        const Station& b = stations[s + 1];
        float ua = uAt(a.distance);
        float ub = uAt(b.distance);
        if (tile) {
            // The piece lies between two whole values; its middle says which.
            const float whole = std::floor((ua + ub) / 2);
            // Both ends subtract the same whole: a piece from 1 to 2 has its middle at 1.5 and
            // becomes 0 to 1, where flooring each end alone would give 0 to 0. The clamp absorbs
            // rounding.
            ua = std::clamp(ua - whole, 0.0f, 1.0f);
            ub = std::clamp(ub - whole, 0.0f, 1.0f);
        }
        const float ta = a.distance / length;
        const float tb = b.distance / length;
        const float ha = Lerp(shape.startWidth, shape.endWidth, ta) / 2;
        const float hb = Lerp(shape.startWidth, shape.endWidth, tb) / 2;
        const Color ca = Color::Lerp(shape.startColor, shape.endColor, ta);
        const Color cb = Color::Lerp(shape.startColor, shape.endColor, tb);
        out.AddQuad({a.center + a.side * ha, {ua, 0}, ca}, {a.center - a.side * ha, {ua, 1}, ca},
                    {b.center - b.side * hb, {ub, 1}, cb}, {b.center + b.side * hb, {ub, 0}, cb});
    }
}

}  // namespace mivo
