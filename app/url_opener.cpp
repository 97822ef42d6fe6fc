/*
 * Builds one of two callbacks with the same bool result: the headless one logs and reports
 * success, the other reports whether SDL accepted the address.
 */
#include "app/url_opener.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace yoink {

UrlOpener MakeUrlOpener(Log& log, bool headless) {
  if (headless) {
    return [&log](const std::string& url) {
      log.Info("Opening {} (headless: not handed to the system)", url);
      return true;
    };
  }
  return [&log](const std::string& url) {
    log.Info("Opening {}", url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log.Warning("The system could not open {}: {}", url, SDL_GetError());
    return false;
  };
}

}  // namespace yoink
