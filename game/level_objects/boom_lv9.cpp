/*
 * Sets off a bomb and those linked to it. Contact with an object named "Hand" and HitMe both lead
 * to No, where Khoa lets only the first call through. No runs through the linked bombs before it
 * deals with this bomb's own collider, picture and effect.
 */
#include "game/level_objects/boom_lv9.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"

namespace yoink {

void BoomLv9::Describe(TypeBuilder<BoomLv9>& t) {
  t.Base<TrapGame>()
      .Field("sprme", &BoomLv9::sprme)
      .Field("Effect", &BoomLv9::Effect)
      .Field("BoxPhu", &BoomLv9::BoxPhu)
      .Field("boxme", &BoomLv9::boxme)
      .Field("bomTrum", &BoomLv9::bomTrum)
      .Field("Khoa", &BoomLv9::Khoa)
      .Method("No", &BoomLv9::No)
      .Method("HitMe", &BoomLv9::HitMe);
}

void BoomLv9::Start() {
  Transform& me = GetTransform();
  sprme = GetComponent<SpriteRenderer>();
  // Child order matters: the first is the effect, the second the blast. A missing child leaves an
  // empty Ref, which No skips.
  Effect = me.ChildCount() > 0 ? Ref<GameObject>(&me.GetChild(0)->Owner()) : Ref<GameObject>();
  BoxPhu = me.ChildCount() > 1 ? Ref<GameObject>(&me.GetChild(1)->Owner()) : Ref<GameObject>();
  boxme = GetComponent<Collider>();
}

void BoomLv9::OnTriggerEnter(const Contact& c) {
  if (c.other && c.other->Name() == "Hand") No();
}

void BoomLv9::OnCollisionEnter(const Contact& c) {
  if (c.other && c.other->Name() == "Hand") No();
}

void BoomLv9::No() {
  // The flag is set before the neighbours go off, so bombs that list each other
  // stop the chain instead of going round it for ever.
  if (Khoa) return;
  Khoa = true;
  if (BoxPhu) BoxPhu->SetActive(true);
  for (const Ref<BoomLv9>& b : bomTrum)
    if (b) b->No();
  if (boxme) boxme->SetEnabled(false);
  TweenManager& tw = GetEngine().Tweens();
  if (sprme) tw.Fade(sprme.Get(), 0.0f, 0.2f);
  if (Effect) {
    GameObject* fx = Effect.Get();
    // Ends tweens already running on the effect, so they cannot compete with the pop from zero.
    tw.KillTarget(fx);
    fx->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Ref<GameObject> fxRef = Effect;
    // Starts after 0.1 s and grows for 0.3 s, so the effect vanishes about 0.4 s after the bomb
    // goes off.
    tw.Scale(fx, 2.0f, 0.3f).SetDelay(0.1f).SetEase(Ease::OutBounce).OnComplete([fxRef] {
      if (fxRef) fxRef->GetTransform().SetLocalScale({0, 0, 0});
    });
  }
}

}  // namespace yoink
