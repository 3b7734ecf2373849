#include "redeem/XRedeemTestModeDialog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/LanguageMgr.h"
#include "framework/SAssetsManager.h"
#include "framework/SDataManager.h"
#include "framework/SDialogManager.h"
#include "framework/SGameCoreAbManager.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/DefaultProxy.h"

namespace {

const char* Bool(bool v) { return v ? "True" : "False"; }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

// A leading '+' is allowed as a sign; from_chars takes only '-'.
std::string_view DropPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+' && (text.size() == 1 || text[1] != '-')) text.remove_prefix(1);
  return text;
}

// The test game list under `key` of the test A/B values: "" while absent.
std::string TestJsonText(const char* key) {
  const auto& json = GameAbData::testJson();
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

void RaiseUpdateRewardUi() {
  XRedeemPresenter::Instance().listener.EmitEvent(XRedeemPresenter::EventType::OnUpdateRewardUi);
}

std::int64_t AtomsOf(GameOutType type) {
  return type == GameOutType::Gold ? XRedeemRewardUtil::goldAtom() : XRedeemRewardUtil::diamondAtom();
}

}  // namespace

XRedeemTestModeDialog::XRedeemTestModeDialog() : TestPanel(XRedeemHelper::commonPkg) {}

// [SECTION] Parsing

std::optional<int> XRedeemTestModeDialog::ParseInteger(std::string_view text) {
  text = DropPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> XRedeemTestModeDialog::ParseAmountAtoms(std::string_view text) {
  text = DropPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  // "inf" and "nan" are words, not amounts; from_chars would take them.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  const double atoms = value * 10000;
  // Beyond what a balance may hold the conversion would not be defined, nor the balance
  // storable.
  if (!(std::fabs(atoms) <= Reward::RewardData::kMaxAtoms)) return std::nullopt;
  return static_cast<std::int64_t>(atoms);
}

std::int64_t XRedeemTestModeDialog::ButtonAtoms(float amount) {
  const float atoms = amount * 10000.f;
  return static_cast<std::int64_t>(atoms);
}

std::string XRedeemTestModeDialog::ShortestText(float value) {
  std::array<char, 64> buf{};
  // Written out ("100000", not "1e+05"): the button amounts read as amounts.
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

std::string XRedeemTestModeDialog::ShortestText(double value) {
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

// [SECTION] Numeric configuration

void XRedeemTestModeDialog::SetNumVersionAndRestartApp(int testVersion) {
  SwitchNumVersion(testVersion,
                   SAssetsManager::instance().LoadJsonMetaAsset("game_core_config_" + std::to_string(testVersion)));
}

bool XRedeemTestModeDialog::SwitchNumVersion(int testVersion, const std::optional<std::string>& text) {
  if (!text) {
    BigTips::ShowTips("本地数值文件错误：game_core_config_" + std::to_string(testVersion));
    return false;
  }
  // Records changed in this frame must not be written back over the cleared store.
  for (const auto& option : Orvane::SDataManager::Options()) option->isDirty = false;
  engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
  prefs.DeleteAll();
  prefs.SetString(SGameCoreAbManager::kAbGameCoreData, Orvane::Base64Encode(*text));
  prefs.SetInt(SGameCoreAbManager::kPlayCoreDataVersion, testVersion);
  prefs.Save();
  engine::Log::Info("test panel: numeric configuration " + std::to_string(testVersion) + " stored; quitting");
  engine::Engine::Current().Quit();
  return true;
}

// [SECTION] Rows

void XRedeemTestModeDialog::AddRows() {
  const auto& config = CoreDataPresenter::GameCoreConfig();
  _numVersion = config.version;
  _numSubVersion = config.subVersion;
  _numMinSubVersion = config.minSubVersion;

  AddVersionRows();
  AddNumVersionRows();
  AddBalanceRows(*this, GameOutType::Diamond);
  AddBalanceRows(*this, GameOutType::Gold);
  AddLine("=================================");
  AddFeatureRows();
  AddSkinChipRows();
  AddGameListRows();
  AddKeyRows();
}

void XRedeemTestModeDialog::AddVersionRows() {
  AddLine([] { return "游戏币版本:V" + std::to_string(XRedeemPresenter::Instance().xRedeemVersion()); });
  for (int version : XRedeemPresenter::supportVersions) {
    AddTestBtn(
        "游戏币版本=" + std::to_string(version),
        [version] {
          XRedeemPresenter::Instance().set_xRedeemVersion(version);
          Orvane::SDialogManager::instance().CloseAllDialog();
        },
        true);
  }
}

void XRedeemTestModeDialog::AddNumVersionRows() {
  AddLine([this] {
    return "数值版本:" + std::to_string(_numVersion) + "_" + std::to_string(_numSubVersion) + "_" +
           std::to_string(_numMinSubVersion);
  });
  ui::TextInput* input = AddTestInput("输入数值版本=");
  ui::Ref<ui::TextInput> ref(input);
  input->onFocusOut().Add([ref] {
    ui::TextInput* in = ref.get();
    if (in == nullptr) return;
    if (auto version = ParseInteger(in->text())) SetNumVersionAndRestartApp(*version);
  });
  for (int version : kNumVersions) {
    AddTestBtn("数值版本=" + std::to_string(version), [version] { SetNumVersionAndRestartApp(version); });
  }
}

void XRedeemTestModeDialog::AddBalanceRows(TestPanel& panel, GameOutType type) {
  const bool gold = type == GameOutType::Gold;
  panel.AddLine([gold] {
    auto& adapter = XRedeemHelper::configAdapter();
    return gold ? "金币:" + XRedeemRewardUtil::goldStr() + ", 万分比:" + ShortestText(adapter.goldProgress())
                : "钻石:" + XRedeemRewardUtil::diamondStr() + ", 万分比:" + ShortestText(adapter.diamondProgress());
  });
  for (float amount : kAmounts) {
    const std::string shown =
        gold ? XRedeemRewardUtil::ToGoldString(static_cast<double>(amount)) : ShortestText(amount);
    panel.AddTestBtn((gold ? "+金币: " : "+钻石: ") + shown, [type, amount] {
      XRedeemRewardUtil::AddRewardAtom(type, ButtonAtoms(amount), false);
      RaiseUpdateRewardUi();
    });
  }
  panel.AddTestBtn(gold ? "金币清零" : "钻石清零", [type] {
    XRedeemRewardUtil::AddRewardAtom(type, -AtomsOf(type), false);
    RaiseUpdateRewardUi();
  });
  ui::TextInput* input = panel.AddTestInput(gold ? "输入金币=" : "输入钻石=");
  ui::Ref<ui::TextInput> ref(input);
  auto apply = [ref, type] {
    ui::TextInput* in = ref.get();
    if (in == nullptr) return;
    // Text that does not parse stays for the tester to mend.
    auto atoms = ParseAmountAtoms(in->text());
    if (!atoms) return;
    XRedeemRewardUtil::AddRewardAtom(type, *atoms - AtomsOf(type), false);
    in->SetText("");
  };
  input->onSubmit().Add(apply);
  input->onFocusOut().Add(apply);
}

void XRedeemTestModeDialog::AddFeatureRows() {
  AddTestBtn(
      "打开游戏选择",
      [] {
        Orvane::SDialogManager::instance().CloseAllDialog();
        XRedeemPresenter::Instance().ClearSelectGameData_Test();
        RedeemInitMgr::OpenSelectGameDialog();  // no game is chosen now
      },
      true);
  AddTestBtn(
      "隐藏测试按钮",
      [] {
        if (ui::Component* btn = Orvane::LanguageMgr::testModeBtn()) btn->SetVisible(false);
        HideTestBtn = true;
        Orvane::SDialogManager::instance().CloseAllDialog();
      },
      true);
  AddTestBtn(
      "每日钻石重置", [] { XRedeemPresenter::Instance().set_hasGetDailyDiamond(false); }, true);
  AddTestBtn(
      "重置兑换梯度", [] { XRedeemPresenter::Instance().test_ClearDataV5(); }, true);
  AddTestBtn(
      "V5打开皮肤奖励",
      [] {
        if (*SkinChipTestOps::OpenRewardDialogV5) SkinChipTestOps::OpenRewardDialogV5();
      },
      true);
  AddAdRows(*this);
}

void XRedeemTestModeDialog::AddAdRows(TestPanel& panel) {
  panel.AddLine([] {
    auto& ads = GameSdk::AdSdkPresenter::Instance();
    return std::string("广告开关, 当前Video=") + Bool(!ads.Test_FREE_VIDEO) + ", 当前Full=" + Bool(!ads.Test_FREE_FULL);
  });
  panel.AddTestBtn("广告-Video", [] {
    auto& ads = GameSdk::AdSdkPresenter::Instance();
    ads.Test_FREE_VIDEO = !ads.Test_FREE_VIDEO;
  });
  panel.AddTestBtn("广告-Full", [] {
    auto& ads = GameSdk::AdSdkPresenter::Instance();
    ads.Test_FREE_FULL = !ads.Test_FREE_FULL;
  });
}

void XRedeemTestModeDialog::AddSkinChipRows() {
  AddLine("===========皮肤碎片===========");
  for (float fraction : {0.5f, 0.8f, 0.9f, 0.95f, 0.99f, 0.999f, 1.f}) {
    AddTestBtn(
        "碎片=" + ShortestText(fraction * 100.f) + "%",
        [fraction] {
          if (*SkinChipTestOps::SetRewardChipProgressAll)
            SkinChipTestOps::SetRewardChipProgressAll(static_cast<double>(fraction) + 0.000001);
        },
        true);
  }
  AddTestBtn(
      "清除皮肤数据",
      [] {
        if (*SkinChipTestOps::ClearData) SkinChipTestOps::ClearData();
      },
      true);
  for (int seconds : {240, 60, 10}) {
    AddTestBtn("减少冷却" + std::to_string(seconds), [seconds] {
      if (*SkinChipTestOps::AllCoolingTime) SkinChipTestOps::AllCoolingTime(seconds);
    });
  }
}

void XRedeemTestModeDialog::AddGameListRows() {
  AddLine("=========== 选择游戏 ===========");
  AddLine([] { return "当前输入:choose_games=" + TestJsonText("choose_games"); });
  AddLine([] { return "当前输入:choose_games_v3=" + TestJsonText("choose_games_v3"); });
  _gameListInput = AddTestInput("输入游戏列表 1,2,3,4");
  AddTestBtn("确定输入", [this] {
    ui::TextInput* in = _gameListInput.get();
    const std::string text = in != nullptr ? in->text() : std::string();
    auto& json = GameAbData::testJson();
    json["choose_games"] = text;
    json["choose_games_v3"] = text;
    sdk::bridge::proxy::DefaultProxy::SetTestJson(json);
    BigTips::ShowTips("当前输入=" + text + " => 打开选择页面");
  });
  for (int n = 3; n <= 9; ++n) {
    std::string list = "1";
    for (int i = 2; i <= n; ++i) list.append(",").append(std::to_string(i));
    AddTestBtn(list, [this, list] {
      if (ui::TextInput* in = _gameListInput.get()) in->SetText(list);
      BigTips::ShowTips(std::string("选择后，确定输入"));
    });
  }
}

void XRedeemTestModeDialog::AddKeyRows() {
  AddLine("===========V5钥匙===========");
  for (float fraction : {0.5f, 0.995f, 1.f}) {
    AddTestBtn(
        "钥匙=" + ShortestText(fraction * 100.f) + "%",
        [fraction] { XRedeemPresenter::Instance().test_SetKeyProgressAll(static_cast<double>(fraction) + 0.000001); },
        true);
  }
  AddTestBtn(
      "清除钥匙数据", [] { XRedeemPresenter::Instance().test_ClearKeyData(); }, true);
}

// [SECTION] Opening

void RedeemScreens::OpenXRedeemTestModeDialog() {
  if (!Orvane::Util::IsTestMode) {
    engine::Log::Warning("the redeem test panel opens in test mode only (--test-mode)");
    return;
  }
  Orvane::SDialogManager::instance().OpenDialog<XRedeemTestModeDialog>();
}
