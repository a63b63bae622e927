#pragma once
// A popup with a title, a message and one or two buttons: notices and errors
// (one button) and confirmations (confirm and cancel).
//
//   OnConfirm()  hides the popup and, once it has gone, calls onConfirm (not the
//                closing action given to Show).
//   OnCancel()   hides the popup and, once it has gone, calls the closing action.
// The window's buttons are bound to these two.

#include <string>

#include "ui/popup.h"

namespace mivo {

class NoticePopup : public Popup {
public:
    void SetData(std::string titleText, std::string messageText);
    void SetConfirmCallback(Action action) { onConfirm = std::move(action); }
    void OnConfirm();
    void OnCancel();
    // The window that shows the texts; also the popup's window.
    void SetNoticeWindow(NoticeWindow& w) {
        window = &w;
        m_noticeWindow = &w;
    }

    std::string title;
    std::string message;
    Action onConfirm;

private:
    NoticeWindow* m_noticeWindow = nullptr;
};

}  // namespace mivo
