#pragma once
// VideoIconBouncer: the slow breathing of a video or counter badge: it grows by 0.1
// and shrinks back, a second each way, for as long as it runs. Stopping it leaves
// the badge at whatever size it had reached; the next start breathes around that.

#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

namespace yoink {

class VideoIconBouncer : public Component {
  YOINK_COMPONENT(VideoIconBouncer)
 public:
  static void Describe(TypeBuilder<VideoIconBouncer>& t);

  SequenceHandle bounceSequence;

  void StartBouncing();
  void StopBouncing();

  void Start() override;
};

}  // namespace yoink
