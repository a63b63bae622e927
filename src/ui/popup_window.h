#pragma once
// The window a popup turns on and off. The toolkit binding draws it (a dimmed
// backdrop over everything, a panel with the texts and buttons) and animates the
// change itself; the popup only asks for the state it wants.

#include <string>

namespace mivo {

class PopupWindow {
public:
    virtual ~PopupWindow() = default;
    virtual void SetOpen(bool open) = 0;
    // False when it has nothing to show itself on (no UI system).
    virtual bool CanShow() const { return true; }
};

// A window with a title and a message (notices, errors, confirmations).
class NoticeWindow : public PopupWindow {
public:
    virtual void SetTexts(const std::string& title, const std::string& message) = 0;
};

}  // namespace mivo
