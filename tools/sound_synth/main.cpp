// sound_synth: writes every sound the game ships as a 16-bit mono WAV (effects and
// voices at 44.1 kHz, music at 22.05 kHz) under content/Audio, and checks each one
// numerically, since nobody can listen in a build: no clipped samples, a peak near
// -6 dBFS, one-shots that start and end at silence, and loops whose last sample runs
// into their first without a click. Deterministic: the same bytes on every run.
//
//   sound_synth [--out DIR] [--only PATH-PREFIX]

#include "tools/sound_synth/sounds.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr double kMinPeakDb = -7.0, kMaxPeakDb = -5.5;
constexpr double kEdgeLimit = 0.01;  // one-shot ends: within -40 dBFS of silence
constexpr double kLoopEdgeLimit = 0.03;

int Usage(const char* why) {
  std::fprintf(stderr, "sound_synth: %s\nusage: sound_synth [--out DIR] [--only PATH-PREFIX]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = YOINK_AUDIO_DIR;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--out" || a == "--only") && i + 1 < argc) {
      (a == "--out" ? out : only) = argv[++i];
    } else if (a == "--out" || a == "--only") {
      return Usage((a + " needs a value").c_str());
    } else {
      return Usage(("unknown argument \"" + a + "\"").c_str());
    }
  }

  int problems = 0;
  uintmax_t total = 0;
  std::printf("%-24s %7s %8s %7s %6s %6s %6s\n", "clip", "seconds", "peak dB", "clipped", "start", "end", "seam");
  try {
    for (const synth::SoundDef& def : synth::AllSounds()) {
      if (!only.empty() && def.path.rfind(only, 0) != 0) continue;
      synth::Buffer b = def.render();
      synth::Stats st = synth::Measure(b);
      std::filesystem::path file = std::filesystem::path(out) / (def.path + ".wav");
      std::filesystem::create_directories(file.parent_path());
      synth::WriteWav(b, file.string());
      total += std::filesystem::file_size(file);
      std::string verdict;
      if (st.clipped > 0) verdict += " clipped";
      if (st.peakDb < kMinPeakDb || st.peakDb > kMaxPeakDb) verdict += " peak-off-target";
      if (def.loop) {
        // A seamless loop: the jump from the last sample to the first is no larger
        // than the steps inside the loop, and the seam sits in a quiet spot.
        if (st.seamJump > st.maxStep) verdict += " seam-click";
        if (st.startAbs > kLoopEdgeLimit || st.endAbs > kLoopEdgeLimit) verdict += " loud-seam";
      } else if (st.startAbs > kEdgeLimit || st.endAbs > kEdgeLimit) {
        verdict += " edge-not-silent";
      }
      std::printf("%-24s %7.2f %8.2f %7d %6.3f %6.3f %6.3f%s\n", def.path.c_str(), b.Seconds(), st.peakDb,
                  st.clipped, st.startAbs, st.endAbs, st.seamJump, verdict.empty() ? "" : ("  BAD:" + verdict).c_str());
      if (!verdict.empty()) ++problems;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_synth: %s\n", e.what());
    return 1;
  }
  std::printf("total %.2f MB in %s\n", static_cast<double>(total) / (1024.0 * 1024.0), out.c_str());
  if (problems) std::fprintf(stderr, "sound_synth: %d clip(s) failed the check\n", problems);
  return problems ? 1 : 0;
}
