/*
 * Opens store pages through SDL_OpenURL, whose 0 means success.
 */
#include "app/SystemStorePage.h"

#include <SDL.h>

namespace App {

bool SystemStorePage::Open(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace App
