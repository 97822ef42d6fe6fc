#pragma once
// Pauses the game while its window is not in front: on focus loss the time scale
// goes to 0 and sound and music are muted; on focus gain both come back as they
// were. Added after Input, so it acts in the frame the focus changed.

#include "engine/core/engine.h"

namespace yoink {

class FocusPause : public EngineSystem {
 public:
  explicit FocusPause(Engine& engine) : engine_(engine) {}
  void BeginFrame() override;
  bool Paused() const { return paused_; }

 private:
  Engine& engine_;
  bool paused_ = false;
  float savedTimeScale_ = 1.0f;
  bool savedSoundMuted_ = false, savedMusicMuted_ = false;
};

}  // namespace yoink
