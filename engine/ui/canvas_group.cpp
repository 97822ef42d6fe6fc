/*
 * Decides whether the groups on an object and its ancestors let it be used or hit, and has the
 * buttons below a group re-evaluate, with a fade, when its interaction settings change.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace yoink {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  RefreshButtons();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  RefreshButtons();
}

void CanvasGroup::OnEnable() {
  if (!interactable_) RefreshButtons();
}
void CanvasGroup::OnDisable() {
  if (!interactable_) RefreshButtons();
}

void CanvasGroup::RefreshButtons() {
  for (Button* b : Object().GetComponentsInChildren<Button>(false)) b->RefreshState(false);
}

namespace {
// Walks from `obj` up to the root, skipping inactive or disabled groups; with no group at all the
// answer is true.
template <typename F>
bool WalkGroups(const GameObject& obj, F&& allows) {
  for (const GameObject* o = &obj; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->IsActiveAndEnabled()) continue;
      // A group's own refusal comes before its ignoreParentGroups, so that flag shields only from
      // groups further up: an allowing inner group with it set gives true even under a refusing
      // outer one.
      if (!allows(*g)) return false;
      if (g->IgnoreParentGroups()) return true;
    }
  }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
  return WalkGroups(obj, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
  return WalkGroups(obj, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace yoink
