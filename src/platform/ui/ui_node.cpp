#include "platform/ui/ui_node.h"

#include <algorithm>

#include "platform/ui/ui_canvas.h"

namespace mivo {

UiNode::UiNode(std::string nodeId) : id(std::move(nodeId)) {}

UiNode::~UiNode() {
    // Children go first, deepest first, while their parent still exists for them.
    while (!m_children.empty()) m_children.pop_back();
}

UiNode& UiNode::AddChild(std::unique_ptr<UiNode> child) {
    if (child->m_parent) {
        // A node hangs in one place; moving it means taking it out first.
        if (auto taken = child->m_parent->RemoveChild(*child)) child = std::move(taken);
    }
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::unique_ptr<UiNode> UiNode::RemoveChild(UiNode& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&child](const std::unique_ptr<UiNode>& c) { return c.get() == &child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<UiNode> taken = std::move(*it);
    m_children.erase(it);
    taken->m_parent = nullptr;
    return taken;
}

void UiNode::DestroyChildren() {
    // Taken out of the list before they are destroyed: a destructor that looks at
    // its parent's children sees only the living.
    std::vector<std::unique_ptr<UiNode>> going = std::move(m_children);
    m_children.clear();
    while (!going.empty()) going.pop_back();
}

UiCanvas* UiNode::Canvas() const {
    const UiNode* node = this;
    while (node->m_parent) node = node->m_parent;
    return dynamic_cast<UiCanvas*>(const_cast<UiNode*>(node));
}

UiSystem* UiNode::System() const {
    UiCanvas* canvas = Canvas();
    return canvas ? canvas->System() : nullptr;
}

UiNode* UiNode::Find(std::string_view nodeId) {
    if (id == nodeId) return this;
    for (const auto& child : m_children) {
        if (UiNode* found = child->Find(nodeId)) return found;
    }
    return nullptr;
}

bool UiNode::IsAncestorOf(const UiNode& other) const {
    for (const UiNode* n = other.m_parent; n; n = n->m_parent) {
        if (n == this) return true;
    }
    return false;
}

bool UiNode::ActiveInTree() const {
    for (const UiNode* n = this; n; n = n->m_parent) {
        if (!n->m_active) return false;
    }
    return true;
}

bool UiNode::Interactable() const {
    if (!interactable) return false;
    for (const UiNode* n = this; n; n = n->m_parent) {
        if (!n->group.interactable) return false;
    }
    return true;
}

float UiNode::EffectiveAlpha() const {
    float alpha = 1;
    for (const UiNode* n = this; n; n = n->m_parent) alpha *= Clamp01(n->group.alpha);
    return alpha;
}

}  // namespace mivo
