#pragma once

// The blind box's screens (package "XRedeemV6"):
//   BlindboxDialog        the box textured for the main game, turning in its light; "btnOpen"
//                         plays the opening, spends the box and, when one was spent, opens
//                         the reward 2 s after the tap
//   BlindboxRewardDialog  the skin chips the box held, shown as cards and granted once
// The box and the light are new instances of their engine templates at every opening, shown
// through ui::GoWrapper in two graphs, the light's drawn behind the box's; closing destroys
// them. BoxCube dresses the box in the main game's picture.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/SDialogManager.h"
#include "game/RedeemGameType.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

// On the box template: its body and lid, and the body's sprite for each game.
class BoxCube final : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("box", &BoxCube::box)
        .Ref("gai", &BoxCube::gai)
        .Value("ML", &BoxCube::ML)
        .Value("FF", &BoxCube::FF)
        .Value("RB", &BoxCube::RB)
        .Value("LOL", &BoxCube::LOL)
        .Value("PM", &BoxCube::PM)
        .Value("BS", &BoxCube::BS)
        .Value("LM", &BoxCube::LM)
        .Value("CC", &BoxCube::CC)
        .Value("CD", &BoxCube::CD);
  }
  static void Register();

  engine::Ref<engine::GameObject> box, gai;
  std::string ML, FF, RB, LOL, PM, BS, LM, CC, CD;

  // The sprite of a game; empty for a game without one.
  const std::string& TextureOf(RedeemGameType game) const;
  // Puts the main game's sprite on the body and the lid; without a main game (or a sprite
  // for it) both keep the template's.
  void UpdateGameTexture();
};

class BlindboxDialog : public Orvane::SDialogXRedeemV6<BlindboxDialog> {
 public:
  static constexpr const char* kPage = "盲盒界面V6";
  // UI units a world unit of the box and the light.
  static constexpr float kViewScale = 140.f;
  // The box and the light stand far from the level's objects.
  static constexpr float kWorldX = 3000.f;
  static constexpr float kTurnSeconds = 5.f;
  static constexpr float kOpenTurnSeconds = 0.5f;
  static constexpr float kOpenLightDelay = 0.7f;
  static constexpr float kRewardDelay = 2.f;
  static constexpr float kSoundLimit = 1.7f;

  engine::GameObject* box() const { return _box.get(); }
  engine::GameObject* light() const { return _light.get(); }
  bool opening() const { return _opening; }
  // The tap on "btnOpen" (also reached by a test).
  void OnOpenClick();

 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void OnClose() override;
  void InitTouchListener() override;
  void OnUpdate(float dt) override;

 private:
  void InitBox();
  void DestroyBox();
  void FinishOpening();

  ui::Ref<ui::Object> _btnBack, _btnOpen, _select, _finger;
  ui::Ref<ui::Graph> _blindbox, _lightHolder;
  engine::Ref<engine::GameObject> _box, _light, _openLight, _openPower, _gai;
  bool _isInitBox = false;
  bool _opening = false;
  bool _finished = false;
  float _openTime = 0.f;
  float _startY = 0.f;
  float _lidY = 0.f;
};

class BlindboxRewardDialog : public Orvane::SDialogXRedeemV6<BlindboxRewardDialog> {
 public:
  static constexpr const char* kPage = "盲盒奖励页面V6";
  // Cards the page holds; a larger draw is granted whole and shows its first cards.
  static constexpr int kMaxCards = 6;
  static constexpr float kCardInterval = 0.3f;
  static constexpr int kCardsPerRow = 3;
  static constexpr float kCardGap = 30.f;
  static constexpr float kSingleRowTop = 380.f, kFirstRowTop = 240.f;

  const std::vector<SkinChipRewardEntry>& rewards() const { return _randomChipList; }
  bool isRewarded() const { return _isRewarded; }
  // The claim (once).
  void OnClaim();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void ShowCards();
  void ShowButtons(float delay);

  ui::Ref<ui::Object> _btnFree, _btnVideo;
  std::vector<SkinChipRewardEntry> _randomChipList;
  std::vector<ui::Ref<ui::Component>> _cards;
  bool _isNewGuide = false;
  bool _isRewarded = false;
};
