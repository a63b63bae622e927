#pragma once
// An orthographic 2D camera: it shows `orthographicSize` world units above and
// below its position (10 units of height by default) and as much width as the
// screen's shape allows (5.625 units on a 9:16 portrait screen). Rotation and
// scale of its object are ignored.
//
// Screen positions here are pixels of the game screen with the origin at the
// BOTTOM-left, y up, as Input reports them. One world unit is
// screenHeight / (2 * orthographicSize) pixels.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace mivo {

class World;

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::FromHex(0x202028);
    // Marks the camera the game draws with when a scene has several.
    bool isMain = false;

    // The camera that draws `world`: the first live camera with isMain, else the
    // first live camera (in the order they were enabled); null when there is none.
    static Camera* Main(const World& world);

    Vec2 Position() const;
    float PixelsPerUnit(ScreenSize screen) const;
    float WorldHeight() const { return 2 * orthographicSize; }
    float WorldWidth(ScreenSize screen) const;
    // The world rectangle on screen.
    Rect ViewRect(ScreenSize screen) const;

    Vec2 ScreenToWorld(Vec2 screenPixels, ScreenSize screen) const;
    Vec2 WorldToScreen(Vec2 world, ScreenSize screen) const;
    // The same, for the screen size Input reports this frame.
    Vec2 ScreenToWorld(Vec2 screenPixels) const;
    Vec2 WorldToScreen(Vec2 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mivo
