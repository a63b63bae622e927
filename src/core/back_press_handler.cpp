#include "core/back_press_handler.h"

#include <algorithm>

#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

std::vector<IBackPressListener*>& ListenerList() {
    static std::vector<IBackPressListener*> listeners;
    return listeners;
}

}  // namespace

void BackPressHandler::AddListener(IBackPressListener* listener) {
    if (!listener) {
        PlatformLog::Error("BackPressHandler: a null listener was added; ignored");
        return;
    }
    auto& list = ListenerList();
    if (std::find(list.begin(), list.end(), listener) != list.end()) return;
    list.push_back(listener);
}

void BackPressHandler::RemoveListener(IBackPressListener* listener) { std::erase(ListenerList(), listener); }

const std::vector<IBackPressListener*>& BackPressHandler::Listeners() { return ListenerList(); }

void BackPressHandler::ClearListenersForTests() { ListenerList().clear(); }

BackPressHandler* BackPressHandler::Instance() { return LiveService<BackPressHandler>(); }

void BackPressHandler::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        PlatformLog::Warning("BackPressHandler: a second handler on '" + GetGameObject().Name() +
                             "' stays idle; the first one routes the back key");
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void BackPressHandler::OnDestroy() {
    m_provided.Reset();
}

void BackPressHandler::Update() {
    // The routing one is gone: an idle copy takes over.
    if (!ProvideSelf(*this, m_provided)) return;
    if (!GetEngine().GetInput().BackPressed()) return;
    auto& list = ListenerList();
    if (list.empty()) return;
    IBackPressListener* top = list.back();
    // Remove the listener that was asked, by identity: while handling the key it
    // may have removed itself or opened another screen on top, and popping the
    // last entry would then drop the wrong one.
    if (top->OnBackPress()) RemoveListener(top);
}

}  // namespace mivo
