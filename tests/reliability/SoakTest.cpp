// One million frames of the game on its shipped assets and a real store, without a window:
// level after level, every other one solved and its reward claimed at the dialog, the others
// skipped at the top bar, as a player taps them. Resident memory stays flat once warmed up.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "levels/GameControllers.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "support/ScreenTaps.h"

// AddressSanitizer keeps freed blocks in a quarantine (256 MB by default) before it reuses
// them, so under it resident memory climbs for as long as the quarantine fills, whatever the
// game does. Here the quarantine is small enough to be full long before the warm-up ends, yet
// large enough to catch a use after free within the last frames. ASAN_OPTIONS given at run
// time still take precedence.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:thread_local_quarantine_size_kb=256"; }

namespace {

using testsupport::RoadStage;

constexpr long kFrames = 1'000'000;
// Memory is sampled every kSample frames; the first kWarmUp frames fill the allocator's
// caches, the quarantine, SQLite's page cache and the level templates' parse caches.
constexpr long kSample = 10'000;
constexpr long kWarmUp = 200'000;
// "Flat": after the warm-up, no sample lies more than this above the one at its end. A leak
// of 16 bytes a frame or 2 KB a level would pass it; the tolerance covers allocator and
// heap-arena noise, which stays within a few MB.
constexpr double kToleranceMb = 12.0;

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Soak {
  explicit Soak(const std::filesystem::path& dir) : game(dir) {}

  void Frame() {
    game.Frames(1);
    if (++frames % kSample == 0) {
      samples.push_back(ResidentMb());
      // The log of the whole run would be a leak of the test's own: errors fail it, the
      // rest is dropped chunk by chunk.
      for (const engine::LogEntry& e : log.Entries()) {
        if (e.level >= engine::LogLevel::Error) ADD_FAILURE() << "frame " << frames << ": " << e.text;
      }
      log.Clear();
    }
  }
  // Runs frames until `done` holds; false when `limit` frames pass first.
  template <class Done>
  bool Until(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Tap(const ui::Object* obj) {
    testsupport::TapCentre(game.input(), obj);
    Frame();
    Frame();
  }

  RoadStage game;
  engine::LogCapture log;
  long frames = 0;
  std::vector<double> samples;
};

LevelPresenter& Level() { return LevelPresenter::Instance(); }

TEST(Soak, AMillionFramesThroughSkipsAndClaimsKeepResidentMemoryFlat) {
  const auto start = std::chrono::steady_clock::now();
  bt_test::ScratchDir dir;
  Soak soak(dir.path());
  soak.game.OpenMain();
  GameSdk::AdSdkPresenter::Instance().Test_FREE_VIDEO = true;  // a paid skip's video pays at once
  ASSERT_TRUE(soak.Until([] { return MainScene::Instance != nullptr && MainScene::Instance->GetTopView(); }, 600));
  TopView* bar = MainScene::Instance->GetTopView();
  auto& wallet = Reward::RewardPresenter::Instance();

  int claims = 0, skips = 0;
  while (soak.frames < kFrames) {
    const int level = Level().LevelNum();
    SCOPED_TRACE("level " + std::to_string(level) + " at frame " + std::to_string(soak.frames));
    // A moment on the level, as a player reads it.
    for (int i = 0; i < 30; ++i) soak.Frame();
    if ((claims + skips) % 2 == 0) {
      ASSERT_NE(GameControllers::Instance, nullptr);
      GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
      Dialog_LevelReward* dialog = nullptr;
      ASSERT_TRUE(soak.Until(
          [&dialog] {
            dialog = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>();
            return dialog != nullptr && dialog->touchable();
          },
          600))
          << "no reward dialog after the verdict";
      const int64_t gold = wallet.goldAtom();
      const int64_t paid = Reward::RewardPresenter::ToAtomUnit(dialog->info().goldAmount());
      testsupport::TapChild(soak.game.input(), dialog->contentPane(), "btnClaim");
      soak.Frame();
      ASSERT_EQ(wallet.goldAtom() - gold, paid) << "the claim did not pay what the dialog showed";
      ++claims;
    } else {
      soak.Tap(bar->btn_Skip.get());
      ++skips;
    }
    ASSERT_TRUE(soak.Until([level] { return Level().LevelNum() == level + 1 && !Level().IsDone(); }, 600))
        << "the next level did not come; dialogs open: " << Orvane::SDialogManager::instance().dialogCount();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const size_t warm = kWarmUp / kSample - 1;
  ASSERT_GT(soak.samples.size(), warm + 1);
  const double base = soak.samples[warm];
  const double peak = *std::max_element(soak.samples.begin() + static_cast<long>(warm), soak.samples.end());
  std::string curve;
  for (size_t i = 0; i < soak.samples.size(); i += 10) curve += " " + std::to_string(static_cast<int>(soak.samples[i]));
  std::printf("soak: %ld frames, %d claims, %d skips in %.1f s; resident %.1f MB after warm-up, peak %.1f MB, end %.1f MB "
              "(every 100k frames:%s MB)\n",
              soak.frames, claims, skips, seconds, base, peak, soak.samples.back(), curve.c_str());
  EXPECT_LE(peak - base, kToleranceMb) << "resident memory grew with the frames after the warm-up";
  EXPECT_GT(claims, 100);
  EXPECT_GT(skips, 100);
}

}  // namespace
