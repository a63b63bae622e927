#pragma once
// A picture (SVG or PNG art by resource name) or, without one, a flat colour,
// over the element's rectangle. Rounded panels and buttons are pictures drawn
// sliced, so their corners keep their size however the panel stretches.
//
//   Simple: the whole picture stretched over the rectangle.
//   Sliced: nine pieces; the corners keep `sliceBorder` (canvas units), the edges
//     stretch along one axis, the middle along both. `sliceFraction` says where
//     the same borders lie in the picture (fractions of its width / height).
//     A rectangle smaller than its borders shrinks them alike.
//   Filled: only `fillAmount` (0..1) of it shows: Horizontal from fillOrigin Left
//     or Right, Vertical from Bottom or Top, Radial360 as a clock hand sweeping
//     from fillOrigin's edge (Top: 12 o'clock), clockwise unless told (the revive
//     timer, progress rings). A filled image with a slice border and a Horizontal
//     or Vertical fill is drawn sliced and cut at the fill (a rounded progress bar
//     keeps its rounded ends); otherwise the picture is cut with the fill.

#include <string>

#include "platform/ui/ui_node.h"

namespace mivo {

enum class UiImageType { Simple, Sliced, Filled };
enum class UiFillMethod { Horizontal, Vertical, Radial360 };
enum class UiFillOrigin { Left, Right, Bottom, Top };

struct UiBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class UiImage : public UiNode {
public:
    explicit UiImage(std::string id = {}, std::string picture = {}, Color color = Color::White());

    std::string picture;  // resource name; empty: flat colour
    Color color = Color::White();
    UiImageType type = UiImageType::Simple;
    UiBorder sliceBorder;
    UiBorder sliceFraction;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // clamped to 0..1 when drawn

    // Makes it sliced with the same borders in canvas units and picture fractions.
    UiImage& Sliced(UiBorder border, UiBorder fraction);
    UiImage& Filled(UiFillMethod method, UiFillOrigin origin, float amount);

    void Draw(UiDrawContext& context) const override;

private:
    void DrawSliced(UiDrawContext& context) const;
    void DrawFilled(UiDrawContext& context) const;
    void DrawRadial(UiDrawContext& context, float amount) const;
};

}  // namespace mivo
