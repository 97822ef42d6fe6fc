#pragma once
// What a level shows at its start, picture by picture: every sprite of every
// object (nested prefabs read from the content folder) as a box in world units,
// labelled with the kind of piece it belongs to, so that the layout checks can
// tell a post drawn on a button, a prize on a door housing or a wish bubble under
// the HUD.

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace yoink::levelgen {

// The kinds of piece a picture belongs to. `Prop` is dressing; `Piece` any other
// gameplay object (walls, traps, gadgets, pickups).
enum class PictureKind { Post, Button, DoorHousing, Table, Prize, Bubble, Character, Hand, Prop, Piece };
const char* PictureKindName(PictureKind k);

struct Picture {
  int owner = -1;              // index of the level's top-level child it belongs to
  std::string ownerName;       // that child's name
  PictureKind kind = PictureKind::Piece;
  std::string sprite;
  glm::vec2 lo{0.0f}, hi{0.0f};  // the box the picture covers (axis-aligned, world units)
};

// The pictures shown at the start: inactive objects, faded-out sprites, the
// backdrop, the hint and the effects layer are left out. Throws
// std::runtime_error naming the file when a prefab or sprite cannot be read.
std::vector<Picture> ReadPictures(const nlohmann::json& level, const std::string& name, const std::string& contentDir);

// A screen shape's HUD as boxes in world units (the camera shows 19.2 units of height).
struct HudBox {
  std::string widget;          // "BtnBack", "LevelName", ...
  glm::vec2 lo{0.0f}, hi{0.0f};
};
// `aspect` is width / height. The widgets always on screen in play: back, level
// title, shop, bonus bar, daily reward, hint and skip (the anchor reward button that would
// replace the last two is off in the shipped game).
std::vector<HudBox> HudBoxes(float aspect);
// The screen shapes checked: a tall phone, the reference 9:16, a tablet.
const std::vector<float>& CheckedAspects();

}  // namespace yoink::levelgen
