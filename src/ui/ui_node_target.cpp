/*
 * Asks the node reference afresh in each call and touches the node only if it is still there. A
 * missing node reads as alpha 0, a default Vec2 and inactive, while writes to it are dropped.
 * Nothing is cached, so a change made directly to the node shows in the next read.
 */
#include "ui/ui_node_target.h"

namespace mivo {

float UiNodeTarget::Alpha() const {
    const UiNode* node = m_node.Get();
    return node ? node->group.alpha : 0.0f;
}

void UiNodeTarget::SetAlpha(float alpha) {
    if (UiNode* node = m_node.Get()) node->group.alpha = alpha;
}

Vec2 UiNodeTarget::Scale() const {
    const UiNode* node = m_node.Get();
    return node ? node->rect.scale : Vec2{};
}

void UiNodeTarget::SetScale(Vec2 scale) {
    if (UiNode* node = m_node.Get()) node->rect.scale = scale;
}

Vec2 UiNodeTarget::Position() const {
    const UiNode* node = m_node.Get();
    return node ? node->rect.anchoredPosition : Vec2{};
}

void UiNodeTarget::SetPosition(Vec2 position) {
    if (UiNode* node = m_node.Get()) node->rect.anchoredPosition = position;
}

bool UiNodeTarget::Active() const {
    const UiNode* node = m_node.Get();
    return node && node->Active();
}

void UiNodeTarget::SetActive(bool active) {
    if (UiNode* node = m_node.Get()) node->SetActive(active);
}

}  // namespace mivo
