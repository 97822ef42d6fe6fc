// Particle bursts: the same seed gives the same particles; lives end; gravity pulls.

#include "engine/render/particle_effect.h"
#include "tests/engine/render/render_test_util.h"

namespace yoink {
namespace {

using render_test::Headless;
using render_test::kCream;
using render_test::Near;

// Each burst has an engine of its own with its own seed. The effect belongs to that engine's
// scene, so fx is valid only as long as h lives.
struct Burst {
  explicit Burst(uint64_t seed) : h(360, 640, seed) {
    GameObject* o = h.engine.GetScene().CreateObject("Confetti");
    o->GetTransform().SetPosition({0, 1, 0});
    fx = o->AddComponent<ParticleEffect>();
    fx->burstCount = 40;
    fx->lifetime = {0.5f, 1.0f};
    fx->shape = ParticleShape::Confetti;
    fx->colors = {Color::FromBytes(0xF2, 0x8C, 0x38), Color::FromBytes(0x4F, 0xA3, 0xE0)};
  }
  Headless h;
  ParticleEffect* fx;
};

TEST(RenderParticles, SameSeedSameBurst) {
  Burst a(7), b(7), c(8);
  for (Burst* x : {&a, &b, &c}) x->fx->Play();
  // The three take turns frame by frame, so a random source shared between engines would make a
  // and b drift apart.
  for (int i = 0; i < 20; ++i)
    for (Burst* x : {&a, &b, &c}) x->h.Frame();
  // This must stop the test on a mismatch, because the loop below indexes b with a's size.
  ASSERT_EQ(a.fx->ParticleCount(), b.fx->ParticleCount());
  bool differs = false;
  for (size_t i = 0; i < a.fx->Particles().size(); ++i) {
    EXPECT_EQ(a.fx->Particles()[i].position, b.fx->Particles()[i].position);
    EXPECT_EQ(a.fx->Particles()[i].color, b.fx->Particles()[i].color);
    // The size check comes first, as c may hold fewer particles than a.
    differs = differs || i >= c.fx->Particles().size() || a.fx->Particles()[i].position != c.fx->Particles()[i].position;
  }
  EXPECT_TRUE(differs);
}

TEST(RenderParticles, BurstFliesFallsAndEnds) {
  Burst a(1);
  a.fx->gravity = 20;
  a.fx->Play();
  EXPECT_EQ(a.fx->ParticleCount(), 40);
  EXPECT_FALSE(a.fx->IsPlaying());  // a pure burst emits once
  EXPECT_TRUE(a.fx->IsAlive());
  for (const auto& p : a.fx->Particles()) EXPECT_EQ(p.position, glm::vec2(0, 1));
  a.h.Frame();
  bool drawn = false;
  for (int y = 0; y < 640 && !drawn; y += 2)
    for (int x = 0; x < 360 && !drawn; x += 2) drawn = !Near(a.h.Pixel(x, y), kCream);
  EXPECT_TRUE(drawn);
  float vy = 0;
  for (const auto& p : a.fx->Particles()) vy += p.velocity.y;
  // Gravity of 20 over 0.2 s takes about 4 from each vertical speed. No particle has reached the
  // shortest life, 0.5 s, so both sums cover the same 40.
  a.fx->Simulate(0.2f);
  float vyLater = 0;
  for (const auto& p : a.fx->Particles()) vyLater += p.velocity.y;
  EXPECT_LT(vyLater, vy);
  // One more second outlasts the longest life, 1.0 s.
  a.fx->Simulate(1.0f);
  EXPECT_EQ(a.fx->ParticleCount(), 0);
  EXPECT_FALSE(a.fx->IsAlive());
}

TEST(RenderParticles, ContinuousEmissionRunsForItsDurationWithinTheCap) {
  Burst a(3);
  a.fx->burstCount = 0;
  a.fx->ratePerSecond = 100;
  a.fx->duration = 0.5f;
  a.fx->lifetime = {10, 10};
  a.fx->maxParticles = 30;
  a.fx->Play();
  EXPECT_TRUE(a.fx->IsPlaying());
  // Six steps of 0.05 s at 100 per second make 30 particles, exactly the cap, and lives of 10 s
  // keep them all.
  for (int i = 0; i < 6; ++i) a.fx->Simulate(0.05f);
  EXPECT_EQ(a.fx->ParticleCount(), 30);
  // The total of 0.6 s is past the duration of 0.5 s.
  a.fx->Simulate(0.3f);
  EXPECT_FALSE(a.fx->IsPlaying());
  a.fx->Clear();
  // Emit works by hand after playing has ended; Stop then leaves the live particles alone.
  a.fx->Emit(5);
  EXPECT_EQ(a.fx->ParticleCount(), 5);
  a.fx->Stop();
  a.fx->Simulate(0.1f);
  EXPECT_EQ(a.fx->ParticleCount(), 5);
}

}  // namespace
}  // namespace yoink
