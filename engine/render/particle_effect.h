#pragma once
// ParticleEffect: bursts and confetti. Play() emits `burstCount` particles at
// once (and `ratePerSecond` more while playing, for `duration` seconds; 0 runs
// until Stop); each flies from the object's position in a direction within
// `spread` degrees of `angle` (0 = right, 90 = up) at a speed in `speed`
// (min, max), falls under `gravity`, spins at a rate in `spin` (degrees per
// second), and lives a time in `lifetime`; its size goes from `startSize` to
// `endSize` (ranges picked per particle) and it fades out over its last
// `fadeOut` fraction of life. Each takes one of `colors` at random. It is drawn
// as `sprite` when there is one, else as the `shape`.
//
// Randomness comes from the engine's seeded Random, so a headless run repeats
// exactly. Particles live in world space: moving the object does not drag them.

#include "engine/core/color_target.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

enum class ParticleShape { Circle, Square, Confetti };

}  // namespace yoink

YOINK_ENUM(yoink::ParticleShape, "Circle", "Square", "Confetti");

namespace yoink {

class ParticleEffect : public Drawable, public ColorTarget {
  YOINK_COMPONENT(ParticleEffect)
 public:
  int burstCount = 30;
  float ratePerSecond = 0;
  float duration = 0;
  bool playOnAwake = false;
  bool useUnscaledTime = false;
  float angle = 90;
  float spread = 180;
  glm::vec2 speed{2, 5};
  float gravity = 9.8f;
  glm::vec2 lifetime{0.8f, 1.4f};
  glm::vec2 startSize{0.12f, 0.2f};
  glm::vec2 endSize{0.12f, 0.2f};
  glm::vec2 spin{-360, 360};
  float fadeOut = 0.3f;
  std::vector<Color> colors{Color::White()};
  ParticleShape shape = ParticleShape::Circle;
  Sprite sprite;
  int maxParticles = 1000;

  static void Describe(TypeBuilder<ParticleEffect>& t) {
    t.Base<Drawable>()
        .Field("burstCount", &ParticleEffect::burstCount)
        .Field("ratePerSecond", &ParticleEffect::ratePerSecond)
        .Field("duration", &ParticleEffect::duration)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("useUnscaledTime", &ParticleEffect::useUnscaledTime)
        .Field("angle", &ParticleEffect::angle)
        .Field("spread", &ParticleEffect::spread)
        .Field("speed", &ParticleEffect::speed)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("spin", &ParticleEffect::spin)
        .Field("fadeOut", &ParticleEffect::fadeOut)
        .Field("colors", &ParticleEffect::colors)
        .Field("shape", &ParticleEffect::shape)
        .Field("sprite", &ParticleEffect::sprite)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear);
  }

  struct Particle {
    glm::vec2 position{0};
    glm::vec2 velocity{0};
    float rotation = 0;
    float spinRate = 0;
    float age = 0;
    float life = 1;
    float size0 = 0, size1 = 0;
    Color color;
  };

  // Emits the burst and starts continuous emission (if any).
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Emits `count` particles now (up to maxParticles alive).
  void Emit(int count);
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Advances the particles by `dt` seconds (Update calls it with the frame delta).
  void Simulate(float dt);

  // Tints every particle (its alpha multiplies theirs).
  Color GetColor() const override { return tint_; }
  void SetColor(const Color& c) override { tint_ = c; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void Draw(RenderContext& rc) override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float rateCarry_ = 0;
  Color tint_ = Color::White();
};

}  // namespace yoink
