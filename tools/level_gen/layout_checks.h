#pragma once
// The layout rules a level's start picture must keep: no post, button, door
// housing, table, prize or wish bubble drawn over another piece; nothing of the
// play under the HUD's bars at any screen shape; the dressing clear of the
// "LEVEL n" title.

#include "tools/level_gen/level_pictures.h"

#include <string>
#include <vector>

namespace yoink::levelgen {

struct LayoutFault {
  std::string rule;     // "overlap", "hud", "title"
  std::string detail;   // what lies where, in the level's own names
};

std::vector<LayoutFault> LayoutFaults(const std::vector<Picture>& pictures);

}  // namespace yoink::levelgen
