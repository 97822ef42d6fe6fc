#include "game/ui/save_problem_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "game/publisher_sdk/overlay_widgets.h"

namespace yoink {

using namespace overlay;

void SaveProblemNotice::Describe(TypeBuilder<SaveProblemNotice>& t) { t.Field("shown", &SaveProblemNotice::shown); }

void SaveProblemNotice::Update() {
  if (strip_) {
    left_ -= GetEngine().GetTime().unscaledDeltaTime;
    if (left_ <= 0) GetScene().Destroy(strip_.Get());
    return;
  }
  if (shown) return;
  const PreferenceStore* prefs = GetEngine().Preferences();
  if (!prefs || prefs->SaveProblem().empty()) return;
  shown = true;
  left_ = kShowSeconds;
  // The reason itself (a path, an SQLite message) is in the log; the player gets a plain line.
  GetEngine().GetLog().Warning("Progress cannot be saved: {}", prefs->SaveProblem());
  Scene& scene = GetScene();
  scene.BeginConstruction();
  GameObject* root = MakeCanvas(scene, "SaveProblemNotice", kSortingOrder);
  // Built like a panel, but nothing in it takes the pointer: the buttons under it still work.
  const Place place = At({0, -330}, {980, 120}, {0.5f, 1.0f});  // just under the HUD's top row
  MakeBlock(scene, root, "StripShadow", Place{place.anchor, place.offset + glm::vec2(0, -18), place.size + 2 * kOutline}, kShadow, false);
  MakeBlock(scene, root, "StripOutline", Place{place.anchor, place.offset, place.size + 2 * kOutline}, kPlum, false);
  GameObject* strip = MakeBlock(scene, root, "Strip", place, kYellow, false);
  MakeLabel(scene, strip, "Line", Stretch(), std::string(kMessage), 40, kPlum, true);
  scene.CommitConstruction();
  strip_ = Ref<GameObject>(root);
}

}  // namespace yoink
