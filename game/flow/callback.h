#pragma once
// The game's completion callbacks and event-bus listeners are the engine's
// multicast Callback<Args...>; see engine/core/callback.h for how targets are
// combined, removed and invoked.

#include "engine/core/callback.h"
