#pragma once
// Where the game goes on a screen, for both backends: the game area inside a
// window or an offscreen picture, and the first size and place of the window on
// the desktop. Pure arithmetic on rectangles, so it is tested without a display.

namespace mivo {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The playing field is drawn for 9:16: a wider game area would show past its
// sides (notes falling beside it), a narrower one would cut its outer lanes.
inline constexpr double kFieldAspect = 9.0 / 16.0;

// The game area inside an output of outW x outH: 9:16, as large as fits, centred.
// The rest of the output stays as bars.
PixelRect FitGameArea(int outW, int outH);

// The window's first rectangle on a display whose usable area (without panels and
// docks) is `usable`. The default window keeps 9:16 at most 90% of the usable
// height (and width); a size the player asked for is kept as asked. Either is
// centred in the usable area, never above or left of it, so the title bar and
// the top of the game stay on screen.
PixelRect PlaceWindow(const PixelRect& usable, int width, int height, bool sizeAsked);

}  // namespace mivo
