#pragma once
// Opening a web page in the device's browser (the privacy policy, the store
// page). Each backend provides one opener in its engine's services: the window
// hands the address to the desktop's browser, the headless backend records it.
//
//     OpenWebAddress(engine, "https://example.org/privacy");
//
// Only http and https addresses are opened: an address from content or
// configuration could otherwise start any program the desktop has a handler for
// (file:, a custom scheme). Main thread only.

#include <string>
#include <string_view>

namespace mivo {

class Engine;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands an address already checked by IsWebAddress to the browser. False
    // when the platform refused it (logged by the opener).
    virtual bool Open(const std::string& address) = 0;
};

// "http://" or "https://" (either case) followed by a host, and no blanks or
// control characters anywhere.
bool IsWebAddress(std::string_view address);

// Checks the address and opens it with the engine's opener. A refused address,
// or an engine without an opener, gives one Warning line naming the address and
// false.
bool OpenWebAddress(Engine& engine, const std::string& address);

}  // namespace mivo
