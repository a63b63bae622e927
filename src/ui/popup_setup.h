#pragma once
// The app's popups: a "PopupManager" object, kept across scene loads, with its
// notice popup ("NoticePopup", one OK button) and its confirm popup
// ("ConfirmPopup", Cancel and OK), each drawn by the UI toolkit (see
// toolkit_notice_window.h). Made once by the program's start-up; callers reach it
// through PopupManager::Instance().

namespace mivo {

class Engine;
class PopupManager;

PopupManager& CreatePopupManager(Engine& engine);

}  // namespace mivo
