/*
 * Runs a share button from SDK share events. InitShare wires the click and registers a listener;
 * OnShareCallback then stores the switch and balance, opens the icon animation or starts the
 * reward burst. The burst is a chain of tweens per icon that works on copied values and weak
 * references, so it does not need this component to stay alive. OnDestroy takes the listener back.
 */
#include "sdk/ShareManager.h"

#include <cmath>

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "framework/SPlayer.h"
#include "sdk/Track.h"
#include "tween/Manager.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace Share {

using sdk::bridge::ShareType;
using sdk::bridge::interf::SdkShare;

void ShareManager::InitShare(ui::Component* com, std::string showIconName) {
  _showIconName = std::move(showIconName);
  _shareButton = com;
  _shareLabel = com != nullptr ? com->GetChild<ui::TextField>("tvCoin") : nullptr;
  if (com != nullptr) {
    // The click handler can outlive this component, so it holds a weak reference and tests it
    // before use. Tracking and EnterShare need no component and run either way.
    engine::Ref<ShareManager> self(this);
    com->onClick().Add([self] {
      sdk::SdkTrack::Track512Commit("c_share_icon");
      if (ShareManager* alive = self.get()) alive->SetAnimPage("close");
      SdkShare::EnterShare(1);
    });
  }
  // The listener is made once and kept, because ShareMgr recognises a listener by comparing this
  // handle: a repeated InitShare adds no second one, and OnDestroy can remove it.
  if (!_listener) {
    engine::Ref<ShareManager> self(this);
    _listener = sdk::bridge::interf::MakeShareListener(
        [self](ShareType t, int32_t rt, double rv, int32_t at, bool fs, bool cs, double wb) {
          if (ShareManager* alive = self.get()) alive->OnShareCallback(t, rt, rv, at, fs, cs, wb);
        });
  }
  // The order matters: AddListener may replay cached events at once, which needs the button and
  // label set above. CheckShare comes last, so the listener is in place for whatever the request
  // brings.
  SdkShare::AddListener(_listener);
  UpdateShareUi();
  SdkShare::CheckShare();
}

void ShareManager::SetAnimPage(const char* page) {
  ui::Component* button = _shareButton.get();
  if (button == nullptr) return;
  if (ui::Controller* anim = button->GetController("anim")) anim->SetSelectedPage(page);
}

void ShareManager::UpdateShareUi() {
  ui::Component* button = _shareButton.get();
  if (button == nullptr) return;
  // Must run before SetVisible: comparing the old visibility with the new switch logs the event
  // only when the button goes from hidden to shown, not on each balance update.
  if (!button->visible() && _fissionSwitchOpen) sdk::SdkTrack::Track512Commit("s_share_icon");
  button->SetVisible(_fissionSwitchOpen);
  if (ui::TextField* label = _shareLabel.get()) {
    label->SetText(
        Reward::RewardPresenter::Instance().ToString(RewardItemType::Cash, _withdrawBalance, true, true, -1));
  }
}

void ShareManager::OnShareCallback(ShareType shareType, int32_t rewardType, double /*rewardVal*/, int32_t /*animType*/,
                                   bool fissionSwitchOpen, bool /*crossSwitchOpen*/, double withdrawBalance) {
  switch (shareType) {
    case ShareType::StateChage:
      _fissionSwitchOpen = fissionSwitchOpen;
      _withdrawBalance = withdrawBalance;
      UpdateShareUi();
      break;
    case ShareType::IconAnim: SetAnimPage("open"); break;
    case ShareType::RewardAnim:
      // Does nothing without a button, but the timer for reward type 3 is set all the same; its
      // callback captures nothing, so it also fires after this component is gone.
      ShowFissionRewardEffect(_shareButton.get());
      // The SDK's reward type 3 asks for its share page again once the effect has played.
      if (rewardType == 3) Orvane::SPlayer::timer().SetTimer(2.f, [] { SdkShare::EnterShare(2); });
      break;
  }
}

void ShareManager::ShowFissionRewardEffect(ui::Object* targetIcon) {
  // The delayed step below uses the created icon without a null test, so an unknown icon address
  // has to stop here.
  if (targetIcon == nullptr || ui::Package::GetItemByURL(_showIconName) == nullptr || !ui::Stage::HasCurrent()) return;
  ui::Stage& stage = ui::Stage::Current();
  ui::Root* root = stage.root();
  ui::Vec2 centre{root->width() / 2.f, root->height() / 2.f};
  // The button's centre in root coordinates, taken once at the start: icons already launched do
  // not follow a button that moves.
  ui::Vec2 target = targetIcon->TransformPoint({targetIcon->width() / 2.f, targetIcon->height() / 2.f}, root);
  ui::Ref<ui::Object> rootRef(root);
  engine::Random& random = engine::Engine::Current().GetRandom();
  // Whole numbers from min to max, both included.
  auto fromTo = [&random](int min, int max) { return random.Range(min, max + 1); };
  for (int i = 0; i < 20; ++i) {
    // Directions come in steps of 20 degrees. 0 and 18 both point right, so that direction is
    // twice as likely as any other.
    float angle = 20.f * static_cast<float>(fromTo(0, 18)) * 3.14159265f / 180.f;
    float r1 = static_cast<float>(fromTo(8, 25));
    float r2 = static_cast<float>(fromTo(8, 25));
    float e = static_cast<float>(fromTo(-10, 10));
    float f = static_cast<float>(fromTo(-2, 4));
    // The icons scatter over a flat ellipse: 80 to 250 units sideways and 48 to 150 up or down,
    // plus a small jitter. With centre.x 540, angle 0, r1 8 and e 0, x becomes 620.
    ui::Vec2 scatter{centre.x + std::cos(angle) * r1 * 10.f + e, centre.y + std::sin(angle) * r2 * 6.f + f};
    std::string iconUrl = _showIconName;
    // Later icons start later and scatter more slowly. The last one (i = 19) waits 0.43 s,
    // scatters for 0.49 s and flies for 0.8 s, so it arrives at 1.72 s and has faded by 1.92 s,
    // just before the 2 s timer in OnShareCallback.
    float scatterTime = 0.2f + (0.1f + 0.01f * static_cast<float>(i));
    stage.tweens()
        .manager()
        .Empty(0.05f + 0.02f * static_cast<float>(i))
        .SetTarget(rootRef.key(), [rootRef] { return rootRef.alive(); })
        .OnComplete([centre, scatter, target, iconUrl, scatterTime] {
          if (!ui::Stage::HasCurrent()) return;
          ui::Stage& s = ui::Stage::Current();
          // The holder is what moves, fades and scales, while the icon only sits in it with a
          // centred pivot. It takes no touches, so the burst does not block the screen.
          auto* holder = ui::Create<ui::Component>();
          holder->SetTouchable(false);
          holder->SetFocusable(false);
          s.root()->AddChild(holder);
          holder->SetXY(centre.x, centre.y);
          ui::Object* icon = ui::Package::CreateObjectFromURL(iconUrl);
          icon->SetSize(128.f, 128.f);
          icon->SetPivot(0.5f, 0.5f, true);
          holder->AddChild(icon);
          ui::Ref<ui::Component> h(holder);
          ui::Ref<ui::Object> iconRef(icon);
          s.tweens()
              .Move(holder, scatter.x, scatter.y, scatterTime)
              .SetEase(tween::Ease::OutQuart)
              .OnComplete([h, iconRef, target] {
                // The holder or the stage may disappear during a tween, so each step of the chain
                // checks both again before starting the next.
                if (!h.alive() || !ui::Stage::HasCurrent()) return;
                ui::Tweens& tw = ui::Stage::Current().tweens();
                tw.Move(h.get(), target.x, target.y, 0.8f).SetEase(tween::Ease::OutQuart).OnComplete([h, iconRef] {
                  if (!h.alive() || !ui::Stage::HasCurrent()) return;
                  // An animated icon is frozen on its first frame for the final fade; a plain
                  // image fails the cast and is left alone.
                  if (auto* clip = dynamic_cast<ui::MovieClip*>(iconRef.get())) {
                    clip->SetPlaying(false);
                    clip->SetFrame(0);
                  }
                  ui::Tweens& t2 = ui::Stage::Current().tweens();
                  t2.Fade(h.get(), 0.f, 0.2f).SetEase(tween::Ease::Linear);
                  // The holder goes when the scale ends, 0.3 s after the fade began.
                  t2.Scale(h.get(), 2.f, 2.f, 0.3f).SetEase(tween::Ease::Linear).OnComplete([h] {
                    if (ui::Component* done = h.get()) done->Dispose();
                  });
                });
              });
        });
  }
}

void ShareManager::OnDestroy() {
  // ShareMgr loops over a copy of its list, so a listener removed in mid-round can still be
  // called; the weak reference inside it covers that. With the references below cleared,
  // SetAnimPage and UpdateShareUi do nothing.
  if (_listener) SdkShare::RemoveListener(_listener);
  _shareButton = nullptr;
  _shareLabel = nullptr;
}

}  // namespace Share
