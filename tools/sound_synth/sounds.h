#pragma once
// The game's sounds, each a function that renders one clip: interface effects,
// level jingles, the characters' voice lines and the music loops.

#include "tools/sound_synth/synth.h"

#include <functional>
#include <string>
#include <vector>

namespace synth {

struct SoundDef {
  std::string path;   // under the output folder, without ".wav" ("Sfx/mainButton")
  bool loop = false;  // a music loop: its end runs seamlessly into its start
  std::function<Buffer()> render;
};

// Every clip the game ships, in a fixed order.
std::vector<SoundDef> AllSounds();

// Groups, for the list above.
std::vector<SoundDef> EffectSounds();
std::vector<SoundDef> VoiceSounds();
std::vector<SoundDef> MusicLoops();

}  // namespace synth
