/*
 * Switches the level's fail sound to its third variant whenever this object is enabled, or reports
 * an error if no sound is set.
 */
#include "game/level_objects/goi_am_thua_three.h"

#include "game/audio/level_sound.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void GoiAmThuaThree::Describe(TypeBuilder<GoiAmThuaThree>& t) { t.Field("amthanh", &GoiAmThuaThree::amthanh); }

void GoiAmThuaThree::OnEnable() {
  if (amthanh)
    amthanh->CheckSound3 = true;
  else
    ReportLevelObjectError(*this, "amthanh", "is not set; the fail sound stays as it is");
}

}  // namespace yoink
