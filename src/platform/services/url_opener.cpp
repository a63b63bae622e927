/*
 * Puts an address through two gates before a browser sees it: its form, then whether the engine's
 * services hold an opener. Past both, the opener's own result is returned.
 */
#include "platform/services/url_opener.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only text is lowered, so prefix must be lower case already. The cast is needed because
        // tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://")) rest = 8;
    else if (StartsWithNoCase(address, "http://")) rest = 7;
    else return false;
    // A host must follow: "https://" alone or "https:///path" opens nothing sensible.
    return address.size() > rest && address[rest] != '/';
}

bool OpenWebAddress(Engine& engine, const std::string& address) {
    if (!IsWebAddress(address)) {
        PlatformLog::Warning("Web page: '" + address + "' is not an http or https address; not opened");
        return false;
    }
    UrlOpener* opener = engine.Services().Find<UrlOpener>();
    if (!opener) {
        PlatformLog::Warning("Web page: this platform cannot open a browser; '" + address + "' not opened");
        return false;
    }
    return opener->Open(address);
}

}  // namespace mivo
