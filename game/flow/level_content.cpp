/*
 * Stages how a level ends and fits level art to the shape of the game view. Win and Lose both hand
 * the visible part to Chay, which destroys, shows, hides and fades the objects listed for that
 * outcome and starts a chaychay routine for each character that fades; they then play a sound and
 * schedule the caller's callback. Awake and Start must have run first, because they find the sound
 * component and put the outcome characters at alpha 0. The small components at the end work once
 * at start-up, two of them scaling by the same view ratio.
 */
#include "game/flow/level_content.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/level_sound.h"
#include "game/flow/task_util.h"
#include "game/hand/hand_hint.h"

#include <cmath>

namespace yoink {

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kCallbackDelay = 1.0f;
// Longer than kCallbackDelay, so the ending picture starts 0.8 s after the callback ran and is
// fully shown at about 2.1 s. A callback that destroys the level at once would leave no picture to
// see.
constexpr float kEndingPictureDelay = 1.8f;

void Destroy(Scene& scene, const std::vector<Ref<GameObject>>& list) {
  for (const Ref<GameObject>& o : list)
    if (o) scene.Destroy(o.Get());
}

void SetActive(const std::vector<Ref<GameObject>>& list, bool active) {
  for (const Ref<GameObject>& o : list)
    if (o) o->SetActive(active);
}

void FadeSprites(Engine& engine, const std::vector<Ref<SpriteRenderer>>& list, float alpha) {
  for (const Ref<SpriteRenderer>& s : list)
    if (s) engine.Tweens().Fade(s.Get(), alpha, kFadeSeconds);
}

// A missing character or an empty name does nothing, so Chay can call this for each slot without
// checking what the level fills in.
void Play(const Ref<SkeletonAnimation>& character, const std::string& name) {
  if (character && !name.empty()) character->SetAnimation(0, name, false);
}

}  // namespace

// The strings are the names under which fields and methods are registered, so renaming a member
// here does not rename its string. levelSound is not listed because Awake finds it.
void LevelContent::Describe(TypeBuilder<LevelContent>& t) {
  t.Field("BlockLv", &LevelContent::BlockLv)
      .Field("ObjectDelete", &LevelContent::ObjectDelete)
      .Field("offWin", &LevelContent::offWin)
      .Field("offClose", &LevelContent::offClose)
      .Field("ObjectShowWin", &LevelContent::ObjectShowWin)
      .Field("ObjectShowClose", &LevelContent::ObjectShowClose)
      .Field("ShowWin", &LevelContent::ShowWin)
      .Field("ShowOver", &LevelContent::ShowOver)
      .Field("off", &LevelContent::off)
      .Field("nv1", &LevelContent::nv1)
      .Field("nv2", &LevelContent::nv2)
      .Field("nv3", &LevelContent::nv3)
      .Field("nameAnim1win", &LevelContent::nameAnim1win)
      .Field("nameAnim2win", &LevelContent::nameAnim2win)
      .Field("nameAnim3win", &LevelContent::nameAnim3win)
      .Field("nameAnim1Close", &LevelContent::nameAnim1Close)
      .Field("nameAnim2Close", &LevelContent::nameAnim2Close)
      .Field("nameAnim3Close", &LevelContent::nameAnim3Close)
      .Field("nameAnim1Close2", &LevelContent::nameAnim1Close2)
      .Field("nameAnim2Close2", &LevelContent::nameAnim2Close2)
      .Field("skeShowWin", &LevelContent::skeShowWin)
      .Field("skeShowOver", &LevelContent::skeShowOver)
      .Field("skeOffWin", &LevelContent::skeOffWin)
      .Field("skeOffClose", &LevelContent::skeOffClose)
      .Field("ObjHint", &LevelContent::ObjHint)
      .Field("Tutorial", &LevelContent::Tutorial)
      .Field("stt", &LevelContent::stt)
      .Field("endingWin", &LevelContent::endingWin)
      .Field("ShowPosClose2", &LevelContent::ShowPosClose2)
      .Field("OffPosClose2", &LevelContent::OffPosClose2)
      .Field("objectShowSkip", &LevelContent::objectShowSkip)
      .Field("objectOffSkip", &LevelContent::objectOffSkip)
      .Field("modelClose", &LevelContent::modelClose)
      .Method("Hint", &LevelContent::Hint)
      .Method("OnSkipLevel", &LevelContent::OnSkipLevel)
      .Method("Chay", &LevelContent::Chay);
}

void LevelContent::Awake() {
  levelSound = Ref<LevelSound>(GetComponentInChildren<LevelSound>(true));
  if (ObjHint) {
    Transform& t = ObjHint->GetTransform();
    glm::vec3 p = t.Position();
    // Only the depth changes: the hint path keeps its x and y and moves to z = 0.
    t.SetPosition({p.x, p.y, 0.0f});
  }
}

void LevelContent::Start() {
  for (const Ref<SkeletonAnimation>* c : {&nv1, &nv2, &nv3})
    if (*c) (*c)->SetLoop(false);
  // Characters that only an outcome brings on stand invisible until then.
  for (const auto* list : {&skeShowWin, &skeShowOver})
    for (const Ref<SkeletonAnimation>& s : *list) {
      if (!s) continue;
      s->SetLoop(false);
      // chaychay changes alpha and never activates an object, so a character left inactive here
      // would stay unseen after its fade-in.
      s->Object().SetActive(true);
      // Must not be 1, because chaychay skips the fade-in of a character that is already opaque.
      s->alpha = 0.0f;
    }
}

void LevelContent::Win(Callback<> callback) {
  BlockLv = true;
  if (stt) stt->SetActive(false);
  // Going through Hint also hides the tutorial hand, which a player may still have on screen when
  // winning early.
  Hint(false);
  Chay(true);
  if (levelSound) levelSound->PlayWinSound();
  // The lambda holds its own copy of the callback, since Win returns long before the delay is
  // over.
  TaskUtil::Delay(this, [callback] { callback(); }, kCallbackDelay);
}

// modelClose has to be set before this call: Chay reads it to pick the staging and the lines below
// read it to pick the matching sound.
void LevelContent::Lose(Callback<> callback) {
  Chay(false);
  if (levelSound) {
    if (modelClose) levelSound->PlayFailSound2();
    else levelSound->PlayFailSound();
  }
  TaskUtil::Delay(this, [callback] { callback(); }, kCallbackDelay);
}

void LevelContent::Hint(bool data) {
  // Goes off for both values of data, so hiding the hint path does not bring the tutorial back.
  if (Tutorial) Tutorial->SetActive(false);
  if (ObjHint) ObjHint->Object().SetActive(data);
}

void LevelContent::OnSkipLevel() {
  SetActive(objectShowSkip, true);
  SetActive(objectOffSkip, false);
}

// ObjectDelete and off are handled for both outcomes; after that exactly one of three branches
// runs: win, second kind of loss, or ordinary loss. For example, Chay(false) with modelClose set
// animates nv1 and nv2 and swaps the two Close2 lists, while nv3, ShowOver and offClose stay
// untouched.
void LevelContent::Chay(bool model) {
  Engine& engine = GetEngine();
  Scene& scene = GetScene();
  Destroy(scene, ObjectDelete);
  FadeSprites(engine, off, 0.0f);

  if (model) {
    Destroy(scene, offWin);
    SetActive(ObjectShowWin, true);
    Play(nv1, nameAnim1win);
    Play(nv2, nameAnim2win);
    Play(nv3, nameAnim3win);
    FadeSprites(engine, ShowWin, 1.0f);
    for (const Ref<SkeletonAnimation>& s : skeShowWin)
      if (s) StartRoutine(chaychay(s, kFadeSeconds, true));
    for (const Ref<SkeletonAnimation>& s : skeOffWin)
      if (s) StartRoutine(chaychay(s, kFadeSeconds, false));
    if (endingWin)
      TaskUtil::Delay(this, [this] {
        // Tested again because the picture may have been destroyed during the 1.8 s wait.
        if (!endingWin) return;
        endingWin->Object().SetActive(true);
        GetEngine().Tweens().Fade(endingWin.Get(), 1.0f, kFadeSeconds);
      }, kEndingPictureDelay);
    return;
  }

  if (modelClose) {
    // The second kind of loss has its own small staging and nothing else.
    Play(nv1, nameAnim1Close2);
    Play(nv2, nameAnim2Close2);
    SetActive(ShowPosClose2, true);
    SetActive(OffPosClose2, false);
    return;
  }

  Play(nv1, nameAnim1Close);
  Play(nv2, nameAnim2Close);
  Play(nv3, nameAnim3Close);
  FadeSprites(engine, ShowOver, 1.0f);
  for (const Ref<SkeletonAnimation>& s : skeShowOver)
    if (s) StartRoutine(chaychay(s, kFadeSeconds, true));
  for (const Ref<SkeletonAnimation>& s : skeOffClose)
    if (s) StartRoutine(chaychay(s, kFadeSeconds, false));
  SetActive(ObjectShowClose, true);
  Destroy(scene, offClose);
}

Routine LevelContent::chaychay(Ref<SkeletonAnimation> nv, float time, bool model) {
  if (model) {
    // Without the alpha test, a character already in full view would blink, as the first step
    // below writes 0.
    if (!nv || nv->alpha == 1.0f) co_return;
    float elapsed = 0.0f;
    while (elapsed < time) {
      // Checked on each pass, since the character can be destroyed while the routine waits for the
      // next frame.
      if (!nv) co_return;
      nv->alpha = elapsed / time;
      co_await WaitFrame{};
      elapsed += GetEngine().GetTime().deltaTime;
    }
    // The loop ends once elapsed reaches time without writing a last value, so full opacity is set
    // here.
    if (nv) nv->alpha = 1.0f;
    co_return;
  }
  // Counts down from 1 whatever alpha the character has at that moment.
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    if (!nv) co_return;
    nv->alpha = alpha;
    co_await WaitFrame{};
    alpha -= GetEngine().GetTime().deltaTime / time;
  }
  if (nv) nv->alpha = 0.0f;
}

// ---------------------------------------------------------------- screen scaling

float ScreenRatioToPortrait(const Engine& engine) {
  // The game is seen through the letterboxed view, not the whole window: a
  // background scaled to the window would shrink inside the frame of a tall
  // screen and overflow the view of a wide one.
  const Input* input = engine.GetSystem<Input>();
  if (!input) return 1.0f;
  const ScreenRect view = input->CanvasRect();
  if (view.w <= 0 || view.h <= 0) return 1.0f;
  // A 1080 x 2400 view gives 0.45 / 0.5625 = 0.8, and a 3:4 view gives 0.75 / 0.5625 = 1.33.
  return view.w / view.h / 0.5625f;
}

void ScaleLevelPlay::Awake() {
  const float r = ScreenRatioToPortrait(GetEngine());
  // Wider views keep the authored size; at r = 0.8 the object shrinks to 80 percent on all axes.
  if (r < 1.0f) GetTransform().SetLocalScale(GetTransform().LocalScale() * r);
}

void ScaleScreen::Awake() {
  const float r = ScreenRatioToPortrait(GetEngine());
  const glm::vec3 s = GetTransform().LocalScale();
  // Unlike ScaleLevelPlay this also enlarges, and it sets z to 1. It multiplies the present scale,
  // so a second run would compound.
  GetTransform().SetLocalScale({r * s.x, r * s.y, 1.0f});
}

void GameArea::Describe(TypeBuilder<GameArea>& t) { t.Field("anchorPointObj", &GameArea::anchorPointObj); }

void GameArea::Start() {
  // Reference-canvas units, like the view it covers the lower half of: the same
  // zone whatever the window's shape.
  const glm::vec2 size{kReferenceWidth, std::floor(kReferenceHeight / 2.0f)};
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->SetSizeDelta(size);
  if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->size = size;
}

}  // namespace yoink
