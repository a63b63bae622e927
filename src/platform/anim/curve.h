#pragma once
// How a value moves from one key to the next. The curve belongs to the earlier
// key and maps the fraction of time between the two keys (0..1) to the fraction
// of the way the value has moved (0..1, or a little past it for overshoot).
//
//   Linear   straight;
//   Stepped  the earlier key's value holds until the next key;
//   Bezier   a cubic Bezier from (0,0) to (1,1) through the control points
//            (x1, y1) and (x2, y2); x1 and x2 lie in 0..1 so that time never
//            runs backwards (the loader refuses others).

namespace mivo {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };

    Kind kind = Kind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {Kind::Stepped}; }
    static Curve Bezier(float x1, float y1, float x2, float y2) { return {Kind::Bezier, x1, y1, x2, y2}; }

    // `t` is clamped to 0..1. Bezier: solved for the curve's parameter at x = t
    // to within 1e-5, then y of that parameter.
    float Apply(float t) const;
};

}  // namespace mivo
