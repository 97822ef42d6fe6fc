// Interface effects and level jingles, 44.1 kHz: short, soft and rounded, so that
// they sit on top of the music without startling.

#include "tools/sound_synth/sounds.h"

#include <cmath>

namespace synth {

namespace {

constexpr int kRate = 44100;
constexpr double kPeakDb = -6.0;

// A rounded tone: a sine with a little second and third harmonic.
double Tone(double phase, double second = 0.15, double third = 0.05) {
  return std::sin(phase) + second * std::sin(2 * phase) + third * std::sin(3 * phase);
}

// Adds a plucked or bell-like note to `b` from `start` seconds.
void AddNote(Buffer& b, double start, double midi, double decay, double amp, double bell = 0.0) {
  const double hz = NoteHz(midi);
  const auto first = static_cast<int64_t>(start * b.rate);
  const auto len = static_cast<int64_t>((decay * 6 + 0.01) * b.rate);
  for (int64_t i = 0; i < len; ++i) {
    double t = static_cast<double>(i) / b.rate;
    double env = Pluck(t, 0.004, decay);
    double p = 2 * kPi * hz * t;
    double v = Tone(p) + bell * std::sin(p * 2.76) * std::exp(-t / (decay * 0.4));
    b.Add(first + i, static_cast<float>(amp * env * v));
  }
}

// A frequency glide (Hz at start and end, exponential) with an envelope.
void AddGlide(Buffer& b, double start, double seconds, double fromHz, double toHz, double amp, double decay,
              double second = 0.15) {
  const auto first = static_cast<int64_t>(start * b.rate);
  const auto len = static_cast<int64_t>(seconds * b.rate);
  double phase = 0;
  for (int64_t i = 0; i < len; ++i) {
    double u = static_cast<double>(i) / static_cast<double>(len);
    double hz = fromHz * std::pow(toHz / fromHz, u);
    phase += 2 * kPi * hz / b.rate;
    double t = static_cast<double>(i) / b.rate;
    double env = Pluck(t, 0.005, decay) * (1.0 - u);
    b.Add(first + i, static_cast<float>(amp * env * Tone(phase, second, 0.0)));
  }
}

// Filtered noise whose band sweeps from `fromHz` to `toHz`: a whoosh.
void AddWhoosh(Buffer& b, double start, double seconds, double fromHz, double toHz, double amp, uint64_t seed) {
  Noise noise(seed);
  Resonator band;
  const auto first = static_cast<int64_t>(start * b.rate);
  const auto len = static_cast<int64_t>(seconds * b.rate);
  for (int64_t i = 0; i < len; ++i) {
    double u = static_cast<double>(i) / static_cast<double>(len);
    double hz = fromHz * std::pow(toHz / fromHz, u);
    double env = std::sin(kPi * u);  // swells and fades
    float v = band.Process(noise.Next(), hz, hz * 0.6, b.rate);
    b.Add(first + i, static_cast<float>(amp * env * env * v));
  }
}

Buffer Finish(Buffer b) {
  EdgeFades(b, 0.002, 0.02);
  Normalize(b, kPeakDb);
  return b;
}

Buffer MainButton() {
  // A soft wooden tick: a short falling sine and a breath of noise.
  Buffer b(kRate, 0.09);
  AddGlide(b, 0, 0.08, 1250, 700, 0.8, 0.018, 0.05);
  AddWhoosh(b, 0, 0.02, 3000, 2000, 0.5, 11);
  return Finish(b);
}

Buffer ChoiceLevel() {
  Buffer b(kRate, 0.32);
  AddNote(b, 0.00, 84, 0.05, 0.5);  // C6
  AddNote(b, 0.07, 91, 0.08, 0.5);  // G6
  return Finish(b);
}

Buffer HintButton() {
  // Three quick rising sparkles.
  Buffer b(kRate, 0.6);
  AddNote(b, 0.00, 88, 0.09, 0.45, 0.3);  // E6
  AddNote(b, 0.08, 92, 0.09, 0.45, 0.3);  // G#6
  AddNote(b, 0.16, 95, 0.14, 0.50, 0.3);  // B6
  return Finish(b);
}

Buffer TrueSound() {
  Buffer b(kRate, 0.8);
  AddNote(b, 0.00, 76, 0.12, 0.5, 0.2);  // E5
  AddNote(b, 0.10, 83, 0.22, 0.6, 0.2);  // B5
  return Finish(b);
}

Buffer SoundFail() {
  // Two falling, slightly hollow notes.
  Buffer b(kRate, 0.7);
  AddGlide(b, 0.00, 0.25, 330, 300, 0.6, 0.12, 0.5);
  AddGlide(b, 0.22, 0.45, 262, 200, 0.6, 0.2, 0.5);
  return Finish(b);
}

Buffer RollBack() {
  // The grab: a rising whoosh and a bright pop at its top.
  Buffer b(kRate, 0.5);
  AddWhoosh(b, 0.0, 0.3, 500, 2500, 0.6, 21);
  AddGlide(b, 0.22, 0.25, 600, 1400, 0.7, 0.06);
  return Finish(b);
}

Buffer Slide() {
  Buffer b(kRate, 0.35);
  AddWhoosh(b, 0.0, 0.34, 1800, 700, 1.0, 31);
  return Finish(b);
}

Buffer TouchFailer() {
  // A soft low thud with a wobble.
  Buffer b(kRate, 0.4);
  AddGlide(b, 0.0, 0.35, 180, 90, 0.9, 0.12, 0.3);
  AddWhoosh(b, 0.0, 0.05, 600, 300, 0.4, 41);
  return Finish(b);
}

Buffer TouchTrap() {
  // An impact: a short noise burst over a low sine drop.
  Buffer b(kRate, 0.3);
  AddWhoosh(b, 0.0, 0.06, 2500, 800, 0.8, 51);
  AddGlide(b, 0.0, 0.28, 160, 70, 0.9, 0.08, 0.2);
  return Finish(b);
}

Buffer WinJingle(int variant) {
  // A bright rising arpeggio that lands on a held chord.
  Buffer b(kRate, 1.6);
  const int root = variant == 0 ? 72 : 74;  // C5 or D5
  const int steps[] = {0, 4, 7, 12};
  for (int i = 0; i < 4; ++i) AddNote(b, 0.11 * i, root + steps[i], 0.12, 0.45, 0.25);
  for (int s : {0, 4, 7, 12}) AddNote(b, 0.48, root + s, 0.35, 0.3, 0.2);
  if (variant == 1) AddNote(b, 0.62, root + 16, 0.3, 0.25, 0.3);
  return Finish(b);
}

Buffer LoseJingle(int variant) {
  // A slow sliding-down "wah wah": the classic deflating tune, kept soft.
  Buffer b(kRate, 1.7);
  const double base = variant == 0 ? 392.0 : (variant == 1 ? 349.2 : 440.0);
  const double ratios[] = {1.0, 0.944, 0.891};
  for (int i = 0; i < 3; ++i) AddGlide(b, 0.3 * i, 0.32, base * ratios[i], base * ratios[i] * 0.98, 0.6, 0.2, 0.4);
  AddGlide(b, 0.9, 0.75, base * 0.84, base * 0.75, 0.6, 0.4, 0.4);
  return Finish(b);
}

}  // namespace

std::vector<SoundDef> EffectSounds() {
  return {
      {"Sfx/mainButton", false, MainButton},
      {"Sfx/choiceLevel", false, ChoiceLevel},
      {"Sfx/hintButton", false, HintButton},
      {"Sfx/trueSound", false, TrueSound},
      {"Sfx/soundFail", false, SoundFail},
      {"Sfx/rollBack", false, RollBack},
      {"Sfx/slide", false, Slide},
      {"Sfx/touchFailer", false, TouchFailer},
      {"Sfx/touchTrap", false, TouchTrap},
      {"Sfx/win", false, [] { return WinJingle(0); }},
      {"Sfx/win2", false, [] { return WinJingle(1); }},
      {"Sfx/lose", false, [] { return LoseJingle(0); }},
      {"Sfx/lose2", false, [] { return LoseJingle(1); }},
      {"Sfx/lose3", false, [] { return LoseJingle(2); }},
  };
}

std::vector<SoundDef> AllSounds() {
  std::vector<SoundDef> all = EffectSounds();
  for (auto* group : {&VoiceSounds, &MusicLoops})
    for (SoundDef& s : group()) all.push_back(std::move(s));
  return all;
}

}  // namespace synth
