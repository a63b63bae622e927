#include "notefield/long_candy.h"

#include <algorithm>

#include "notefield/long_note.h"
#include "notefield/sync_line.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/line_renderer.h"

namespace mivo {

void LongCandy::SetEnds(float startY, float endY) {
    m_startY = startY;
    m_endY = endY;
    if (start) start->SetLocalPosition({0, startY});
    if (end) end->SetLocalPosition({0, endY});
    ApplyLine();
}

void LongCandy::ResetEnds() {
    m_isHittingCat = false;
    SetEnds(m_startY, m_endY);
}

void LongCandy::OnEnable() {
    LongNote* note = ParentNote();
    if (!note) return;
    m_catHit = note->OnCatHit.Subscribe([this] { m_isHittingCat = true; });
    m_catExit = note->OnCatExit.Subscribe([this] { m_isHittingCat = false; });
}

void LongCandy::OnDisable() {
    m_catHit.Reset();
    m_catExit.Reset();
}

void LongCandy::Update() {
    if (test) {
        if (start) start->SetLocalPosition(start->Position());
        if (end) end->SetLocalPosition(end->Position());
    }
    if (!isActive) return;
    m_currentOffsetX -= GetEngine().GetTime().DeltaTime() * scrollSpeed;
    if (m_isHittingCat && start) {
        // The sync line's height above the note, in the candy's own space (the
        // candy sits at the note's origin): what is below it is eaten.
        const GameObject* noteObject = GetGameObject().Parent();
        if (noteObject) {
            const Transform& note = noteObject->GetTransform();
            const float scale = note.LossyScale().y != 0 ? note.LossyScale().y : 1.0f;
            const float eaten = (SyncLineY() - note.Position().y) / scale;
            const float top = end ? end->LocalPosition().y : m_endY;
            // Never past the top end (the line would turn over) nor below where it began.
            start->SetLocalPosition({start->LocalPosition().x, std::clamp(eaten, m_startY, std::max(m_startY, top))});
        }
    }
    ApplyLine();
}

void LongCandy::ApplyLine() {
    if (!line || !start || !end) return;
    const Vec2 a = start->LocalPosition();
    const Vec2 b = end->LocalPosition();
    line->useWorldSpace = false;
    line->points = {a, b};
    line->textureMode = LineTextureMode::Tile;
    line->textureScale = textureLengthScale;
    // Counted from the bottom end: as that end moves up while eaten, the pattern
    // keeps its place on the candy instead of sliding with it.
    line->textureOffset = m_currentOffsetX + (a.y - m_startY) * textureLengthScale;
}

LongNote* LongCandy::ParentNote() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<LongNote>() : nullptr;
}

}  // namespace mivo
