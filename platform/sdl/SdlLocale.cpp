#include "platform/Texts.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sdl {
int PreferredLanguage() {
#ifdef __EMSCRIPTEN__
    // Under Node (the runner, the tests) there is no browser to ask.
    if (!EM_ASM_INT({ return typeof navigator != 'undefined' && navigator.languages ? 1 : 0; })) return 0;
#endif
    SDL_Locale* locales = SDL_GetPreferredLocales();
    int found = -1;
    for (const SDL_Locale* l = locales; l && l->language && found < 0; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        found = texts::LanguageIndexFor(tag);
    }
    SDL_free(locales);
    return found < 0 ? 0 : found;
}
} // namespace sdl
