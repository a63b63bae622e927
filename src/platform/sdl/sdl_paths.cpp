/*
 * Copies the folders SDL reports into strings and frees SDL's buffers.
 */
#include "platform/sdl/sdl_paths.h"

#include <SDL.h>

namespace mivo {

std::string DefaultAssetDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    // SDL's base path already ends in a separator; when SDL returns null, this is the relative
    // "assets".
    return dir + "assets";
}

std::string DefaultDataDir() {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("MivoStudio", "MivoCats")) {
        dir = pref;
        SDL_free(pref);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace mivo
