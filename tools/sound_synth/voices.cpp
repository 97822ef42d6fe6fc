// The characters' voice lines, 44.1 kHz: wordless cartoon exclamations made by a
// small formant synthesiser. A buzzing glottal source (a band-limited sawtooth with
// a little breath) goes through three resonators tuned to a vowel's formants; the
// pitch and the vowel glide along a few key points. Win lines rise and bounce,
// lose lines fall and droop.

#include "tools/sound_synth/sounds.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr int kRate = 44100;

struct Vowel {
  double f1, f2, f3;
};
// A small, bright cartoon voice: adult formants raised by about a fifth.
constexpr double kVoiceScale = 1.18;
constexpr Vowel kA{800, 1250, 2600}, kE{480, 1900, 2600}, kI{320, 2300, 3000}, kO{480, 820, 2500},
    kU{340, 720, 2450}, kUh{620, 1180, 2500};

struct Point {
  double t;      // seconds
  double f0;     // pitch, Hz
  Vowel vowel;
  double amp;    // 0..1
  double breath; // share of noise in the source (consonant onsets, sighs)
};

Point Lerp(const Point& a, const Point& b, double t) {
  double u = b.t > a.t ? std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0) : 1.0;
  // Smoothstep: glides ease in and out like a voice does.
  u = u * u * (3 - 2 * u);
  auto mix = [u](double x, double y) { return x + (y - x) * u; };
  return {t,
          mix(a.f0, b.f0),
          {mix(a.vowel.f1, b.vowel.f1), mix(a.vowel.f2, b.vowel.f2), mix(a.vowel.f3, b.vowel.f3)},
          mix(a.amp, b.amp),
          mix(a.breath, b.breath)};
}

Buffer Speak(const std::vector<Point>& points, uint64_t seed, double vibratoCents) {
  const double seconds = points.back().t + 0.05;
  Buffer b(kRate, seconds);
  Noise noise(seed);
  Resonator r1, r2, r3;
  LowPass smooth;
  double phase = 0;
  size_t seg = 0;
  for (size_t i = 0; i < b.Size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    while (seg + 2 < points.size() && t > points[seg + 1].t) ++seg;
    Point p = Lerp(points[seg], points[std::min(seg + 1, points.size() - 1)], t);
    double f0 = p.f0 * std::pow(2.0, vibratoCents / 1200.0 * std::sin(2 * kPi * 5.5 * t));
    phase += f0 / kRate;
    phase -= std::floor(phase);
    // Band-limited sawtooth: harmonics up to 5 kHz, falling off as 1/n.
    double src = 0;
    int harmonics = std::max(1, static_cast<int>(5000.0 / f0));
    for (int h = 1; h <= harmonics; ++h) src += std::sin(2 * kPi * h * phase) / h;
    src = src * (1.0 - p.breath) + 1.5 * noise.Next() * p.breath;
    double v = 1.0 * r1.Process(static_cast<float>(src), p.vowel.f1 * kVoiceScale, 90, kRate) +
               0.6 * r2.Process(static_cast<float>(src), p.vowel.f2 * kVoiceScale, 120, kRate) +
               0.3 * r3.Process(static_cast<float>(src), p.vowel.f3 * kVoiceScale, 160, kRate);
    b.samples[i] = smooth.Process(static_cast<float>(v * p.amp), 6000, kRate);
  }
  EdgeFades(b, 0.005, 0.03);
  Normalize(b, -6.0);
  return b;
}

// ---- win lines: bright, rising
Buffer Yay() {
  return Speak({{0.00, 300, kI, 0.0, 0.3},
                {0.05, 310, kI, 0.8, 0.05},
                {0.20, 400, kA, 1.0, 0.0},
                {0.45, 460, kA, 0.9, 0.0},
                {0.60, 430, kE, 0.0, 0.1}},
               101, 25);
}

Buffer WooHoo() {
  return Speak({{0.00, 330, kU, 0.0, 0.1},
                {0.06, 340, kU, 0.8, 0.0},
                {0.24, 390, kO, 0.9, 0.0},
                {0.30, 390, kO, 0.1, 0.4},  // the "h"
                {0.36, 420, kU, 0.8, 0.3},
                {0.55, 520, kO, 1.0, 0.0},
                {0.80, 560, kO, 0.8, 0.0},
                {0.92, 540, kU, 0.0, 0.0}},
               102, 35);
}

Buffer YeAh() {
  return Speak({{0.00, 320, kI, 0.0, 0.2},
                {0.05, 330, kE, 0.9, 0.0},
                {0.20, 360, kE, 0.9, 0.0},
                {0.32, 470, kA, 1.0, 0.0},
                {0.55, 440, kA, 0.9, 0.0},
                {0.70, 420, kUh, 0.0, 0.0}},
               103, 20);
}

// ---- lose lines: low, falling
Buffer OhNo() {
  return Speak({{0.00, 250, kO, 0.0, 0.0},
                {0.06, 250, kO, 0.9, 0.0},
                {0.28, 225, kO, 0.8, 0.0},
                {0.34, 220, kU, 0.2, 0.0},  // the "n": a quick dip
                {0.40, 230, kO, 0.9, 0.0},
                {0.80, 165, kO, 0.7, 0.05},
                {0.95, 150, kU, 0.0, 0.1}},
               201, 15);
}

Buffer Aww() {
  return Speak({{0.00, 300, kA, 0.0, 0.2},
                {0.08, 300, kA, 0.9, 0.05},
                {0.45, 240, kO, 0.8, 0.05},
                {0.85, 180, kU, 0.5, 0.15},
                {1.00, 170, kU, 0.0, 0.3}},
               202, 45);
}

Buffer UhOh() {
  return Speak({{0.00, 290, kUh, 0.0, 0.1},
                {0.04, 290, kUh, 0.9, 0.0},
                {0.17, 285, kUh, 0.8, 0.0},
                {0.22, 280, kUh, 0.05, 0.0},  // the catch between the two
                {0.28, 230, kO, 0.9, 0.0},
                {0.60, 185, kO, 0.7, 0.0},
                {0.75, 175, kU, 0.0, 0.05}},
               203, 15);
}

}  // namespace

std::vector<SoundDef> VoiceSounds() {
  return {
      {"Voice/win_1", false, Yay},     {"Voice/win_2", false, WooHoo}, {"Voice/win_3", false, YeAh},
      {"Voice/lose_1", false, OhNo},   {"Voice/lose_2", false, Aww},   {"Voice/lose_3", false, UhOh},
  };
}

}  // namespace synth
