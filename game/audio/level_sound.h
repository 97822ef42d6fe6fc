#pragma once
// LevelSound: a level's own win and fail sounds, played by the level root when the
// level is won or lost. A level with a second win sound (sfxWin2) gets a second
// audio source for it when it wakes, and plays that one instead of sfxWin. A level
// gadget sets CheckSound3 to turn the second-kind fail sound into sfxFail3.
//
// Nothing plays while the sound manager's effects are off (with no manager, the
// saved sound switch decides), or when audioSource is not set. Each play replaces
// the source's clip and starts it from the beginning.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class AudioSource;

class LevelSound : public Component {
  YOINK_COMPONENT(LevelSound)
 public:
  static void Describe(TypeBuilder<LevelSound>& t);

  Ref<AudioSource> audioSource;
  std::string sfxWin;
  std::string sfxWin2;
  std::string sfxFail;
  std::string sfxFail2;
  std::string sfxFail3;
  Ref<AudioSource> audioSource2;  // added when the level wakes, when sfxWin2 is set
  bool CheckSound3 = false;

  void PlayWinSound();
  void PlayFailSound();
  void PlayFailSound2();

  void Awake() override;

 private:
  bool EffectsOn() const;
  static void PlayOn(AudioSource* source, const std::string& clip);
};

}  // namespace yoink
