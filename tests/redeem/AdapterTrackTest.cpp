/*
 * Checks how the redeem feature reads the wallet, counts rewards and reports events. Each test
 * starts with a RedeemFixture, then sets balances, level, version or chosen game, and reads the
 * results back from the adapter, the reward helper or the captured log. Those settings are shared
 * state, so they must be made before the calls that depend on them. Amounts are kept in atoms,
 * 10000 to one unit, and turned into units for display.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "economy/CalcPresenter.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "support/RedeemFixture.h"

namespace {

using testsupport::RedeemFixture;
using testsupport::TrackLine;
using Json = nlohmann::ordered_json;
using G = RedeemGameType;

TEST(RedeemAdapter, TheGamesAdapterReadsTheWalletCoefficientsAndLevels) {
  RedeemFixture f;
  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  EXPECT_NE(dynamic_cast<XRedeemConfigAdapter*>(&adapter), nullptr);
  EXPECT_EQ(&XRedeemHelper::configAdapter(), &adapter) << "chosen once per session";

  // The first level counts as none completed, hence 0 of 3 in the text.
  LevelPresenter::Instance().SetLevelNum(1);
  EXPECT_EQ(adapter.TaskTargetCurrentValue(), 0);
  EXPECT_EQ(adapter.taskProgressStr(), "LV 0/3");
  // Through the shipped tables (as the coefficient tests of the economy read them).
  RedeemFixture::Balances(900000, 5000);
  // 900000 gold gives a progress of 3000, one for every 300 gold, while the diamonds pass through
  // unchanged.
  EXPECT_DOUBLE_EQ(adapter.goldProgress(), 3000);
  EXPECT_DOUBLE_EQ(adapter.diamondProgress(), 5000);
  EXPECT_DOUBLE_EQ(adapter.goldRewardCoef(), 1.0);
  EXPECT_DOUBLE_EQ(adapter.diamondRewardCoef(), 0.7);
  EXPECT_EQ(adapter.diamondRewardCoef(), CalcPresenter::Instance().GetDiamondRatio());

  // Gold and diamond icons come from the game's own package, and a key has none here. The base
  // adapter in the next test answers differently: it has a key icon and takes the version 5 task
  // icon from another package.
  EXPECT_EQ(adapter.GetRewardTypeIcon(GameOutType::Gold), "ui://Main/金币");
  EXPECT_EQ(adapter.GetRewardTypeIcon(GameOutType::Diamond), "ui://Main/钻石");
  EXPECT_EQ(adapter.GetRewardTypeIcon(GameOutType::Key), "");
  RedeemFixture::redeem().set_xRedeemVersion(5);
  EXPECT_EQ(adapter.GetRewardTypeIcon(GameOutType::Task), "ui://XCommon/ico_Task");
}

TEST(RedeemAdapter, WithoutAGameAdapterTheBaseIsUsedWithAWarning) {
  RedeemFixture f;
  // Static because adapterTable keeps just a pointer to it, so the vector must outlive this
  // function.
  static const std::vector<XRedeemConfigAdapterFactory> failing = {
      []() -> std::unique_ptr<XRedeemConfigAdapterBase> { throw std::runtime_error("no adapter here"); }};
  // Has to come before the first configAdapter() call, since the adapter is chosen once per
  // session. The factory's exception does not reach the caller: its text is logged as an error and
  // the base adapter takes over with a warning.
  XRedeemHelper::adapterTable = &failing;
  engine::LogCapture log;
  XRedeemConfigAdapterBase& base = XRedeemHelper::configAdapter();
  EXPECT_EQ(dynamic_cast<XRedeemConfigAdapter*>(&base), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no adapter here"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, XRedeemHelper::kNoAdapterWarning));
  // The base knows no level and reports -1, which goes into the text as it is.
  EXPECT_EQ(base.TaskTargetCurrentValue(), -1);
  EXPECT_EQ(base.taskProgressStr(), "LV -1/3");
  EXPECT_DOUBLE_EQ(base.diamondRewardCoef(), 0.000001);
  RedeemFixture::Balances(30, 1);
  // 30 gold is 300000 atoms, so the progress is 300000 / 3000000 = 0.1.
  EXPECT_DOUBLE_EQ(base.goldProgress(), 300000.0 / 3000000.0);
  EXPECT_EQ(base.GetRewardTypeIcon(GameOutType::Key), "ui://XCommon/ico_Key");
  EXPECT_EQ(base.GetRewardTypeIcon(GameOutType::Skin), "ui://XCommon/ico_Skin");
  RedeemFixture::redeem().set_xRedeemVersion(5);
  EXPECT_EQ(base.GetRewardTypeIcon(GameOutType::Task), "ui://XRedeemV5/ico_Task");
  EXPECT_EQ(base.GetRewardTypeIcon(GameOutType::Double), "");
}

TEST(RedeemWallet, KindsUnitsAndTexts) {
  RedeemFixture f;
  // The integer amount is in whole units: 12 becomes 120000 atoms. Fractions are scaled and cut
  // off, so 0.00005 gives 0.5 and thus 0 atoms, and 1.99999 gives 19999.
  XRedeemRewardUtil::AddReward(GameOutType::Gold, std::int64_t{12}, false);
  XRedeemRewardUtil::AddReward(GameOutType::Diamond, 0.00005, true);   // half an atom: nothing
  XRedeemRewardUtil::AddReward(GameOutType::Diamond, 1.99999, false);  // truncated, no bias
  XRedeemRewardUtil::AddRewardAtom(GameOutType::Task, 50000, false);
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 120000);
  EXPECT_EQ(XRedeemRewardUtil::diamondAtom(), 19999);
  // These kinds have no balance to spend: even an amount of 0 is not held, and the task atoms
  // added above change nothing.
  for (GameOutType kind : {GameOutType::Task, GameOutType::Skin, GameOutType::Key, GameOutType::Double}) {
    EXPECT_FALSE(XRedeemRewardUtil::HasRewardAtom(kind, 0)) << GameOutTypeName(kind);
    EXPECT_FALSE(XRedeemRewardUtil::CostRewardAtom(kind, 1)) << GameOutTypeName(kind);
  }
  EXPECT_TRUE(XRedeemRewardUtil::HasRewardAtom(GameOutType::Gold, 120000));
  EXPECT_FALSE(XRedeemRewardUtil::HasRewardAtom(GameOutType::Gold, 120001));
  // A cost of 0 is refused, as is one atom more than the balance. Neither refusal takes anything,
  // since the 20000 spent next leaves exactly 100000.
  EXPECT_FALSE(XRedeemRewardUtil::CostRewardAtom(GameOutType::Gold, 0));
  EXPECT_FALSE(XRedeemRewardUtil::CostRewardAtom(GameOutType::Gold, 120001));
  EXPECT_TRUE(XRedeemRewardUtil::CostRewardAtom(GameOutType::Gold, 20000));
  EXPECT_EQ(XRedeemRewardUtil::goldAtom(), 100000);
  EXPECT_EQ(XRedeemRewardUtil::ToAtomUnit(7), 70000);
  EXPECT_EQ(XRedeemRewardUtil::ToGoldAtomString(12345670000), "1,234,567");
  EXPECT_EQ(XRedeemRewardUtil::ToGoldString(2.99999), "2");
  EXPECT_EQ(XRedeemRewardUtil::ToDiamondString(std::int64_t{1500}), "1,500");
  EXPECT_EQ(XRedeemRewardUtil::goldStr(), "10");
}

// Event names and values through the SDK's own record of sent events.
TEST(RedeemTracking, NamesAndValues) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  p.SetFirstSelectGame(G::FF);
  engine::LogCapture log;
  RedeemEventTrack::ClickRedeem(6, 1);
  RedeemEventTrack::ShowRedeem();
  // The same reward kind is coded differently by the two calls: a key is sent as 5 by the first
  // and as 4 by the V5 one, where a diamond is 2.
  RedeemEventTrack::ShowRedeemOk(G::RB, GameOutType::Key);
  RedeemEventTrack::ShowRedeemOkV5(G::RB, GameOutType::Key);
  RedeemEventTrack::ShowRedeemOkV5(G::RB, GameOutType::Diamond);
  RedeemEventTrack::EnterRedeemNewGuide();
  RedeemEventTrack::ChooseNextGame(G::ML, G::CD);
  RedeemEventTrack::SubmitReselectMainGame(G::FF);
  // Moves the choice to ML and back to FF between two equal submits; the second value sent goes
  // from 2 to 1.
  p.SetFirstSelectGame(G::ML);
  p.SetFirstSelectGame(G::FF);
  RedeemEventTrack::SubmitReselectMainGame(G::FF);
  RedeemEventTrack::ShowGuide(3003);
  RedeemEventTrack::ShowGuide(2001);
  RedeemEventTrack::TrackGuideEventV5_Session(2);
  RedeemEventTrack::TrackGuideEventV5_Session(7);
  RedeemEventTrack::ClickDouble(2);
  // The expected events in sending order. There is one more than there are calls: an
  // exchange_guide_v6_5 event without values comes between the two yxb_show_guide ones.
  const std::pair<const char*, const char*> sent[] = {
      {"c_redeem", "eb_key1,6#eb_key2,1#"},
      {"s_redeem", "eb_key1,6#"},
      {"d_redeem_sus", "eb_key1,RB#eb_key2,5#"},
      {"d_redeem_sus", "eb_key1,RB#eb_key2,4#"},
      {"d_redeem_sus", "eb_key1,RB#eb_key2,2#"},
      {"s_new_gift", "eb_key1,FF#"},
      {"choose_next_game", "eb_key1,ML#eb_key2,CD#"},
      {"reselect_game", "eb_key1,FF#eb_key2,2#"},
      {"reselect_game", "eb_key1,FF#eb_key2,1#"},
      {"yxb_show_guide", "eb_key1,3003#"},
      {"exchange_guide_v6_5", ""},
      {"yxb_show_guide", "eb_key1,2001#"},
      {"second_lead", ""},
      {"third_lead", ""},
      {"d_redeem", "eb_key1,2#"},
  };
  std::vector<std::string> lines;
  for (const auto& e : log.Entries()) {
    // Cuts off whatever stands before the marker, so that each line can be compared whole; other
    // log entries are skipped.
    if (e.text.find("--Track-eventName:") != std::string::npos) lines.push_back(e.text.substr(e.text.find("--Track-")));
  }
  // Must stop the test on a mismatch, because the loop below indexes the expected array by the
  // number of captured lines.
  ASSERT_EQ(lines.size(), std::size(sent));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], TrackLine(sent[i].first, sent[i].second)) << i;
  EXPECT_FALSE(log.Contains("RedeemEventTrack->")) << "nothing of its own is logged with logging off";

  Orvane::Util::IsLog = true;
  const sdk::TrackPairs extra = {{"k", "v"}};
  // The missing second value appears as null in the class's own log line but is left out of the
  // sent event, where the extra pair follows under its own key.
  RedeemEventTrack::Track512("e", std::string("a"), std::nullopt, &extra);
  EXPECT_TRUE(log.Contains("RedeemEventTrack->Statics512:e,  key1=a, null, arg:[k=v]"));
  EXPECT_TRUE(log.Contains(TrackLine("e", "eb_key1,a#k,v#")));
  Orvane::Util::IsLog = false;
}

TEST(RedeemTracking, TheAdaptersClickCalls) {
  RedeemFixture f;
  engine::LogCapture log;
  // Both clicks send the same event name and differ in the value, 4 for redeem and 5 for the skin
  // chip.
  XRedeemConfigAdapter::Track_ClickRedeem();
  XRedeemConfigAdapter::Track_ClickSkinChip();
  EXPECT_TRUE(log.Contains(TrackLine("c_index", "eb_key1,4#")));
  EXPECT_TRUE(log.Contains(TrackLine("c_index", "eb_key1,5#")));
  EXPECT_EQ(XRedeemConfigAdapter::skinChipVideoId().Name, "ji_skin");
  EXPECT_EQ(XRedeemConfigAdapter::skinChipFullId().Name, "fl_skin");
}

}  // namespace
