/*
 * Answers true for every address, since recording and logging it is all that opening means here.
 */
#include "platform/headless/headless_url_opener.h"

#include "platform/log/platform_log.h"

namespace mivo {

bool HeadlessUrlOpener::Open(const std::string& address) {
    m_opened.push_back(address);
    PlatformLog::Info("Web page: would open '" + address + "' (headless: no browser)");
    return true;
}

}  // namespace mivo
