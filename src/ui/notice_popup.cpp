/*
 * Passes the popup's texts on to its window and maps its two buttons to the two forms of Hide.
 */
#include "ui/notice_popup.h"

namespace mivo {

void NoticePopup::SetData(std::string titleText, std::string messageText) {
    title = std::move(titleText);
    message = std::move(messageText);
    if (m_noticeWindow) m_noticeWindow->SetTexts(title, message);
}

void NoticePopup::OnConfirm() { Hide(onConfirm); }

void NoticePopup::OnCancel() { Hide(); }

}  // namespace mivo
