#pragma once
// The headless backend's browser: it opens nothing, logs each address and keeps
// them in order, so that tests and scripted runs can see which page a player
// would have been shown.

#include <string>
#include <vector>

#include "platform/services/url_opener.h"

namespace mivo {

class HeadlessUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override;
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    std::vector<std::string> m_opened;
};

}  // namespace mivo
