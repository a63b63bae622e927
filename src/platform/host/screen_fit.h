#pragma once
// Where the game goes on a screen, for both backends: the game area inside a
// window or an offscreen picture, and the first size and place of the window on
// the desktop. Pure arithmetic on rectangles, so it is tested without a display.

namespace mivo {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The game fills every screen between these shapes (width / height): the world
// camera keeps the field's width on narrower screens and its height on wider
// ones, and the lanes and shelves spread apart. The tallest phones are 9:21; a
// desktop window wider than square would show more empty sky beside the field
// than field, so it gets bars at its sides instead, as one taller than 9:21 gets
// bars above and below.
inline constexpr double kNarrowestGameAspect = 9.0 / 21.0;
inline constexpr double kWidestGameAspect = 1.0;

// The game area inside an output of outW x outH: all of it when its shape is
// within the range above, else the nearest shape of the range, as large as fits
// and centred. The rest of the output stays as bars.
PixelRect FitGameArea(int outW, int outH);

// The window's first rectangle on a display whose usable area (without panels and
// docks) is `usable`. The default window keeps 9:16 at most 90% of the usable
// height (and width); a size the player asked for is kept as asked. Either is
// centred in the usable area, never above or left of it, so the title bar and
// the top of the game stay on screen.
PixelRect PlaceWindow(const PixelRect& usable, int width, int height, bool sizeAsked);

}  // namespace mivo
