#pragma once
// The shop's catalogues: hand skins (the look of the player's hand) and themes
// (a sprite atlas that restyles the screens), read from content/Catalogues/.
//
//   Catalogues/HandSkins.json   { "hands": [ { "name": "Classic", "unlocked": true, "RVCount": 1,
//                                              "openedHandSprite": "Sprites/Skins/classic_open",
//                                              "grabbingHandSprite": "Sprites/Skins/classic_grab" }, ... ] }
//   Catalogues/Themes.json      { "themes": [ { "name": "Cream", "unlocked": true,
//                                               "themeIcon": "Sprites/Themes/Cream/icon",
//                                               "themeAtlas": "Sprites/Themes/Cream/Cream" }, ... ] }
//
// An item's ID is its place in the list, and the saved ownership flags ("Item_3",
// "Theme_2") are keyed by it, so a bad entry keeps its place: its faulty picture or
// atlas is left empty and the error names the file, the field and the value. A file
// that cannot be read at all is one error and an empty list.

#include "engine/core/field_codec.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Log;

enum class ItemType : int32_t { NORMAL_SKIN = 0, SPECIAL_SKIN = 1, THEME = 2 };

struct UnlockableItem {
  int32_t ID = 0;          // the place in its list, rewritten before every lookup
  bool unlocked = false;   // authored; what the gift box and the campaigns draw from
  bool selected = false;   // in-memory mirror of the saved selection
  std::string name;        // for logs and tools
};

struct HandItem : UnlockableItem {
  int32_t RVCount = 1;     // authored, kept for the catalogue; the shop asks one video
  Sprite openedHandSprite;    // the open hand, also the shop slot picture
  Sprite grabbingHandSprite;  // the hand closed round what it carries
};

struct ThemeItem : UnlockableItem {
  Sprite themeIcon;        // the slot picture
  SpriteAtlasRef themeAtlas;
};

// Reads the hand skins at resource path `path` ("Catalogues/HandSkins"). Problems go
// to `log` as errors; see above for what survives them.
std::vector<HandItem> LoadHandCatalogue(const std::string& contentDir, std::string_view path, Log& log);
std::vector<ThemeItem> LoadThemeCatalogue(const std::string& contentDir, std::string_view path, Log& log);

// The same from a parsed document; `fileLabel` names it in messages.
std::vector<HandItem> HandCatalogueFromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                            const std::string& contentDir, Log& log);
std::vector<ThemeItem> ThemeCatalogueFromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                              const std::string& contentDir, Log& log);

}  // namespace yoink

YOINK_ENUM(yoink::ItemType, "NORMAL_SKIN", "SPECIAL_SKIN", "THEME");
