/*
 * Builds the popup manager as a root object with one child per popup, each child carrying the
 * popup and the window it drives. The manager only points at its popups.
 */
#include "ui/popup_setup.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "ui/notice_popup.h"
#include "ui/popup_manager.h"
#include "ui/toolkit_notice_window.h"

namespace mivo {
namespace {

NoticePopup& AddPopup(GameObject& root, const char* name, ToolkitNoticeWindow::Buttons buttons) {
    GameObject& object = root.GetWorld().CreateObject(name);
    // The parent is set before any component is added, so the popup and its window join a tree
    // that is still inactive.
    object.SetParent(&root);
    auto& popup = object.AddComponent<NoticePopup>();
    popup.SetNoticeWindow(object.AddComponent<ToolkitNoticeWindow>(buttons));
    return popup;
}

}  // namespace

PopupManager& CreatePopupManager(Engine& engine) {
    GameObject& root = engine.GetWorld().CreateObject("PopupManager");
    // Built inactive so that every scene value is in place when it wakes.
    root.SetActive(false);
    auto& manager = root.AddComponent<PopupManager>();
    manager.noticePopup = &AddPopup(root, "NoticePopup", ToolkitNoticeWindow::Buttons::Ok);
    manager.confirmPopup = &AddPopup(root, "ConfirmPopup", ToolkitNoticeWindow::Buttons::ConfirmAndCancel);
    root.SetActive(true);
    return manager;
}

}  // namespace mivo
