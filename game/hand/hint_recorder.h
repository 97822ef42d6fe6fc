#pragma once
// HintRecorder: the level designer's half of hint authoring. Put on a level whose
// hand is in hint-authoring mode (DragHand::CreatHint), it waits for the level's
// hint path to record the route the hand walked back along, and writes that route
// into the level file as the hint object's children, from the hand's start to the
// target, leaving the rest of the file as it was. The file is replaced in one step
// (written beside it, then renamed), so a failed write never leaves half a level.
//
// `levelFile` is the level's JSON file; the front end derives it from a level
// number, never from outside text.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class handHint;

class HintRecorder : public Component {
  YOINK_COMPONENT(HintRecorder)
 public:
  static void Describe(TypeBuilder<HintRecorder>& t);

  std::string levelFile;
  int savedRoutes = 0;  // how many routes were written (scripts and tests read it)

  void Start() override;
  void OnDestroy() override;

  // Writes the hint's current route into `levelFile`; false (with the reason in the
  // log) when the file cannot be read, has no such hint object, or cannot be written.
  bool SaveRoute();

 private:
  Ref<handHint> hint_;
  Callback<> onLine_;
};

class Engine;

// Opens level `level` ("Level/lv<level>") in the running scene in hint-authoring
// mode: its hands record the route they walk back along, and a HintRecorder writes
// it into the level's file under the content folder. Throws LoadError when the
// level does not load.
void StartHintAuthoring(Engine& engine, int level);

}  // namespace yoink
