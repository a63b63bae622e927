#pragma once
// The root of a UI tree: a layer over the game screen, laid out in canvas units
// of the reference screen (ui_canvas_scale.h). Canvases draw in ascending
// sortOrder (equal orders: the one made first below), all after the world; the
// topmost takes pointers first. A popup layer is a canvas with a higher order.
//
// Made by the screen that owns it and shown as long as it lives:
//     UiCanvas canvas(*engine.Services().Find<UiSystem>(), "pause", 10);
// The canvas may outlive its system (it then shows nowhere), never its engine.
//
// keyboardNavigation: whether the arrows, Tab, Enter and the pad may move a focus
// between this canvas' elements. A HUD shown during play sets it false, so that
// the arrows stay the cats' (see UiSystem for the whole rule).

#include <memory>
#include <string>

#include "platform/ui/ui_node.h"

namespace mivo {

class UiSystem;
struct UiCanvasRegistry;

class UiCanvas : public UiNode {
public:
    UiCanvas(UiSystem& system, std::string id, int sortOrder = 0);
    ~UiCanvas() override;

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);
    bool keyboardNavigation = true;

    // Null once the system is gone.
    UiSystem* System() const;
    // Made-first counts lower among equal sort orders.
    int Serial() const { return m_serial; }

private:
    UiSystem* m_system;
    std::weak_ptr<UiCanvasRegistry> m_registry;
    int m_sortOrder;
    int m_serial;
};

}  // namespace mivo
