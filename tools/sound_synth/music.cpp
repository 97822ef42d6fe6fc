// The music loops, 22.05 kHz to keep them small: two calm loops for each playlist
// (gameplay, main menu, level select). Each loop is eight bars of a four-chord
// progression: a swelling pad, a soft bass, a plucked or music-box arpeggio and a
// sparse melody, with an echo. Everything is rendered round the loop (a tail that
// runs past the end sounds at the start), so the loop point is seamless; every
// note also ends inside its own slot and the last eighth is a rest, so the seam
// itself sits in a quiet spot.

#include "tools/sound_synth/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

constexpr int kRate = 22050;

enum class Timbre { Pluck, MusicBox, Marimba };

struct Song {
  double bpm;
  int root;                                // MIDI note of the key's tonic (octave 4)
  std::array<std::array<int, 3>, 4> chords;  // semitones from the root, one chord per two bars
  Timbre arp;
  uint64_t seed;
  double swing;  // 0 straight, up to 0.2 lazy
};

constexpr int kBars = 8;
constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};

// A note that starts at `start` and is cut off (with a short release) at `end`,
// both in seconds, written round the loop.
struct NoteShape {
  double attack = 0.005, decay = 0.4, release = 0.04;
  double harmonics[4] = {1, 0.2, 0.05, 0};
  double partialDecay = 1.0;  // higher partials die this much faster
  double inharmonic = 0;      // a music-box partial at 2.76x / 5.4x
};

void AddNote(Buffer& b, double start, double end, double midi, double amp, const NoteShape& s, bool sustained) {
  const double hz = NoteHz(midi);
  const auto first = static_cast<int64_t>(std::llround(start * b.rate));
  const auto len = static_cast<int64_t>(std::llround((end - start) * b.rate));
  for (int64_t i = 0; i < len; ++i) {
    double t = static_cast<double>(i) / b.rate;
    double left = (end - start) - t;
    double gate = left < s.release ? std::max(0.0, left / s.release) : 1.0;
    double env = sustained ? Adsr(t, s.attack, s.decay, 0.8, end - start, 0.0) : Pluck(t, s.attack, s.decay);
    double p = 2 * kPi * hz * t;
    double v = 0;
    for (int h = 0; h < 4; ++h) {
      if (s.harmonics[h] == 0) continue;
      double d = sustained ? 1.0 : std::exp(-t * h * s.partialDecay / s.decay);
      v += s.harmonics[h] * d * std::sin(p * (h + 1));
    }
    if (s.inharmonic > 0) {
      v += s.inharmonic * std::exp(-t * 3 / s.decay) * std::sin(p * 2.76);
      v += s.inharmonic * 0.5 * std::exp(-t * 6 / s.decay) * std::sin(p * 5.4);
    }
    b.Add(first + i, static_cast<float>(amp * env * gate * v), true);
  }
}

// A pad note: two voices detuned by a few cents, swelling in and fading out so
// that it reaches silence exactly at `end`.
void AddPad(Buffer& b, double start, double end, double midi, double amp) {
  const double hz = NoteHz(midi);
  const double len = end - start;
  const auto first = static_cast<int64_t>(std::llround(start * b.rate));
  const auto n = static_cast<int64_t>(std::llround(len * b.rate));
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / b.rate;
    double u = t / len;
    double env = std::pow(std::sin(kPi * std::min(1.0, u * 1.15)), 1.5);  // swell, fade to 0 before the end
    if (u * 1.15 >= 1.0) env = 0;
    double v = std::sin(2 * kPi * hz * 1.0017 * t) + std::sin(2 * kPi * hz * 0.9983 * t) +
               0.15 * std::sin(4 * kPi * hz * t);
    b.Add(first + i, static_cast<float>(amp * env * v * 0.5), true);
  }
}

Buffer Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double bar = 4 * beat;
  const double loopSeconds = kBars * bar;
  Buffer b(kRate, loopSeconds);
  Noise rng(song.seed);

  NoteShape arpShape;
  switch (song.arp) {
    case Timbre::Pluck:
      arpShape.decay = 0.35;
      arpShape.harmonics[1] = 0.35, arpShape.harmonics[2] = 0.12, arpShape.harmonics[3] = 0.05;
      arpShape.partialDecay = 2.0;
      break;
    case Timbre::MusicBox:
      arpShape.decay = 0.7;
      arpShape.harmonics[1] = 0.1, arpShape.harmonics[2] = 0;
      arpShape.inharmonic = 0.35;
      break;
    case Timbre::Marimba:
      arpShape.decay = 0.25;
      arpShape.harmonics[1] = 0, arpShape.harmonics[2] = 0.25;
      arpShape.partialDecay = 3.0;
      break;
  }
  NoteShape bassShape;
  bassShape.decay = 0.6;
  bassShape.harmonics[1] = 0.25, bassShape.harmonics[2] = 0.05;
  NoteShape leadShape;
  leadShape.attack = 0.06, leadShape.decay = 0.3, leadShape.release = 0.12;
  leadShape.harmonics[1] = 0.12, leadShape.harmonics[2] = 0.04;

  const int pattern[] = {0, 1, 2, 1, 3, 1, 2, 1};  // chord tone index per eighth (3: octave)
  for (int barIndex = 0; barIndex < kBars; ++barIndex) {
    const double barStart = barIndex * bar;
    const auto& chord = song.chords[static_cast<size_t>(barIndex / 2)];
    const int chordRoot = song.root + chord[0];
    // Pad: the chord, one swell per bar.
    for (int c = 0; c < 3; ++c) AddPad(b, barStart, barStart + bar, song.root + chord[static_cast<size_t>(c)], 0.07);
    // Bass on beats 1 and 3, two octaves down, each cut off before the next.
    AddNote(b, barStart, barStart + 2 * beat - 0.05, chordRoot - 24, 0.28, bassShape, false);
    AddNote(b, barStart + 2 * beat, barStart + 4 * beat - 0.05, chordRoot - (barIndex % 2 ? 17 : 24), 0.22,
            bassShape, false);
    // Arpeggio in eighths, an octave up; the loop's very last eighth rests.
    for (int e = 0; e < 8; ++e) {
      if (barIndex == kBars - 1 && e == 7) continue;
      double start = barStart + e * beat / 2 + (e % 2 ? song.swing * beat / 2 : 0);
      int tone = pattern[e];
      int midi = tone == 3 ? song.root + chord[0] + 24 : song.root + chord[static_cast<size_t>(tone)] + 12;
      double end = std::min(start + beat, loopSeconds - 0.02);
      AddNote(b, start, end, midi, e % 2 ? 0.09 : 0.12, arpShape, false);
    }
    // Melody: two or three long notes per bar from the scale, leaning on chord
    // tones; silent in the last bar so the loop breathes before it comes round.
    if (barIndex == kBars - 1) continue;
    int notes = 2 + rng.Pick(2);
    double slot = bar / notes;
    for (int k = 0; k < notes; ++k) {
      if (rng.Pick(5) == 0) continue;  // a rest now and then
      int degree;
      if (rng.Pick(3) == 0) degree = kMajorScale[rng.Pick(7)];
      else degree = chord[static_cast<size_t>(rng.Pick(3))];
      double start = barStart + k * slot;
      AddNote(b, start, start + slot * 0.92, song.root + 12 + degree, 0.1, leadShape, true);
    }
  }

  // Echo, round the loop: four taps at three eighths, each softer.
  const auto delay = static_cast<int64_t>(std::llround(beat * 0.75 * kRate));
  std::vector<float> dry = b.samples;
  for (int k = 1; k <= 4; ++k) {
    float g = static_cast<float>(std::pow(0.32, k));
    for (size_t i = 0; i < dry.size(); ++i) b.Add(static_cast<int64_t>(i) + delay * k, dry[i] * g, true);
  }
  // A gentle low-pass run twice round the loop so it starts settled.
  LowPass lp;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < b.Size(); ++i) {
      float y = lp.Process(b.samples[i], 5000, kRate);
      if (pass == 1) b.samples[i] = y;
    }
  Normalize(b, -6.0);
  return b;
}

// Chords as semitones from the key's tonic.
constexpr std::array<int, 3> I{0, 4, 7}, ii{2, 5, 9}, iii{4, 7, 11}, IV{5, 9, 12}, V{7, 11, 14}, vi{9, 12, 16};

}  // namespace

std::vector<SoundDef> MusicLoops() {
  // Gameplay: light and moving. Main menu: warm music box. Level select: easy marimba.
  const Song gameplay1{96, 60, {I, V, vi, IV}, Timbre::Pluck, 1001, 0.0};      // C, 20 s
  const Song gameplay2{100, 65, {I, vi, IV, V}, Timbre::Pluck, 1002, 0.08};    // F, 19.2 s
  const Song menu1{84, 67, {I, vi, IV, V}, Timbre::MusicBox, 2001, 0.0};       // G, 22.9 s
  const Song menu2{80, 62, {I, iii, IV, I}, Timbre::MusicBox, 2002, 0.0};      // D, 24 s
  const Song select1{90, 60, {IV, I, V, vi}, Timbre::Marimba, 3001, 0.1};  // C, 21.3 s
  const Song select2{88, 63, {I, ii, IV, V}, Timbre::Marimba, 3002, 0.12};     // Eb, 21.8 s
  return {
      {"Music/gameplay_1", true, [=] { return Render(gameplay1); }},
      {"Music/gameplay_2", true, [=] { return Render(gameplay2); }},
      {"Music/mainmenu_1", true, [=] { return Render(menu1); }},
      {"Music/mainmenu_2", true, [=] { return Render(menu2); }},
      {"Music/selectlevel_1", true, [=] { return Render(select1); }},
      {"Music/selectlevel_2", true, [=] { return Render(select2); }},
  };
}

}  // namespace synth
