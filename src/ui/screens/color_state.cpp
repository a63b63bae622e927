/*
 * Tints an image or a text by writing one of two colours straight into its colour field.
 */
#include "ui/screens/color_state.h"

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo {

ColorState::ColorState(UiImage& graphic, Color active, Color inactive)
    : colorActive(active), colorInActive(inactive), m_graphic(&graphic), m_color(&graphic.color) {}

ColorState::ColorState(UiText& graphic, Color active, Color inactive)
    : colorActive(active), colorInActive(inactive), m_graphic(&graphic), m_color(&graphic.color) {}

void ColorState::SetColor(bool isActive) {
    // m_color points into the graphic, so it dangles once that is gone.
    if (!m_graphic) return;
    *m_color = isActive ? colorActive : colorInActive;
}

}  // namespace mivo
