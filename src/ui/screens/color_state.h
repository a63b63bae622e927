#pragma once
// A graphic that takes one of two colours: the song list tints an item's panel,
// title and score by whether the item is the selected song.
//
//     ColorState panel(background, kSelectedPink, kRestingCream);
//     panel.SetColor(isSelected);
//
// Holds the graphic weakly: a graphic that is gone is left alone.

#include "platform/engine/math.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class UiImage;
class UiText;

class ColorState {
public:
    ColorState(UiImage& graphic, Color active, Color inactive);
    ColorState(UiText& graphic, Color active, Color inactive);

    Color colorActive;
    Color colorInActive;

    void SetColor(bool isActive);

private:
    UiNodeRef m_graphic;
    Color* m_color;  // the graphic's own colour field
};

}  // namespace mivo
