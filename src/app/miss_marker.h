#pragma once
// A "Miss" that rises and fades where a note left the field after it cost a life,
// so the player sees what happened before the song rewinds.
//
// One label, reused: a second miss moves it and starts it again. It fades in real
// time, as the game stands still after a miss.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace mivo {

class TextRenderer;

class MissMarker : public Component {
public:
    static constexpr const char* kMissText = "Miss";
    static constexpr double showSeconds = 1.6;
    // World units above the point where the note left the field: over the cats'
    // heads, where nothing covers it.
    static constexpr float riseStart = 2.4f;
    static constexpr float riseDistance = 0.8f;

    // Set by the scene.
    TextRenderer* label = nullptr;

    bool Shown() const { return m_left > 0; }
    Vec2 ShownAt() const { return m_at; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(Vec2 where);

    double m_left = 0;
    Vec2 m_at;
};

}  // namespace mivo
