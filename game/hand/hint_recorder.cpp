#include "game/hand/hint_recorder.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_hint.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace yoink {

namespace {

// Names from the level root down to `obj` (empty when obj is the root).
std::vector<std::string> PathFromRoot(const GameObject& root, const GameObject& obj) {
  std::vector<std::string> names;
  for (const Transform* t = &obj.GetTransform(); t && &t->Owner() != &root; t = t->Parent()) names.push_back(t->Owner().Name());
  return {names.rbegin(), names.rend()};
}

// The node of the file for that path; null when a step is missing or lies inside
// a nested prefab (whose children live in another file).
nlohmann::json* FindNode(nlohmann::json& root, const std::vector<std::string>& path) {
  nlohmann::json* node = &root;
  for (const std::string& name : path) {
    auto children = node->find("children");
    if (children == node->end() || !children->is_array()) return nullptr;
    nlohmann::json* next = nullptr;
    for (nlohmann::json& c : *children)
      if (c.is_object() && c.value("name", std::string()) == name && !c.contains("prefab")) next = &c;
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// Rounded to a thousandth of a unit: the file stays readable and diffs stay small.
double Tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

void HintRecorder::Describe(TypeBuilder<HintRecorder>& t) {
  t.Field("levelFile", &HintRecorder::levelFile).Field("savedRoutes", &HintRecorder::savedRoutes);
}

void HintRecorder::Start() {
  hint_ = Ref<handHint>(GetComponentInChildren<handHint>(true));
  if (!hint_) {
    GetEngine().GetLog().Error("HintRecorder: the level has no hint path to record into");
    return;
  }
  // The recorded route ends on the target: note where it stands before the hand
  // moves it (a hint that keeps its route as children never does this itself).
  if (hint_->PosTarGet) {
    hint_->PosTarGetSave = hint_->PosTarGet->GetTransform().Position();
  } else if (Transform* target = GetTransform().Find("target")) {
    hint_->PosTarGetSave = target->Position();
  }
  hint_->PosTarGetSave.z = 0.0f;
  Ref<HintRecorder> self(this);
  onLine_ = Callback<>([self] {
    if (self) self->SaveRoute();
  });
  hint_->onLineAdded += onLine_;
}

void HintRecorder::OnDestroy() {
  if (hint_) hint_->onLineAdded -= onLine_;
}

bool HintRecorder::SaveRoute() {
  Log& log = GetEngine().GetLog();
  if (!hint_) return false;
  const LineRenderer* lineme = hint_->lineme ? hint_->lineme.Get() : hint_->GetComponent<LineRenderer>();
  if (!lineme) {
    log.Error("HintRecorder: the hint path has no line to record from");
    return false;
  }
  const LineRenderer& line = *lineme;

  std::ifstream in(levelFile, std::ios::binary);
  if (!in) {
    log.Error("HintRecorder: {}: cannot be read", levelFile);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.Error("HintRecorder: {}: not a level file (bad JSON)", levelFile);
    return false;
  }
  const std::vector<std::string> path = PathFromRoot(Object(), hint_->Object());
  nlohmann::json* node = FindNode(doc, path);
  if (!node) {
    log.Error("HintRecorder: {}: no plain object {} for the hint (inside a nested prefab?)", levelFile,
              path.empty() ? std::string("/") : "/" + fmt::format("{}", fmt::join(path, "/")));
    return false;
  }

  // The recorded line runs from the target back to the start; the file keeps the
  // route the way the hand goes, from the start to the target.
  nlohmann::json children = nlohmann::json::array();
  const Transform& frame = hint_->GetTransform();
  const int n = line.PositionCount();
  for (int i = n - 1, k = 0; i >= 0; --i, ++k) {
    glm::vec3 local = frame.InverseTransformPoint(line.GetPosition(i));
    children.push_back({{"name", "P" + std::to_string(k)}, {"position", {Tidy(local.x), Tidy(local.y)}}});
  }
  (*node)["children"] = std::move(children);

  const std::string temp = levelFile + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out) {
      log.Error("HintRecorder: {}: cannot be written", temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, levelFile, ec);
  if (ec) {
    log.Error("HintRecorder: {}: cannot replace it: {}", levelFile, ec.message());
    return false;
  }
  ++savedRoutes;
  log.Info("HintRecorder: {} points of the walked route written to {}", n, levelFile);
  return true;
}

void StartHintAuthoring(Engine& engine, int level) {
  const std::string path = "Level/lv" + std::to_string(level);
  GameObject* root = engine.GetResources().Instantiate(path);
  for (DragHand* hand : root->GetComponentsInChildren<DragHand>(true)) hand->CreatHint = true;
  HintRecorder* recorder = root->AddComponent<HintRecorder>();
  recorder->levelFile = *ResourceFile(engine.GetResources().ContentDir(), path, ".json");
  engine.GetLog().Info("Hint authoring: drag the hand to the target; the walked route is written to {}",
                       recorder->levelFile);
}

}  // namespace yoink
