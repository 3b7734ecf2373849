#pragma once

// The lucky box's dialog: one page per state (the offer to reserve, the countdown to the next
// day, the level task with its claim, the queue), the box in the main game's colours and the
// prize line, shown only.

#include <string>

#include "economy/LuckyBoxPresenter.h"
#include "framework/SDialogManager.h"

class LuckyBoxDialog : public Orvane::SDialogX<LuckyBoxDialog> {
 public:
  // "HH:MM:SS" for a number of seconds within a day (below 0 reads as 0).
  static std::string CountdownText(long long seconds);

  void OnReserve();
  void OnClaim();
  // The page of the state now, and the texts that go with it.
  void Refresh();
  // Seconds from the game clock to the next local midnight.
  static long long SecondsToNewDay();

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void RefreshCountdown();

  double _lastRefresh = 0.0;
  bool _shaking = false;
};
