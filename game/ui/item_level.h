#pragma once
// ItemLevel: one numbered cell of the level grid. Its look follows the saved
// progress every time it is redrawn, never stored:
//   pass        below the highest open level (or every level once the last one
//               is finished), tappable
//   processing  the highest open level, with the "you are here" marker, tappable
//   lock        beyond it, not tappable
// Dark cells count open levels by the dark rule: 6 up to level 9, then the
// highest open level rounded down to tens.
//
// The grid switches a cell's content off while it is outside the visible band
// (HideByOptimize / ShowByOptimize), touching it only when that changes.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace yoink {

class Button;
class Image;
class RectTransform;
class Text;

class ItemLevel : public Component {
  YOINK_COMPONENT(ItemLevel)
 public:
  static void Describe(TypeBuilder<ItemLevel>& t);

  enum class CellState { Pass, Processing, Lock };

  bool isDark = false;
  int ID = 0;
  Ref<Button> button;
  Ref<Text> idText;
  Ref<Image> bgImage;
  Ref<GameObject> iconProcessing;
  Ref<GameObject> container;
  Ref<GameObject> handTuto;
  bool showInUI = true;
  // The three looks; a theme may swap them.
  Sprite bgImagePass;
  Sprite bgImageLock;
  Sprite bgImageProcessing;

  void Init(int id);
  void UpdateUI();
  void UpdateItem();
  void UpdateDarkItem();
  void ShowByOptimize();
  void HideByOptimize();
  RectTransform* GetContainer() const;
  void SetHandTuto(GameObject* pointingHand);
  void DisableHandTuto();
  void OnLevelButtonClick();

  // The state of normal cell `id` and of dark cell `id` for the saved progress.
  static CellState StateFor(int id);
  static CellState DarkStateFor(int id);
  // Open dark levels for a highest open level `lastLevel`.
  static int OpenDarkLevels(int lastLevel);

 private:
  void Apply(CellState s);
};

}  // namespace yoink
