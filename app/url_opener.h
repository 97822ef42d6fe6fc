#pragma once
// How the app opens store and legal pages: in a window, the system's browser or
// store through SDL's URL opener (never a shell); headless, nothing leaves the
// process and the address is only logged. The publisher services decide which
// addresses may be opened at all (only the https pages of their settings).

#include "game/publisher_sdk/publisher_services.h"

namespace yoink {

class Log;

// `log` must outlive the opener.
UrlOpener MakeUrlOpener(Log& log, bool headless);

}  // namespace yoink
