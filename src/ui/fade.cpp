#include "ui/fade.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

void Fade::Start() {
    rend = GetGameObject().GetComponent<SpriteRenderer>();
    GameObject* object = &GetGameObject();
    // Unowned, so deactivating the object does not keep it forever.
    m_removal = GetEngine().Routines().DelayCall(
        kLifetime, [object] { object->GetWorld().Destroy(*object); }, TimeKind::Real);
}

void Fade::OnDestroy() { m_removal.Stop(); }

}  // namespace mivo
