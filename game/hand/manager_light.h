#pragma once
// ManagerLight: the arm manager, on the rope's object. Every frame it
//   - limits the arm's length in pieces: past `gioihan` the arm reddens over a
//     warning band of 30 pieces, and past the band it snaps back to its first
//     two pieces;
//   - raises the limit by 60 when the arm winds round a new anchor while in the
//     warning band, and lowers it by 60 (never below 70) when an anchor is unwound;
//   - highlights every anchor the arm is wound round (InsOutline on the piece),
//     unless `tintAnchors` is off;
//   - checks every straight piece against the trap layer: a piece that crosses a
//     trap loses the level, and the manager stops for the rest of the level.
//
// An anchor is the parent of the collider object a piece's front point is wound
// on (posts keep their collider on a child). The highlight is a tint: `mater`
// while wound, `materStart` given back when the piece goes.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

namespace yoink {

class DragHand;
class Rope;
class RopePiece;
class SpriteRenderer;

class ManagerLight : public Component {
  YOINK_COMPONENT(ManagerLight)
 public:
  static void Describe(TypeBuilder<ManagerLight>& t);

  static constexpr int kBaseLimit = 70;
  static constexpr int kWarningBand = 30;
  static constexpr int kAnchorBonus = 60;

  bool Check = true;
  int chidSave = 0;
  std::vector<Ref<GameObject>> neoSave;   // anchors wound round now, once each
  Color mater = Color::FromBytes(0xA8, 0xD8, 0xFF);
  Color materStart = Color::White();
  // Whether wound anchors are tinted at all. A level whose anchors show their own
  // state (the numbered dots of a wrap-dots level) turns it off.
  bool tintAnchors = true;
  Ref<DragHand> hand;
  Ref<Rope> ropeme;
  int gioihan = kBaseLimit;
  bool chekGioiHan = false;               // in the warning band: a new anchor raises the limit
  Ref<GameObject> cotay;                  // the wrist
  Ref<RopePiece> piceStart;
  bool isMaxPoint = false;                // the warning tint is on
  bool kt = false;
  std::vector<Ref<RopePiece>> piceSave;   // every piece seen being added, oldest first
  uint32_t layer = 0;                     // the trap layer
  // How far either side of a piece's centre line a trap crosses the arm; below
  // zero (the default): half the width the arm is drawn with, so what loses is
  // what the player sees touch.
  float crossingHalfWidth = -1.0f;

  void Awake() override;
  void Update() override;
  // Registers a piece of the arm (once): it is tested for traps from now on, and
  // the anchor it is wound on is highlighted.
  void Register(RopePiece* piece);

  // Registers the newest piece and its anchor.
  void Duyet();
  // The crossing test over every registered piece.
  void CheckEffect();
  // An anchor was unwound.
  void DeleteNeo(GameObject* neoData);

  // The pieces now on the arm (children not being destroyed).
  int PieceCount() const;

 private:
  void RestColor();
  void SnapBack();
  bool Registered(const RopePiece* piece) const;
  float ArmHalfWidth() const;
  RopePiece* PieceAt(int i) const;
};

// Added to a winding piece: tints its anchor's picture while the piece lasts.
class InsOutline : public Component {
  YOINK_COMPONENT(InsOutline)
 public:
  static void Describe(TypeBuilder<InsOutline>& t);

  Ref<RopePiece> SpriteMe;
  Ref<SpriteRenderer> sprIns;
  Ref<ManagerLight> managerMe;

  void On(RopePiece* picedata, ManagerLight* cha);
  void OnDestroy() override;

 private:
  Ref<GameObject> anchor_;
  bool tinted_ = false;
};

}  // namespace yoink
