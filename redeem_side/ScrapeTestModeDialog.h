#pragma once

// The scratch cards' test panel (test builds): the balance and ad rows of the redeem test
// panel, then the key count (typed or set), keys granted as from a level reward, the
// cooldown and record cleared, and the scratch dialog opened. Opened from the scratch
// dialog's test button.

#include <optional>
#include <string_view>

#include "redeem/TestPanel.h"

class ScrapeTestModeDialog : public TestPanelX<ScrapeTestModeDialog> {
 public:
  ScrapeTestModeDialog();

  static constexpr int kKeyCounts[] = {1, 3, 5, 10, 100};

  // A typed key count: a whole number from 0 up to the record's limit; anything else is
  // refused and stays for the tester to mend.
  static std::optional<int> ParseKeyCount(std::string_view text);

 protected:
  void AddRows() override;
};
