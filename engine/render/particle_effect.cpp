/*
 * Emits, moves and draws short-lived particles. Play fires the burst and opens timed emission;
 * Update passes scaled or unscaled time to Simulate, which ages and drops particles before
 * emitting more; Draw derives size and opacity from each particle's age. Stopping or disabling
 * ends emission but leaves the live particles in the list.
 */
#include "engine/render/particle_effect.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_context.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {
// Accepts the two ends in either order; equal ends return that value without drawing a random
// number.
float Between(Random& rng, glm::vec2 range) {
  float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
  return lo == hi ? lo : rng.Range(lo, hi);
}
}  // namespace

void ParticleEffect::Awake() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() { playing_ = false; }

// Restarts the emission clock and adds a burst; particles still alive from an earlier play are
// kept.
void ParticleEffect::Play() {
  playing_ = true;
  playTime_ = 0;
  rateCarry_ = 0;
  Emit(burstCount);
  if (ratePerSecond <= 0 && duration <= 0) playing_ = false;  // a pure burst is done emitting
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  Random& rng = GetEngine().GetRandom();
  glm::vec3 origin = GetTransform().Position();
  // The cap trims the request: with 95 alive and maxParticles 100, a call for 10 adds 5.
  int room = std::max(0, maxParticles - ParticleCount());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = {origin.x, origin.y};
    // Spread is the full cone centred on angle: 90 with spread 40 gives directions from 70 to 110
    // degrees.
    float dir = glm::radians(angle + (spread > 0 ? rng.Range(-spread * 0.5f, spread * 0.5f) : 0.0f));
    float v = Between(rng, speed);
    p.velocity = {std::cos(dir) * v, std::sin(dir) * v};
    p.rotation = rng.Range(0.0f, 360.0f);
    p.spinRate = Between(rng, spin);
    // The floor keeps life above zero, because Draw divides age by it.
    p.life = std::max(0.01f, Between(rng, lifetime));
    p.size0 = Between(rng, startSize);
    p.size1 = Between(rng, endSize);
    p.color = colors.empty() ? Color::White() : colors[static_cast<size_t>(rng.Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleEffect::Update() {
  const Time& t = GetEngine().GetTime();
  Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spinRate * dt;
    p.age += dt;
  }
  // Expired particles go before the emission below, so their places count as room for new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  playTime_ += dt;
  if (ratePerSecond > 0) {
    // Carries the fraction of a particle between steps: 30 per second at 0.02 s gives 0.6,
    // emitting none, then 1.2, emitting one and keeping 0.2. Without it a low rate at a high frame
    // rate would never emit.
    rateCarry_ += ratePerSecond * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  // Checked after emitting, so the step that reaches the end still emits its share. With a
  // duration of 0 or less, a positive rate runs until Stop or OnDisable.
  if (duration > 0 && playTime_ >= duration) playing_ = false;
}

void ParticleEffect::Draw(RenderContext& rc) {
  if (particles_.empty() || tint_.a <= 0) return;
  std::vector<DrawVertex> verts;
  std::vector<int> idx;
  for (const Particle& p : particles_) {
    float u = std::clamp(p.age / p.life, 0.0f, 1.0f);
    float size = p.size0 + (p.size1 - p.size0) * u;
    float alpha = p.color.a * tint_.a;
    // Fades linearly over the last fadeOut share of life: with 0.25, a particle at u = 0.9 keeps
    // 0.1 / 0.25 = 40% of its alpha.
    if (fadeOut > 0 && u > 1 - fadeOut) alpha *= (1 - u) / fadeOut;
    if (alpha <= 0 || size <= 0) continue;
    Color c{p.color.r * tint_.r, p.color.g * tint_.g, p.color.b * tint_.b, alpha};
    if (sprite) {
      glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.position, 0));
      m = glm::rotate(m, glm::radians(p.rotation), glm::vec3(0, 0, 1));
      // Size is the sprite's width in world units and the height follows in proportion: a sprite 2
      // wide at size 0.5 is scaled by 0.25.
      float s = size / std::max(sprite.WorldSize().x, 1e-4f);
      m = glm::scale(m, glm::vec3(s, s, 1));
      rc.DrawSprite(sprite, m, c);
      continue;
    }
    if (shape == ParticleShape::Circle) {
      rc.FillCircle(p.position, size * 0.5f, c);
      continue;
    }
    // Squares and confetti (a strip that flutters: its height swings as it spins).
    float hw = size * 0.5f, hh = size * 0.5f;
    // The full height swings between 0.15 and 0.5 of size; the 1.7 keeps the flutter out of step
    // with the turning.
    if (shape == ParticleShape::Confetti) hh = size * 0.25f * (0.3f + 0.7f * std::abs(std::cos(glm::radians(p.rotation * 1.7f))));
    float cr = std::cos(glm::radians(p.rotation)), sr = std::sin(glm::radians(p.rotation));
    int base = static_cast<int>(verts.size());
    const glm::vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (const glm::vec2& k : corners)
      verts.push_back(DrawVertex{p.position + glm::vec2(k.x * cr - k.y * sr, k.x * sr + k.y * cr), c, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
  }
  // Squares and confetti from the whole loop go out in one call; sprites and circles were drawn as
  // they came.
  if (!verts.empty()) rc.DrawTriangles(verts, idx);
}

}  // namespace yoink
