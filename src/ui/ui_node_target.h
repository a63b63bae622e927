#pragma once
// An animated element's view of a toolkit node: alpha is the node's canvas group
// alpha (every node has one), scale its rect's scale, position its rect's
// anchored position, active its active flag. A node that is gone reads as
// hidden and ignores writes, so a tween that outlives it harms nothing.
//
// Position marks are read the same way: a mark and the element it places are
// laid out alike (same parent, same anchors), so their anchored positions compare.

#include "platform/ui/ui_node.h"
#include "ui/animated_ui_target.h"

namespace mivo {

class UiNodeTarget final : public AnimatedUiTarget {
public:
    explicit UiNodeTarget(UiNode& node) : m_node(&node) {}

    bool HasCanvasGroup() const override { return true; }
    float Alpha() const override;
    void SetAlpha(float alpha) override;
    Vec2 Scale() const override;
    void SetScale(Vec2 scale) override;
    Vec2 Position() const override;
    void SetPosition(Vec2 position) override;
    bool Active() const override;
    void SetActive(bool active) override;

private:
    UiNodeRef m_node;
};

}  // namespace mivo
