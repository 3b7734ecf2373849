#pragma once

// The two screens of a Double redeem item (diamonds and gold together): the dialog that shows
// how far the gold still is from its target when the diamonds are held, and the one-time
// guide that points at the top bar's redeem button and then at the home's first item (the
// Double item, which has the lowest index).

#include "framework/SDialogManager.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Ref.h"
#include "ui/Types.h"

class DoubleRedeemDialog : public Orvane::SDialogX<DoubleRedeemDialog> {
 public:
  const RedeemShowEntry& entry() const { return _entry; }

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  RedeemShowEntry _entry;
};

// A guide's cut-out (`mask`) on `target` and its finger beside it, `offset` further out; near
// the screen's left or right edge the finger goes to the target's other side, mirrored when
// `mirrorAtEdges` (otherwise it keeps its scale there).
void PlaceGuideMaskAndFinger(ui::Object* target, ui::Object* mask, ui::Object* finger, float offset,
                             bool mirrorAtEdges);

class DoubleGuideDialog : public Orvane::SDialogX<DoubleGuideDialog> {
 public:
  ui::Object* finger() const { return _finger.get(); }
  ui::Object* maskSprite() const { return _maskSprite.get(); }
  // The object the finger points at now (the redeem button, then the first item).
  ui::Object* target() const { return _target.get(); }

  // Puts the cut-out on `target` and the finger beside it (see the .cpp).
  void SetFingerMask(ui::Object* target, float offset);

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override {}

 private:
  void SecondStep();
  void PointAtFirstItem();
  void OpenDoubleAndClose(const RedeemShowEntry& entry);

  ui::Ref<ui::Object> _finger, _maskSprite, _target;
  ui::Ref<ui::Object> _redeemBtn;
  int _redeemBtnHandler = 0;
  ui::Ref<ui::Object> _item;
  int _itemHandler = 0;
  bool _secondStep = false;
};
