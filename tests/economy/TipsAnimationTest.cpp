// The pooled icon flight of the top layer: its timing, where the icons land, and a landed
// holder taken again by the next flight.
#include "economy/TipsAnimation.h"

#include <gtest/gtest.h>

#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "support/DialogStage.h"
#include "ui/Package.h"
#include "ui/Stage.h"

namespace {

constexpr const char* kIcon = "ui://Main/hintIcon";

struct FlightStage {
  FlightStage() {
    ui::Package::AddPackage("ui/Main");
    target = ui::Create<ui::Component>();
    target->SetSize(80, 60);
    target->SetPosition(300, 40);
    stage.root->AddChild(target);
  }
  int Count(const std::map<std::string, std::vector<ui::Ref<ui::Component>>>& pool) const {
    auto it = pool.find(kIcon);
    return it == pool.end() ? 0 : static_cast<int>(it->second.size());
  }
  testsupport::DialogStage stage;
  ui::Component* target = nullptr;
};

TEST(TipsAnimation, FliesAtMostTwentyIconsOneHundredthApartAndLandsThemOnTheTarget) {
  FlightStage f;
  TipsAnimation& tips = TipsAnimation::instance();
  tips.ShowFlyEffect(f.target, kIcon, 50, {100, 500});
  // Half steps between the due times: icon i is due 0.05 + 0.01 i s after the call.
  f.stage.Frames(9, 0.005f);  // 0.045 s: none yet
  EXPECT_EQ(f.Count(tips.showList), 0);
  f.stage.Frames(2, 0.005f);  // 0.055 s: the first
  EXPECT_EQ(f.Count(tips.showList), 1);
  f.stage.Frames(36, 0.005f);  // 0.235 s: nineteen
  EXPECT_EQ(f.Count(tips.showList), 19);
  f.stage.Frames(2, 0.005f);  // 0.245 s: the twentieth, 0.19 s after the first, and no more
  EXPECT_EQ(f.Count(tips.showList), 20);
  f.stage.Run(2.f, 0.02f);
  EXPECT_EQ(f.Count(tips.showList), 0);
  ASSERT_EQ(f.Count(tips.unuseList), 20);
  const ui::Vec2 centre =
      Orvane::SUiKitExtend::ConvertToTargetXY(f.target, Orvane::STopUILayer::instance(), 0.5f, 0.5f);
  for (const auto& holder : tips.unuseList[kIcon]) {
    ASSERT_NE(holder.get(), nullptr);
    EXPECT_NEAR(holder->x(), centre.x, 0.5f);
    EXPECT_NEAR(holder->y(), centre.y, 0.5f);
    EXPECT_FLOAT_EQ(holder->alpha(), 0.f);
  }

  // Nothing flies without a target or an icon that exists.
  tips.ShowFlyEffect(nullptr, kIcon, 3, {});
  tips.ShowFlyEffect(f.target, "ui://Main/noSuchIcon", 3, {});
  f.stage.Run(0.5f, 0.02f);
  EXPECT_EQ(f.Count(tips.showList), 0);
}

TEST(TipsAnimation, AHolderTakenAgainWhileItFadesStartsWholeAndStaysWhole) {
  FlightStage f;
  TipsAnimation& tips = TipsAnimation::instance();
  tips.ShowFlyEffect(f.target, kIcon, 1, {100, 500});
  // Until the landing: 0.05 s wait, 0.3 s burst, 0.8 s flight.
  for (int i = 0; i < 200 && f.Count(tips.unuseList) == 0; ++i) f.stage.Frames(1, 0.01f);
  ASSERT_EQ(f.Count(tips.unuseList), 1);
  ui::Ref<ui::Component> landed = tips.unuseList[kIcon].front();
  f.stage.Frames(5, 0.01f);  // its fade and scale under way
  ASSERT_LT(landed->alpha(), 1.f);

  tips.ShowFlyEffect(f.target, kIcon, 1, {});
  f.stage.Frames(6, 0.01f);  // taken again
  ASSERT_EQ(f.Count(tips.showList), 1);
  EXPECT_EQ(tips.showList[kIcon].front().key(), landed.key());
  EXPECT_EQ(f.Count(tips.unuseList), 0);
  f.stage.Frames(30, 0.01f);  // past the old fade's and scale's end
  EXPECT_FLOAT_EQ(landed->alpha(), 1.f);
  EXPECT_FLOAT_EQ(landed->scaleX(), 1.f);
  EXPECT_EQ(Orvane::STopUILayer::instance()->numChildren(), 1);
}

}  // namespace
