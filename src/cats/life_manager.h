#pragma once
// The row of life icons at the top of the play field: one icon per life of the
// song, the first `life` of them full, the rest empty.
//
// Called by the gameplay scene controller: Initialize when a song's lives are set
// (scene start, ActionPhase, Restart, a reset), SetLife after every costly miss.
// Icons are copies of `lifeIcon` under this object, in a row along x (spacing
// apart); the object's own position and `anchor` place the row.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace mivo {

class LifeIcon;

class LifeManager : public Component {
public:
    // More icons than this do not fit the screen's width: the row shows this many
    // (one Warning line), and SetLife fills them as if there were no more lives.
    static constexpr int kMaxIcons = 10;
    // True once any LifeManager has built its row (cleared when it goes).
    static inline bool isInitialized = false;

    // Set by the scene. Null: LifeIcon::DefaultTemplate() (the built-in heart).
    const Template* lifeIcon = nullptr;
    // World units between the centres of neighbouring icons.
    float spacing = 0.8f;
    // Which point of the row sits on this object's position, from the first icon's
    // centre (0: the row grows to the right) to the last one's (1); 0.5 centres it.
    float anchor = 0.5f;

    // Builds maxLife icons, all full. A single life shows no icon (nothing to count
    // down); 0 shows none. A negative count is bad content: one Warning, no icons.
    // Calling it again with the same count only refills the icons.
    void Initialize(int maxLife);
    // Icon i (from 0) is full exactly when i < life.
    void SetLife(int life);
    // SetLife(LifeCount setting).
    void ResetToMax();

    const std::vector<LifeIcon*>& ListLifes() const { return m_listLifes; }
    // The count Initialize last built for (after clamping).
    int MaxLife() const { return m_maxLife; }
    // Icons shown on screen, and how many of them are full (for tests and tools).
    int ShownCount() const;
    int ActiveCount() const;

protected:
    void OnDestroy() override;

private:
    void Clear();
    void Layout();

    std::vector<LifeIcon*> m_listLifes;
    int m_maxLife = -1;
};

}  // namespace mivo
