#pragma once

// The redeem guide's step numbers, as stored in XRedeemData::guideId, and their order.

#include <array>

struct XRedeemGuideId {
  static constexpr int gid1001 = 1001;  // the top bar's redeem button, every layout but 5
  static constexpr int gid2001 = 2001;  // 2001 to 2005: layouts 1, 2 and 4
  static constexpr int gid2002 = 2002;
  static constexpr int gid2003 = 2003;
  static constexpr int gid2004 = 2004;
  static constexpr int gid2005 = 2005;
  static constexpr int gidV3_3002 = 3002;  // 3002 to 3006: layouts 3 and 6
  static constexpr int gidV3_3003 = 3003;
  static constexpr int gidV3_3004 = 3004;
  static constexpr int gidV3_3005 = 3005;
  static constexpr int gidV3_3006 = 3006;
  // Layout 5: 0, then 5001 to 5013.
  static constexpr std::array<int, 14> gidV5_id = {0,    5001, 5002, 5003, 5004, 5005, 5006,
                                                   5007, 5008, 5009, 5010, 5011, 5012, 5013};
  static constexpr int gidV5_last = 5013;

  // The step after `guideId` in the current layout (the guide dialog's order).
  static int GetNextGuideId(int guideId);
  // The same for a given layout: in 3 and 6, 1001 leads to 3002; elsewhere 1001 leads to
  // 2001 and 2002 to 2004 (2003 is never reached this way); any other step to the next number.
  static int GetNextGuideId(int guideId, int layout);
};
