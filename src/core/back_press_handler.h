#pragma once
// Routing of the device's back key (Escape on a desktop) to the topmost open
// screen or popup.
//
// Screens and popups register themselves when they open (AddListener) and remove
// themselves when they close or are disabled (RemoveListener): the list holds raw
// pointers, so a listener must be removed before it is destroyed.
//
// Every frame in which the back key went down, the LAST listener added is asked
// (OnBackPress); when it answers true it has handled the key and is removed. Only
// that one listener hears the key.
//
// One handler object, created with the first scene and kept across scene loads.
// A second live handler stays idle (logged once), so one press is never handled
// twice.

#include <vector>

#include "platform/engine/component.h"

namespace mivo {

class IBackPressListener {
public:
    virtual ~IBackPressListener() = default;
    // True when the back key was handled and the listener wants to be removed.
    virtual bool OnBackPress() = 0;
};

class BackPressHandler : public Component {
public:
    // Pushes listener on top unless it is already in the list.
    static void AddListener(IBackPressListener* listener);
    // Removes it wherever it is; unknown listeners are ignored.
    static void RemoveListener(IBackPressListener* listener);
    // Bottom first, topmost last.
    static const std::vector<IBackPressListener*>& Listeners();
    static void ClearListenersForTests();

    // The routing handler, or null.
    static BackPressHandler* Instance();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
};

}  // namespace mivo
