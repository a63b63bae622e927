#pragma once
// The window backend's browser: SDL hands the address to the desktop (xdg-open
// on Linux, the shell elsewhere).

#include "platform/services/url_opener.h"

namespace mivo {

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override;
};

}  // namespace mivo
