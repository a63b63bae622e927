#pragma once
// Implemented by every scene object placed at a fraction of the screen height:
// the shelves, floor image and home-menu areas tied to the cats' line, and the
// long-note tail mask.
//
// Who calls it: the gameplay tuning values (GameplaySceneTesterSetting), once on
// the gameplay scene's first frame, for every live component that implements it,
// with the setting CatHeightPercentage (0.4 by default, 0 = bottom edge, 1 = top).

namespace mivo {

class IScreenPercentagePosition {
public:
    virtual ~IScreenPercentagePosition() = default;

    // Places the object for `percentage` of the screen height.
    virtual void SetPosition(float percentage) = 0;

protected:
    IScreenPercentagePosition() = default;
    IScreenPercentagePosition(const IScreenPercentagePosition&) = default;
    IScreenPercentagePosition& operator=(const IScreenPercentagePosition&) = default;
};

}  // namespace mivo
