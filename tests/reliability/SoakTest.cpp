// One million frames of the game on its shipped assets and a real store, without a window:
// level after level, every other one solved and its reward claimed at the dialog, the others
// skipped at the top bar, as a player taps them. Memory stays flat once warmed up.
#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "economy/LuckyBoxDialog.h"
#include "economy/NewbieTaskDialog.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/EvaluateDialog.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "levels/GameControllers.h"
#include "redeem_side/BlindboxDialog.h"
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

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using testsupport::RoadStage;

constexpr long kFrames = 1'000'000;
// Memory is sampled every kSample frames; the first kWarmUp frames fill the allocator's
// caches, the quarantine, SQLite's page cache and the level templates' parse caches.
constexpr long kSample = 10'000;
constexpr long kWarmUp = 200'000;
constexpr long kWindow = 100'000;
// "Flat", two ways. Resident memory: after the warm-up no sample lies more than
// kResidentToleranceMb above the one at its end; that covers the allocator's own caches and
// the quarantine's churn (a few MB here), and catches a leak of some 16 bytes a frame. Live
// heap (the allocator's count of bytes in use, quarantine excluded, so free of that noise):
// the lowest sample of the last window lies at most kHeapToleranceKb above the lowest of the
// first, which catches some 15 bytes kept per level (about 2,200 levels follow the warm-up).
constexpr double kResidentToleranceMb = 12.0;
constexpr double kHeapToleranceKb = 32.0;

// The heap's live bytes: under AddressSanitizer its own count, else the C library's.
double LiveHeapKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / 1024.0;
#else
  return static_cast<double>(mallinfo2().uordblks) / 1024.0;
#endif
}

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
    if (++frames % kSample != 0) return;
    // The log of the whole run would be a leak of the test's own: errors fail it, the rest
    // is dropped chunk by chunk, before each sample.
    if (log) {
      for (const engine::LogEntry& e : log->Entries()) {
        if (e.level >= engine::LogLevel::Error) ADD_FAILURE() << "frame " << frames << ": " << e.text;
      }
      log->Clear();
    }
    resident.push_back(ResidentMb());
    heap.push_back(LiveHeapKb());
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
  std::optional<engine::LogCapture> log;  // from the main scene on (it keeps the console quiet)
  long frames = 0;
  std::vector<double> resident;  // MB
  std::vector<double> heap;      // KB
};

LevelPresenter& Level() { return LevelPresenter::Instance(); }

TEST(Soak, AMillionFramesThroughSkipsAndClaimsKeepMemoryFlat) {
  const auto start = std::chrono::steady_clock::now();
  bt_test::ScratchDir dir;
  Soak soak(dir.path());
  soak.game.OpenMain();
  soak.log.emplace();
  GameSdk::AdSdkPresenter::Instance().Test_FREE_VIDEO = true;  // a paid skip's video pays at once
  ASSERT_TRUE(soak.Until([] { return MainScene::Instance != nullptr && MainScene::Instance->GetTopView(); }, 600));
  TopView* bar = MainScene::Instance->GetTopView();
  auto& wallet = Reward::RewardPresenter::Instance();

  int claims = 0, skips = 0;
  while (soak.frames < kFrames) {
    const int level = Level().LevelNum();
    SCOPED_TRACE("level " + std::to_string(level) + " at frame " + std::to_string(soak.frames));
    // Five seconds on the level, as a player reads it. Most frames are such frames: loading a
    // level costs as much as a hundred of them, and a million frames must fit the test's time.
    for (int i = 0; i < 300; ++i) soak.Frame();
    // What opens by itself on the road, the player closes: the rating prompt after the first
    // and third chest, the newbie tasks once a task is done, the lucky box's offer.
    auto closeIfOpen = [&soak](Orvane::SDialog* prompt, const char* closePath) {
      if (prompt == nullptr) return;
      ASSERT_TRUE(soak.Until([prompt] { return prompt->touchable(); }, 600));
      soak.Tap(prompt->contentPane()->GetChildByPath(closePath));
      ASSERT_TRUE(soak.Until([] { return Orvane::SDialogManager::instance().dialogCount() == 0; }, 600));
      for (int i = 0; i < 60; ++i) soak.Frame();  // its closing animation takes touches
    };
    // One may wait its turn behind another (a second after the last closes).
    auto& dialogs = Orvane::SDialogManager::instance();
    for (int round = 0; round < 8 && (dialogs.dialogCount() > 0 || dialogs.waitListCount() > 0); ++round) {
      if (dialogs.dialogCount() == 0) {
        for (int i = 0; i < 90; ++i) soak.Frame();
        continue;
      }
      closeIfOpen(dialogs.GetDialog<Dialogs::EvaluateDialog>(), "node.btnClose");
      closeIfOpen(dialogs.GetDialog<NewbieTaskDialog>(), "n0.btnClose");
      closeIfOpen(dialogs.GetDialog<LuckyBoxDialog>(), "btnClose");
      if (HasFatalFailure()) return;
    }
    // The blind box, full after its play seconds, opens by itself some levels later: the
    // player leaves it closed, and it comes again a few levels on.
    if (auto* box = Orvane::SDialogManager::instance().GetDialog<BlindboxDialog>()) {
      ASSERT_TRUE(soak.Until([box] { return box->touchable(); }, 600));
      soak.Tap(box->contentPane()->GetChild("btnBack"));
      ASSERT_TRUE(soak.Until([] { return Orvane::SDialogManager::instance().dialogCount() == 0; }, 600));
      for (int i = 0; i < 60; ++i) soak.Frame();
    }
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

  // Per window of kWindow frames after the warm-up: the highest resident size, and the
  // lowest live heap (the level on screen at a sample adds its own objects; the lowest of a
  // window is taken on one of the smallest levels, so a window's minimum moves only when
  // something stays behind).
  const size_t perWindow = kWindow / kSample, first = kWarmUp / kSample;
  ASSERT_EQ(soak.resident.size(), static_cast<size_t>(kFrames / kSample));
  std::vector<double> residentPeak, heapLow;
  for (size_t w = first; w + perWindow <= soak.resident.size(); w += perWindow) {
    residentPeak.push_back(*std::max_element(soak.resident.begin() + static_cast<long>(w),
                                             soak.resident.begin() + static_cast<long>(w + perWindow)));
    heapLow.push_back(*std::min_element(soak.heap.begin() + static_cast<long>(w),
                                        soak.heap.begin() + static_cast<long>(w + perWindow)));
  }
  const double residentBase = soak.resident[first - 1];
  std::string residentCurve, heapCurve;
  char cell[32];
  for (size_t w = 0; w < heapLow.size(); ++w) {
    std::snprintf(cell, sizeof cell, " %.1f", residentPeak[w]);
    residentCurve += cell;
    std::snprintf(cell, sizeof cell, " %.0f", heapLow[w]);
    heapCurve += cell;
  }
  std::printf(
      "soak: %ld frames, %d claims, %d skips in %.1f s\n"
      "  resident after the warm-up %.1f MB; highest per 100k frames:%s MB\n"
      "  live heap, lowest per 100k frames:%s KB\n",
      soak.frames, claims, skips, seconds, residentBase, residentCurve.c_str(), heapCurve.c_str());
  EXPECT_LE(*std::max_element(residentPeak.begin(), residentPeak.end()) - residentBase, kResidentToleranceMb)
      << "resident memory grew with the frames after the warm-up";
  // The windows' minima move a little with what happens to be open at their lowest sample
  // (a dialog that opened by itself, a card on screen), up and down; what stays behind lifts
  // every later window, so the lowest of the later half is held against the earlier half's.
  const auto half = static_cast<long>(heapLow.size() / 2);
  const double earlyLow = *std::min_element(heapLow.begin(), heapLow.begin() + half);
  const double lateLow = *std::min_element(heapLow.begin() + half, heapLow.end());
  EXPECT_LE(lateLow - earlyLow, kHeapToleranceKb)
      << "live heap grew with the frames after the warm-up: something is kept per frame or per level";
  EXPECT_GT(claims, 100);
  EXPECT_GT(skips, 100);
}

}  // namespace
