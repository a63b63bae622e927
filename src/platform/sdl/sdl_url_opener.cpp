/*
 * Passes the address to SDL as it comes, turns SDL's 0 for success into true, and logs either
 * outcome.
 */
#include "platform/sdl/sdl_url_opener.h"

#include <SDL.h>

#include "platform/log/platform_log.h"

namespace mivo {

bool SdlUrlOpener::Open(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        PlatformLog::Warning("Web page: the desktop did not open '" + address + "': " + SDL_GetError());
        return false;
    }
    PlatformLog::Info("Web page: opened '" + address + "' in the browser");
    return true;
}

}  // namespace mivo
