#include "engine/core/engine.h"

int main() {
  yoink::Engine engine;
  engine.Step(1.0f / 60.0f);
  return 0;
}
