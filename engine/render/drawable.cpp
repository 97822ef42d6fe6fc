/*
 * Numbers drawables from 1 upwards through one shared atomic counter.
 */
#include "engine/render/drawable.h"

#include <atomic>

namespace yoink {

namespace {
std::atomic<uint64_t> gNextSerial{1};
}

Drawable::Drawable() : serial_(gNextSerial++) {}

}  // namespace yoink
