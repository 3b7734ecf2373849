#include "sdk/ShareMgr.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Sdk.h"
#include "support/SdkFixture.h"

namespace {

using namespace sdk::bridge;
using namespace sdk::bridge::interf;

// A bridge that records what the share manager sends and keeps the share callback, so a
// test can play the SDK's side.
class ShareBridge : public proxy::DefaultProxy {
 public:
  void On(const std::string& key) override { sent.push_back("On " + key); }
  void Jump(const std::string& key, const std::string& url) override { sent.push_back("Jump " + key + " " + url); }
  void SetKeyVal(const std::string& key, const std::string& val) override { sent.push_back(key + "=" + val); }
  void SetFissionListener(ShareAction action) override {
    ++listenerSets;
    sdk = std::move(action);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }
  std::vector<std::string> sent;
  ShareAction sdk;
  int listenerSets = 0;
};

// One delivered callback, as text.
std::string Text(ShareType t, int32_t rt, double rv, int32_t at, bool fs, bool cs, double wb) {
  std::ostringstream s;
  s << static_cast<int>(t) << " " << rt << " " << rv << " " << at << " " << fs << cs << " " << wb;
  return s.str();
}

struct Recorder {
  std::vector<std::string> got;
  ShareListener listener = MakeShareListener(
      [this](ShareType t, int32_t rt, double rv, int32_t at, bool fs, bool cs, double wb) {
        got.push_back(Text(t, rt, rv, at, fs, cs, wb));
      });
};

class ShareMgrTest : public ::testing::Test {
 protected:
  ShareMgrTest()
      : mgr(ShareMgr::Deps{[this] { return &bridge; }, [this] { return moneyMode; }, [this] { return auditMode; },
                           [this](AbAction a) { eid = std::move(a); }}) {}

  ShareBridge bridge;
  bool moneyMode = true;
  bool auditMode = false;
  AbAction eid;
  ShareMgr mgr;
};

TEST_F(ShareMgrTest, PermissionIsSentAndGatesTheFissionSwitch) {
  Recorder r;
  mgr.AddListener(r.listener);
  EXPECT_EQ(bridge.listenerSets, 1);
  bridge.sdk(ShareType::StateChage, -1, -1, -1, true, true, 2.5);
  EXPECT_EQ(r.got, (std::vector<std::string>{"2 -1 -1 -1 11 2.5"}));
  EXPECT_EQ(bridge.Take(), (std::vector<std::string>{"ShareAppSwitch=true"}));

  auditMode = true;
  bridge.sdk(ShareType::StateChage, -1, -1, -1, true, true, 3);
  EXPECT_EQ(r.got.back(), "2 -1 -1 -1 01 3") << "audit mode closes the fission switch whatever the SDK says";
  EXPECT_EQ(bridge.Take(), (std::vector<std::string>{"ShareAppSwitch=false"}));

  // A change of money mode reaches the listeners through the A/B group "eid".
  auditMode = false;
  ASSERT_TRUE(eid);
  (*eid)(false);
  EXPECT_EQ(r.got.back(), "2 -1 -1 -1 11 3");
}

TEST_F(ShareMgrTest, LateListenersGetTheCachedCallbacks) {
  Recorder first, late, again;
  mgr.AddListener(first.listener);
  ASSERT_TRUE(mgr.RemoveListener(first.listener));
  EXPECT_FALSE(mgr.RemoveListener(first.listener));

  bridge.sdk(ShareType::StateChage, -1, -1, -1, true, false, 7);
  bridge.sdk(ShareType::IconAnim, -1, -1, 4, true, false, 0);
  bridge.sdk(ShareType::RewardAnim, 3, 1.5, -1, true, false, 0);
  EXPECT_TRUE(first.got.empty());

  mgr.AddListener(late.listener);
  EXPECT_EQ(late.got, (std::vector<std::string>{"2 -1 -1 -1 10 7", "1 -1 -1 4 10 0", "0 3 1.5 -1 10 0"}));
  // Adding the same listener again replays nothing.
  mgr.AddListener(late.listener);
  EXPECT_EQ(late.got.size(), 3u);
  // The reward is celebrated once; state and icon are replayed to every newcomer.
  mgr.AddListener(again.listener);
  EXPECT_EQ(again.got, (std::vector<std::string>{"2 -1 -1 -1 10 7", "1 -1 -1 4 10 0"}));

  // A reward while someone listens goes to the listeners and is not kept.
  Recorder latest;
  bridge.sdk(ShareType::RewardAnim, 5, 2, -1, true, false, 0);
  EXPECT_EQ(late.got.back(), "0 5 2 -1 10 0");
  mgr.AddListener(latest.listener);
  EXPECT_EQ(latest.got.size(), 2u);
  EXPECT_EQ(bridge.listenerSets, 1);
}

TEST_F(ShareMgrTest, SettingsAndPageJumps) {
  mgr.CheckShare();
  mgr.EnterShare(2);
  mgr.setMainGameAndBaseWithdrawThreshold(7, 10.5, 1000);
  mgr.setFissionGameWithIDs({3, 1, 2});
  EXPECT_EQ(bridge.Take(), (std::vector<std::string>{
                               "On CheckShare", "Jump EnterShare 2",
                               R"(setMainGameAndBaseWithdrawThreshold={"mainGameID":7,"thresholdMoney":10.5,"money2Coin":1000.0})",
                               R"(setFissionGameWithIDs={"gameIDs":[3,1,2]})"}));
}

TEST(SdkShare, FacadeSendsThePermissionFirstAndLogs) {
  testsupport::SdkFixture sdk;
  engine::LogCapture log;
  Recorder r;
  // The desktop bridge reports a state as soon as the listener is set.
  SdkShare::AddListener(r.listener);
  ASSERT_EQ(r.got.size(), 1u);
  bool permission = ShareMgr::Instance().SharePermission();
  EXPECT_EQ(r.got[0], std::string("2 -1 -1 -1 ") + (permission ? "1" : "0") + "0 10");
  log.Clear();
  SdkShare::EnterShare(1);
  std::vector<std::string> lines;
  for (const auto& e : log.Entries()) {
    if (e.text.find("Fission--") != std::string::npos) lines.push_back(e.text);
  }
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("SdkMgr:Fission--SetShareAppSwitch:") + (permission ? "True" : "False"));
  EXPECT_EQ(lines[1].rfind("SdkMgr:Fission--网赚\\游戏币开关:", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("SdkMgr:Fission--审核模式:", 0), 0u) << lines[2];
  // The desktop bridge answers the share page with a reward, delivered to the listener.
  EXPECT_EQ(r.got.back(), std::string("0 2 0 1 ") + (permission ? "1" : "0") + "1 10");
  EXPECT_TRUE(SdkShare::RemoveListener(r.listener));
}

}  // namespace
