#pragma once
// TrapGameEffect: the configurable trap of the seven kinds of TRAP_ALL. Some
// kinds run a cycle from the moment the level starts (a picture that flips, a
// child that blinks, a trap that grows and shrinks), others react to HitMe (a
// push-button that moves objects out and back, an alarm, objects that appear or
// vanish after a delay). The hand entering its trigger counts as a hit too; on
// an untagged object that makes a switch the hand can press without losing.

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/level_objects/trap_game.h"

#include <string>
#include <vector>

namespace yoink {

class SpriteRenderer;
class SkeletonAnimation;

enum class TRAP_ALL { SWITCHSPRITE, TRAPMOVE, BAODONG, SETANI, ACTIVE, ACTIVECONTAC, TRAPSCALE };

}  // namespace yoink

YOINK_ENUM(yoink::TRAP_ALL, "SWITCHSPRITE", "TRAPMOVE", "BAODONG", "SETANI", "ACTIVE", "ACTIVECONTAC", "TRAPSCALE");

namespace yoink {

class TrapGameEffect : public TrapGame {
  YOINK_COMPONENT(TrapGameEffect)
 public:
  TRAP_ALL trap = TRAP_ALL::SWITCHSPRITE;
  Sprite spr1, spr2;               // SWITCHSPRITE's two pictures; spr1 is BAODONG's alarm picture
  Ref<SpriteRenderer> Sprme;       // the renderer whose picture is swapped
  std::vector<Ref<GameObject>> pos1, pos2;  // TRAPMOVE: first and second stop of each objMove
  std::vector<Ref<GameObject>> objMove;     // TRAPMOVE: the objects moved
  float delayShowObj = 0, delayOffObj = 0;  // ACTIVE: seconds from the hit
  float speed = 1;                 // period of the repeating kinds; TRAPMOVE's travel time
  Ref<GameObject> BoxBaoDong;      // BAODONG / ACTIVECONTAC: the switched object (first child at start)
  std::vector<Ref<SkeletonAnimation>> Chay;  // SETANI: the figures
  std::vector<std::string> nameAnim;         // SETANI: one animation per figure
  std::vector<Ref<GameObject>> objectShow, objectOff;  // ACTIVE
  bool Block = false;              // TRAPMOVE: a move-and-return is running
  float ScaleToTrap = 1;           // TRAPSCALE: the fully grown uniform scale

  static void Describe(TypeBuilder<TrapGameEffect>& t);

  void Start() override;
  void HitMe() override;
  void OnTriggerEnter(const Contact& contact) override;

 private:
  Routine SwitchSpriteLoop();
  Routine ToggleLoop();
  Routine ScaleLoop();
  void MoveAll(const std::vector<Ref<GameObject>>& stops);
  // Logs once per field that a kind needs a value it was not given.
  void Missing(const char* field);
  std::vector<std::string> warned_;
};

}  // namespace yoink
