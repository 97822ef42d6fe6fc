// Renders a small level-like scene with the test art to <build>/look/ so the look
// can be checked by eye; it also checks that each piece shows where it should.

#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "tests/engine/render/render_test_util.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <filesystem>
#include <vector>

namespace yoink {
namespace {

using render_test::Near;

TEST(RenderLook, TestSceneToPng) {
  EngineOptions o;
  o.logToStderr = false;  // the real content folder: content/Sprites/Test
  Engine engine(o);
  RegisterRenderComponents(engine.Components());
  // The capture has to exist before the first sprite is loaded, or the check for load errors near
  // the end would miss them.
  LogCapture log(engine.GetLog());
  Renderer& r = engine.AddSystem(Renderer::Create(engine, RendererOptions{}));
  Scene& scene = engine.GetScene();
  GameObject* camObj = scene.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  Camera* cam = camObj->AddComponent<Camera>();

  // Places one sprite at depth 0 and returns its renderer, so that callers can still turn it, as
  // the trap and the hand do.
  auto sprite = [&](const char* name, const char* path, glm::vec2 pos, float scale = 1, int order = 0) {
    GameObject* obj = scene.CreateObject(name);
    obj->GetTransform().SetPosition({pos, 0});
    obj->GetTransform().SetLocalScale({scale, scale, 1});
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = r.Sprites().Get(path);
    sr->orderInLayer = order;
    return sr;
  };
  sprite("PostA", "Sprites/Test/post", {-1.6f, 1.0f});
  sprite("PostB", "Sprites/Test/post", {2.0f, -1.5f});
  sprite("Target", "Sprites/Test/star", {-2.6f, -2.8f}, 1.2f);
  SpriteRenderer* trap = sprite("Trap", "Sprites/Test/spike", {2.3f, -5.6f});
  trap->GetTransform().SetEulerAngles({0, 0, 8});

  // The arm from its root at the bottom, wound over post A, down to the hand:
  // straight to the post, round it at the arm's half width, straight on.
  const glm::vec2 root{1.2f, -8.4f}, post{-1.6f, 1.0f}, wrist{-3.6f, 0.0f};
  // The arc follows the tangents of a circle of this radius round the post: the line from the root
  // touches it at about 12 degrees and the line to the wrist leaves it at about 135.
  const float wrapRadius = 0.72f;
  std::vector<glm::vec3> armPoints{{root, 0}};
  // Steps of 8 degrees from 12 end at 132, since 140 is past the limit. That makes 16 arc points,
  // and 18 with the root and the wrist.
  for (float deg = 12; deg <= 136; deg += 8)
    armPoints.emplace_back(post + wrapRadius * glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg))), 0);
  armPoints.emplace_back(wrist, 0);
  ArmMeshRenderer* arm = scene.CreateObject("Arm")->AddComponent<ArmMeshRenderer>();
  arm->orderInLayer = 5;
  arm->SetPoints(armPoints);
  // Order 10 puts the hand over the arm's 5; the hint has 2 and the other sprites 0.
  SpriteRenderer* hand = sprite("Hand", "Sprites/Test/hand", wrist, 1.0f, 10);
  // The arm reaches the wrist heading about 225 degrees, which is straight up, 90, turned by 135.
  hand->GetTransform().SetEulerAngles({0, 0, 135});

  // The hint from the hand to the target, fading out.
  LineRenderer* hint = scene.CreateObject("Hint")->AddComponent<LineRenderer>();
  hint->SetPositions({{-4.0f, -0.7f, 0}, {-3.8f, -1.8f, 0}, {-3.1f, -2.5f, 0}});
  hint->SetWidth(0.18f, 0.08f);
  hint->SetColors(Color{0.31f, 0.64f, 0.88f, 0.7f}, Color{0.31f, 0.64f, 0.88f, 0.2f});
  hint->orderInLayer = 2;

  ParticleEffect* sparkle = scene.CreateObject("Sparkle")->AddComponent<ParticleEffect>();
  // The burst starts at the target star's position.
  sparkle->GetTransform().SetPosition({-2.6f, -2.8f, 0});
  sparkle->sortingLayer = SortingLayer::Effects;
  sparkle->burstCount = 24;
  sparkle->shape = ParticleShape::Confetti;
  sparkle->speed = {1.5f, 3.0f};
  sparkle->gravity = 3;
  sparkle->colors = {Color::FromBytes(0xF2, 0x8C, 0x38), Color::FromBytes(0x6B, 0xBF, 0x59),
                     Color::FromBytes(0x4F, 0xA3, 0xE0), Color::FromBytes(0xFF, 0xC9, 0x3C)};

  // Overlay rectangles are in canvas units, 1080 by 1920 with y pointing down, whatever the output
  // size. The function runs later, while frames are drawn, and so captures none of the test's
  // locals.
  r.AddOverlay(0, [](RenderContext& rc) {
    TextStyle title;
    title.font.size = 150;
    title.font.weight = FontWeight::Bold;
    title.align = TextAlign::Center;
    rc.DrawText("Yoink!", title, {0, 90, 1080, 200}, Color::FromBytes(0x3D, 0x2B, 0x4F));
    TextStyle sub;
    sub.font.family = "Quicksand";
    sub.font.size = 54;
    sub.align = TextAlign::Center;
    rc.DrawText("Level <b>12</b>  <color=#E5484D>mind the spikes</color>", sub, {0, 270, 1080, 80},
                Color::FromBytes(0x3D, 0x2B, 0x4F));
  });

  engine.Step(1.0f / 60.0f);
  // The burst starts after one plain frame and then flies for 12 steps of 1/60 s, 0.2 s in all,
  // before the picture is taken.
  sparkle->Play();
  for (int i = 0; i < 12; ++i) engine.Step(1.0f / 60.0f);

  const std::filesystem::path dir = YOINK_LOOK_DIR;
  // CapturePng fails when the folder is missing, so it is made first; one that already exists is
  // no error.
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(r.CapturePng((dir / "render_test_scene.png").string()));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "sprite")) << "a test sprite failed to load";

  // Reads the last drawn frame at a world point, going through the camera so the checks below can
  // use scene coordinates.
  auto at = [&](glm::vec2 w) {
    glm::vec2 s = cam->WorldToScreen({w, 0});
    return r.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_TRUE(Near(at({-2.84f, -2.92f}), Color::FromBytes(0xFF, 0xC9, 0x3C), 0.05f));  // the star's body
  // armPoints[1] is the first arc point, about (-0.90, 1.15), so this samples the middle of the
  // long straight stretch, near (0.15, -3.6), well away from the hand and the post.
  EXPECT_TRUE(Near(at((root + glm::vec2(armPoints[1])) * 0.5f), arm->materialColor));    // the arm
  EXPECT_TRUE(Near(at({2.0f, -1.5f}), Color::FromBytes(0xC4, 0xC8, 0xCC), 0.05f));   // a post's cap
  // This spot lies to the left of all the pieces placed above, so only the background shows.
  EXPECT_TRUE(Near(at({-4.5f, -2.0f}), cam->backgroundColor));
}

}  // namespace
}  // namespace yoink
