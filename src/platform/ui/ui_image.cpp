#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/ui_draw_context.h"

namespace mivo {
namespace {

// How large the whole picture shows, without the scales of a press or a zoom
// animation: the device rasterises interface pictures at exactly this size, and
// it stays put while the element grows and shrinks.
Vec2 RestingPixels(const UiDrawContext& context, float width, float height) {
    const float sx = std::fabs(context.scale.x) > 1e-4f ? std::fabs(context.scale.x) : 1.0f;
    const float sy = std::fabs(context.scale.y) > 1e-4f ? std::fabs(context.scale.y) : 1.0f;
    return {width / sx * context.PixelsPerUnit(), height / sy * context.PixelsPerUnit()};
}

}  // namespace

UiImage::UiImage(std::string nodeId, std::string pictureName, Color tintColor)
    : UiNode(std::move(nodeId)), picture(std::move(pictureName)), color(tintColor) {
    raycastTarget = true;
}

UiImage& UiImage::Sliced(UiBorder border, UiBorder fraction) {
    type = UiImageType::Sliced;
    sliceBorder = border;
    sliceFraction = fraction;
    return *this;
}

UiImage& UiImage::Filled(UiFillMethod method, UiFillOrigin origin, float amount) {
    type = UiImageType::Filled;
    fillMethod = method;
    fillOrigin = origin;
    fillAmount = amount;
    return *this;
}

void UiImage::Draw(UiDrawContext& context) const {
    switch (type) {
        case UiImageType::Simple:
            context.Picture(picture, context.rect, {}, color, RestingPixels(context, context.rect.width, context.rect.height));
            break;
        case UiImageType::Sliced: DrawSliced(context); break;
        case UiImageType::Filled: DrawFilled(context); break;
    }
}

void UiImage::DrawSliced(UiDrawContext& context) const {
    const Rect& r = context.rect;
    // Borders as drawn: scaled with the element, shrunk alike when they do not fit.
    float left = sliceBorder.left * context.scale.x, right = sliceBorder.right * context.scale.x;
    float bottom = sliceBorder.bottom * context.scale.y, top = sliceBorder.top * context.scale.y;
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // The picture shows at the size that gives its borders their drawn size.
    Vec2 pixels = RestingPixels(context, r.width, r.height);
    if (sliceFraction.left > 0) pixels.x = RestingPixels(context, left / sliceFraction.left, 0).x;
    else if (sliceFraction.right > 0) pixels.x = RestingPixels(context, right / sliceFraction.right, 0).x;
    if (sliceFraction.top > 0) pixels.y = RestingPixels(context, 0, top / sliceFraction.top).y;
    else if (sliceFraction.bottom > 0) pixels.y = RestingPixels(context, 0, bottom / sliceFraction.bottom).y;

    const float xs[4] = {r.Left(), r.Left() + left, r.Right() - right, r.Right()};
    const float ys[4] = {r.Top(), r.Top() - top, r.Bottom() + bottom, r.Bottom()};  // top down, as v runs
    const float us[4] = {0, sliceFraction.left, 1 - sliceFraction.right, 1};
    const float vs[4] = {0, sliceFraction.top, 1 - sliceFraction.bottom, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            if (piece.width <= 0 || piece.height <= 0) continue;
            context.Picture(picture, piece, {us[col], vs[row], us[col + 1], vs[row + 1]}, color, pixels);
        }
    }
}

void UiImage::DrawFilled(UiDrawContext& context) const {
    const float amount = Clamp01(std::isfinite(fillAmount) ? fillAmount : 0.0f);
    if (amount <= 0) return;
    const Rect& r = context.rect;
    const Vec2 pixels = RestingPixels(context, r.width, r.height);
    if (fillMethod == UiFillMethod::Radial360) {
        DrawRadial(context, amount);
        return;
    }
    Rect part = r;
    UiUv uv;
    const bool sliced = sliceBorder.left > 0 || sliceBorder.right > 0 || sliceBorder.top > 0 || sliceBorder.bottom > 0;
    if (fillMethod == UiFillMethod::Horizontal) {
        part.width = r.width * amount;
        if (fillOrigin == UiFillOrigin::Right) {
            part.x = r.Right() - part.width;
            uv.u0 = 1 - amount;
        } else {
            uv.u1 = amount;
        }
    } else {
        part.height = r.height * amount;
        if (fillOrigin == UiFillOrigin::Top) {
            part.y = r.Top() - part.height;
            uv.v1 = amount;
        } else {
            uv.v0 = 1 - amount;
        }
    }
    if (sliced) {
        // A sliced bar is cut, not squeezed: its rounded ends keep their shape.
        const Rect clip = context.clip;
        const float left = std::max(clip.Left(), part.Left()), right = std::min(clip.Right(), part.Right());
        const float bottom = std::max(clip.Bottom(), part.Bottom()), top = std::min(clip.Top(), part.Top());
        if (left >= right || bottom >= top) return;
        context.clip = {left, bottom, right - left, top - bottom};
        DrawSliced(context);
        context.clip = clip;
        return;
    }
    context.Picture(picture, part, uv, color, pixels);
}

void UiImage::DrawRadial(UiDrawContext& context, float amount) const {
    const Rect& r = context.rect;
    const Vec2 centre = r.Center();
    const float hw = r.width / 2, hh = r.height / 2;
    if (hw <= 0 || hh <= 0) return;
    // Angles in the usual sense (0 = right, counter-clockwise); the sweep runs
    // clockwise (negative) unless told otherwise.
    float start = std::numbers::pi_v<float> / 2;  // Top
    if (fillOrigin == UiFillOrigin::Right) start = 0;
    if (fillOrigin == UiFillOrigin::Bottom) start = -std::numbers::pi_v<float> / 2;
    if (fillOrigin == UiFillOrigin::Left) start = std::numbers::pi_v<float>;
    const float sweep = 2 * std::numbers::pi_v<float> * amount * (fillClockwise ? -1.0f : 1.0f);

    // A ray from the centre meets the rectangle's edge here.
    const auto edgePoint = [&](float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        const float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f;
        const float ty = std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + c * t, centre.y + s * t};
    };
    const auto vertexAt = [&](Vec2 p) {
        return UiVertex{p, {(p.x - r.Left()) / r.width, (r.Top() - p.y) / r.height}};
    };
    // The fan: centre, start, every corner passed, end. Between two of these the
    // edge is straight, so the triangles cover the area exactly.
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    std::vector<std::pair<float, Vec2>> along;  // progress 0..|sweep|, point
    along.push_back({0.0f, edgePoint(start)});
    const float total = std::fabs(sweep);
    for (float corner : cornerAngles) {
        // How far along the sweep's direction the corner lies, in 0..2 pi.
        float d = (fillClockwise ? start - corner : corner - start);
        d = std::fmod(d, 2 * std::numbers::pi_v<float>);
        if (d < 0) d += 2 * std::numbers::pi_v<float>;
        if (d > 0 && d < total) along.push_back({d, edgePoint(corner)});
    }
    along.push_back({total, edgePoint(start + sweep)});
    std::sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<UiVertex> fan;
    fan.push_back(vertexAt(centre));
    for (const auto& [progress, point] : along) fan.push_back(vertexAt(point));
    context.Fan(picture, fan, color, RestingPixels(context, r.width, r.height));
}

}  // namespace mivo
