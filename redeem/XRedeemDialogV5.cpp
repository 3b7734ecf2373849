#include "redeem/XRedeemDialogV5.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/RandomUtil.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemScreens.h"
#include "redeem/TestPanel.h"
#include "redeem/UserInfoEditBoxes.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace Redeem {

using Orvane::tw;

namespace {

void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

std::string KindName(GameOutType kind) {
  switch (kind) {
    case GameOutType::Gold: return "Gold";
    case GameOutType::Diamond: return "Diamond";
    case GameOutType::Task: return "Task";
    case GameOutType::Key: return "Key";
    default: return "Gold";
  }
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

ui::TextField* TextAt(ui::Component* com, const char* path) {
  return com != nullptr ? dynamic_cast<ui::TextField*>(com->GetChildByPath(path)) : nullptr;
}

// The language row's text on `field` with `vars` filled in (the field keeps its text key's
// language on the next change through the caller's own subscription).
void SetKeyText(ui::TextField* field, const std::string& key,
                std::initializer_list<std::pair<const char*, std::string>> vars) {
  if (field == nullptr) return;
  Orvane::LanguageMgr::Instance().SetText(field, key);
  for (const auto& [name, value] : vars) field->SetVar(name, value);
  field->FlushVars();
}

void DropPresenterSubscriptions(ui::Object* obj) {
  obj->onDisposed().Add([key = static_cast<const void*>(obj)] {
    if (Orvane::Session::HasCurrent()) XRedeemPresenter::Instance().listener.Remove(key);
  });
}

}  // namespace

// [SECTION] Row

bool XRedeemItemV5::isCurrencyLine() const {
  return _redeemEntry.outType == GameOutType::Gold || _redeemEntry.outType == GameOutType::Diamond;
}

ui::Component* XRedeemItemV5::GradButton(int index) const {
  if (_gradList == nullptr || index < 0 || index >= _gradList->numChildren()) return nullptr;
  return dynamic_cast<ui::Component*>(_gradList->GetChildAt(index));
}

void XRedeemItemV5::Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry,
                         std::vector<RedeemShowEntry> redeemEntries) {
  if (_inited) throw std::logic_error("XRedeemItemV5::Init: called twice on one row (the home builds each row once)");
  _inited = true;
  _rewardText = TextAt(this, "rewardText");
  _ico = GetChild("ico");
  _iconBig = GetChild("iconBig");
  _barNode = dynamic_cast<ui::Component*>(GetChild("barNode"));
  _barNode2 = dynamic_cast<ui::Component*>(GetChild("barNode2"));
  if (_barNode != nullptr) {
    _bar = dynamic_cast<ui::ProgressBar*>(_barNode->GetChild("progressBar"));
    _barTitle = dynamic_cast<ui::Component*>(_barNode->GetChild("title"));
  }
  if (_barNode2 != nullptr) {
    _bar2 = dynamic_cast<ui::ProgressBar*>(_barNode2->GetChild("progressBar"));
    _barTitle2 = dynamic_cast<ui::Component*>(_barNode2->GetChild("title"));
  }
  _applyBtn = GetChild("btnApply");
  _iconBig_type = GetChild("iconBig_type");
  _gradList = dynamic_cast<ui::List*>(GetChild("gradList"));
  if (_applyBtn == nullptr || _gradList == nullptr) {
    throw std::logic_error(
        "XRedeemItemV5::Init: the row needs the children \"btnApply\" and the list \"gradList\" "
        "(check the package item 兑换itemV5)");
  }
  _gameType = gameType;
  _redeemEntry = redeemEntry;
  _redeemEntries = std::move(redeemEntries);
  _redeemId = redeemEntry.redeemId;

  if (isCurrencyLine()) {
    // A stored grade past this line's grades (the table shrank) shows no grade.
    selectGrad_index = XRedeemPresenter::Instance().SelectedGrade(_redeemEntry.outType, _redeemEntries.size());
    if (selectGrad_index >= 0) {
      _redeemEntry = _redeemEntries[static_cast<size_t>(selectGrad_index)];
      _redeemId = _redeemEntry.redeemId;
    }
    for (int i = 0; i < _gradList->numChildren(); ++i) {
      auto* grad = dynamic_cast<ui::Component*>(_gradList->GetChildAt(i));
      if (grad == nullptr) continue;
      // An authored button beyond the line's grades has nothing to choose.
      grad->SetVisible(static_cast<size_t>(i) < _redeemEntries.size());
      SetPage(grad, "isOn", i == selectGrad_index ? "True" : "False");
      grad->onClick().Add([this, i] { UpdateGrad(i); });
    }
  }
  _applyBtn->onClick().Add([this] { DoRedeem(); });

  XRedeemPresenter::Listener& events = XRedeemPresenter::Instance().listener;
  events.OnRewardValueUpdate(this, [this] { UpdateUi(); });
  events.OnCashOutOk(this, [this] { UpdateUi(); });
  events.OnResetGrad(this, [this] { ResetGrad(); });
  DropPresenterSubscriptions(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateDescText(); });
  UpdateUi();
  UpdateDescText();
  Orvane::LanguageMgr::AddObserver(this);
}

void XRedeemItemV5::UpdateUi() {
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  if (std::optional<RedeemShowEntry> now = p.GetRedeemShowEntryV5(_redeemId)) _redeemEntry = *now;
  const GameOutType kind = _redeemEntry.outType;
  SetPage(this, "type", KindName(kind));

  for (auto [bar, title] : {std::pair{_bar, _barTitle}, std::pair{_bar2, _barTitle2}}) {
    if (ui::TextField* t = TextAt(title, "title")) {
      t->SetVar("count", _redeemEntry.curStr).SetVar("maxCount", _redeemEntry.targetStr);
      t->FlushVars();
    }
    if (bar != nullptr) bar->SetValue(_redeemEntry.progress * 100.0);
  }
  if (_ico != nullptr) _ico->SetIcon(XRedeemHelper::GetGameCoinIcon(_gameType));
  if (_iconBig != nullptr) _iconBig->SetIcon(XRedeemHelper::GetGameCoinIcon(_gameType));
  if (_rewardText != nullptr)
    _rewardText->SetText(std::string("+").append(
        Orvane::Util::ToThousandString(static_cast<double>(_redeemEntry.GetRewardValWithGameID(_gameType)))));

  const std::string typeIcon = XRedeemHelper::configAdapter().GetRewardTypeIcon(kind);
  SetPage(_barTitle, "type", Lower(KindName(kind)));
  if (_barTitle != nullptr) _barTitle->SetIcon(typeIcon);
  if (_iconBig_type != nullptr) _iconBig_type->SetIcon(typeIcon);

  if (isCurrencyLine()) {
    for (int i = 0; i < _gradList->numChildren() && static_cast<size_t>(i) < _redeemEntries.size(); ++i) {
      auto* grad = dynamic_cast<ui::Component*>(_gradList->GetChildAt(i));
      if (grad == nullptr) continue;
      const RedeemShowEntry& e = _redeemEntries[static_cast<size_t>(i)];
      if (ui::Object* title = grad->GetChild("title"))
        title->SetText(Orvane::Util::ToThousandString(static_cast<double>(e.GetRewardValWithGameID(_gameType))));
      grad->SetIcon(XRedeemHelper::GetGameCoinIcon(_gameType));
    }
  }
  if (kind == GameOutType::Task) {
    if (ui::TextField* t = TextAt(_barTitle, "title")) t->SetText(XRedeemHelper::configAdapter().taskProgressStr());
  }

  // Grey, but still touchable: a tap on it runs the check and shows its refusal.
  const bool noGrade = isCurrencyLine() && selectGrad_index < 0;
  _applyBtn->SetGrayed(noGrade || p.AllowDoRedeemV5(_redeemId) != ResultCode::Ok);
  _applyBtn->SetTouchable(true);
  if (_redeemEntry.progress >= 1 && p.HasRedeemOutV5(kind, _redeemId)) {
    _applyBtn->SetTouchable(false);
    _applyBtn->SetGrayed(true);
  }
  SetPage(this, "item_state", noGrade ? "default" : "choose");
}

void XRedeemItemV5::UpdateDescText() {
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // The authored texts of the currency lines leave the day out; it is set all the same.
  const std::string day = p.GetRedeemTimeStrV5(_redeemId);
  SetKeyText(TextAt(this, "goldText"), "redeem_v5_gold_text", {{"day", day}});
  SetKeyText(TextAt(this, "diamondText"), "redeem_v5_diamond_text", {{"day", day}});
  SetKeyText(TextAt(this, "taskText"), "redeem_v5_task_text", {{"count", _redeemEntry.targetStr}});
  SetKeyText(TextAt(this, "keyText"), "redeem_v5_key_text", {{"count", _redeemEntry.targetStr}});
}

void XRedeemItemV5::UpdateGrad(int index) {
  if (index == selectGrad_index) return;
  if (index < 0 || static_cast<size_t>(index) >= _redeemEntries.size()) return;
  SetPage(GradButton(selectGrad_index), "isOn", "False");
  selectGrad_index = index;
  _redeemEntry = _redeemEntries[static_cast<size_t>(index)];
  _redeemId = _redeemEntry.redeemId;
  SetPage(GradButton(index), "isOn", "True");
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  if (_redeemEntry.outType == GameOutType::Gold) {
    if (p.selectGrad_gold() != index) p.set_selectGrad_gold(index);
  } else if (p.selectGrad_diamond() != index) {
    p.set_selectGrad_diamond(index);
  }
  UpdateUi();
  UpdateDescText();
}

void XRedeemItemV5::ResetGrad() {
  if (isDisposed() || !_inited) return;
  SetPage(GradButton(selectGrad_index), "isOn", "False");
  selectGrad_index = -1;
  // The row goes on showing the grade it showed last (`_redeemId` stays).
  UpdateUi();
  UpdateDescText();
}

void XRedeemItemV5::DoRedeem() {
  const ResultCode code = XRedeemPresenter::Instance().AllowDoRedeemV5(_redeemEntry.redeemId);
  const int kind = static_cast<int>(_redeemEntry.outType);
  if (code != ResultCode::Ok) {
    RedeemEventTrack::ClickRedeem(kind, 1);
    BigTips::ShowTips(code);
    return;
  }
  RedeemEventTrack::ClickRedeem(kind, 0);
  XRedeemInputDialog::OpenDialogWith(_gameType, _redeemEntry.outType, _redeemEntry.redeemId);
}

// [SECTION] Ticker

void RecordBoxV5::Init(RedeemGameType mainGame) {
  if (_inited) throw std::logic_error("RecordBoxV5::Init: called twice on one box (the home calls it once)");
  _inited = true;
  _mainGame = mainGame;
  list = dynamic_cast<ui::List*>(GetChild("list"));
  if (list == nullptr) throw std::logic_error("RecordBoxV5::Init: the box has no list \"list\" (check V5提现弹幕)");
  redeemEntries = XRedeemPresenter::Instance().GetRecordShowListV5();
  Orvane::SPlayer::listener().OnUpdate(this, [this] { Step(); });
  onDisposed().Add([this, key = static_cast<const void*>(this)] {
    _timer.Clear();
    if (Orvane::Session::HasCurrent()) Orvane::SPlayer::RemoveAllListenerGone(key);
  });
  _timer.RemoveTimer(timerKey);
  _timer.SetTimer(
      updateDt, [this] { UpdateUi(); }, std::string(timerKey), 0);
  UpdateUi();
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateText(); });
}

void RecordBoxV5::Step() {
  if (isDisposed()) return;
  _timer.Update(engine::Engine::Current().GetTime().deltaTime());
}

void RecordBoxV5::UpdateUi() {
  if (isDisposed() || list == nullptr) return;
  // No Gold or Diamond item (or no configuration): there is no amount to show, so no line.
  if (redeemEntries.empty()) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  for (int i = 0; i < list->numChildren(); ++i) {
    auto* lane = dynamic_cast<ui::Component*>(list->GetChildAt(i));
    if (lane == nullptr) continue;
    lane->SetWidth(list->width());
    auto* label = dynamic_cast<ui::Component*>(ui::Package::CreateObject(XRedeemHelper::redeemPkgV5, kLineRes));
    if (label == nullptr) continue;
    lane->AddChild(label);
    if (ui::TextField* title = TextAt(label, "title")) {
      const RedeemShowEntry& e = Orvane::RandomUtil::ArrayRandom(redeemEntries);
      title->SetVar("id", p.RandomIDV5());
      title->SetVar("count", Orvane::Util::ToThousandString(static_cast<double>(e.GetRewardValWithGameID(_mainGame))));
      title->SetVar("type", XRedeemHelper::GetGameCoinIcon(_mainGame));
      title->SetVar("time", std::to_string(Orvane::RandomUtil::Range(1, 10)));
      title->FlushVars();
    }
    const float offset = Orvane::RandomUtil::FromTo(20.f, 250.f);
    label->SetXY(offset + lane->width(), 0.f);
    const float width = std::max(1.f, label->width());
    // The line disposes itself when its move ends, wherever it is by then.
    tw::RunTween(label, tw::Sequence({tw::MoveToX(CrossingTime(offset, width), -width), tw::RemoveSelf(0.f)}));
  }
  UpdateText();
}

void RecordBoxV5::UpdateText() {
  if (isDisposed() || list == nullptr) return;
  for (int i = 0; i < list->numChildren(); ++i) {
    auto* lane = dynamic_cast<ui::Component*>(list->GetChildAt(i));
    if (lane == nullptr) continue;
    for (ui::Object* child : lane->children()) {
      if (ui::TextField* title = TextAt(dynamic_cast<ui::Component*>(child), "title")) {
        Orvane::LanguageMgr::Instance().SetText(title, kLineRes);
        title->FlushVars();
      }
    }
  }
}

void RecordBoxV5::UpdateMainGame(RedeemGameType mainGame) {
  if (isDisposed() || mainGame == _mainGame) return;
  _mainGame = mainGame;
  _timer.RemoveTimer(timerKey);
  if (list != nullptr) {
    for (int i = 0; i < list->numChildren(); ++i) {
      auto* lane = dynamic_cast<ui::Component*>(list->GetChildAt(i));
      // Taken out, not disposed: each line's move still ends by disposing it.
      if (lane != nullptr) lane->RemoveChildren(0, -1, false);
    }
  }
  _timer.SetTimer(
      updateDt, [this] { UpdateUi(); }, std::string(timerKey), 0);
  UpdateUi();
}

// [SECTION] Home

XRedeemDialogV5* XRedeemDialogV5::instance() { return Orvane::SDialogManager::instance().GetDialog<XRedeemDialogV5>(); }

std::vector<XRedeemItemV5*> XRedeemDialogV5::rows() const {
  std::vector<XRedeemItemV5*> out;
  auto* list = contentPane() != nullptr ? dynamic_cast<ui::List*>(contentPane()->GetChild("list")) : nullptr;
  if (list == nullptr) return out;
  for (ui::Object* child : list->children())
    if (auto* row = dynamic_cast<XRedeemItemV5*>(child)) out.push_back(row);
  return out;
}

void XRedeemDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  ui::Package::SetExtension<RecordBoxV5>(RecordBoxV5::kUrl);
  ui::Package::SetExtension<UserInfoEditBoxV5>(UserInfoEditBoxV5::kUrl);
  SetContentWith(XRedeemHelper::redeemPkgV5, "兑换首页V5", FixMode::Full);
}

void XRedeemDialogV5::OnEnter() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  _mainGame = p.firstSelectGame();
  _goldLabel = names()["goldLabel"].asObject();
  _diamondLabel = names()["diamondLabel"].asObject();
  _btnBack = names()["btnBack"].asObject();
  if (auto* box = dynamic_cast<UserInfoEditBoxV5*>(names()["userBox"].asObject())) box->Init();
  _recordBox = dynamic_cast<RecordBoxV5*>(names()["recordBox"].asObject());
  if (RecordBoxV5* box = _recordBox.get()) box->Init(_mainGame);
  InitTopRewardUi();
  UpdateRedeemItems();
  CheckRedeemGuide();
  InitTest();
  if (p.firstEnterRedeem()) {
    p.set_firstEnterRedeem(false);
    RedeemEventTrack::ShowRedeemV5_First();
  }
  p.listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
}

void XRedeemDialogV5::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnRecord", [] { RecordDialogV5::OpenDialog(); });
}

void XRedeemDialogV5::OnClose() { RedeemEventTrack::ClickRedeemClose(); }

void XRedeemDialogV5::InitTopRewardUi() {
  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  if (ui::Object* gold = _goldLabel.get()) gold->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Gold));
  if (ui::Object* diamond = _diamondLabel.get()) diamond->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Diamond));
  XRedeemPresenter::Listener& events = XRedeemPresenter::Instance().listener;
  events.OnRewardValueUpdate(this, [this] { UpdateTopRewardUi(); });
  events.OnCashOutOk(this, [this] { UpdateTopRewardUi(); });
  UpdateTopRewardUi();
}

void XRedeemDialogV5::UpdateTopRewardUi() {
  if (ui::Object* gold = _goldLabel.get()) gold->SetText(XRedeemRewardUtil::goldStr());
  if (ui::Object* diamond = _diamondLabel.get()) diamond->SetText(XRedeemRewardUtil::diamondStr());
}

void XRedeemDialogV5::UpdateRedeemItems() {
  auto* list = dynamic_cast<ui::List*>(names()["list"].asObject());
  if (list == nullptr) return;
  list->RemoveChildren(0, -1, true);
  const std::vector<RedeemShowEntry> all = XRedeemPresenter::Instance().GetRedeemShowListV5();
  std::vector<RedeemShowEntry> gold, diamond;
  for (const RedeemShowEntry& e : all) {
    if (e.outType == GameOutType::Gold) gold.push_back(e);
    if (e.outType == GameOutType::Diamond) diamond.push_back(e);
  }
  for (const RedeemShowEntry& e : all) {
    // Ids ending in 0 or 1 head a row; the others are grades of a head's line.
    if (e.redeemId % 10 > 1) continue;
    auto* row = ui::Package::CreateObjectFromURL<XRedeemItemV5>(XRedeemItemV5::ITEMURL);
    if (row == nullptr) continue;
    list->AddChild(row);
    row->Init(_mainGame, e,
              e.outType == GameOutType::Gold      ? gold
              : e.outType == GameOutType::Diamond ? diamond
                                                  : std::vector<RedeemShowEntry>{});
  }
}

void XRedeemDialogV5::CheckRedeemGuide() {
  if (RedeemScreens::IsRedeemGuideDialogV5Open()) return;
  const int g = XRedeemPresenter::Instance().guideId();
  if (g >= 5010 && g <= 5012) RedeemScreens::OpenRedeemGuideDialogV5(g);
}

void XRedeemDialogV5::InitTest() {
  ui::Object* test = names()["btnTest"].asObject();
  if (test == nullptr) return;
  TestPanelOpener::Bind(*this, test, RedeemScreens::OpenXRedeemTestModeDialog, TestPanelOpener::Rule::Hideable);
}

void XRedeemDialogV5::OnSelectGameChanged() {
  const RedeemGameType g = XRedeemPresenter::Instance().firstSelectGame();
  if (g == _mainGame) return;
  _mainGame = g;
  if (RecordBoxV5* box = _recordBox.get()) box->UpdateMainGame(g);
  UpdateRedeemItems();
}

// [SECTION] Records page

void RecordDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith(XRedeemHelper::redeemPkgV5, "提现记录页V5", FixMode::Full);
  list = dynamic_cast<ui::List*>(names()["list"].asObject());
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateText(); });
}

void RecordDialogV5::OnEnter() {
  RedeemEventTrack::ShowRecordV5();
  datas.clear();
  for (const auto& [key, record] : XRedeemPresenter::Instance().GetCashOutRecords()) datas.push_back(record);
  // The records in the order they were made (the map is keyed by order text).
  std::stable_sort(datas.begin(), datas.end(),
                   [](const RedeemRecordData& a, const RedeemRecordData& b) { return a.createTime < b.createTime; });
  if (datas.empty()) {
    SetPage(contentPane(), "record_state", "no");
    return;
  }
  SetPage(contentPane(), "record_state", "yes");
  if (list == nullptr) return;
  list->RemoveChildrenToPool();
  for (const RedeemRecordData& record : datas) {
    auto* item = dynamic_cast<ui::Component*>(list->AddItemFromPool());
    if (item == nullptr) continue;
    RedeemGameIcons::Show(item->GetChild("iconLoader"), static_cast<RedeemGameType>(record.gameType));
  }
  UpdateText();
}

void RecordDialogV5::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
}

void RecordDialogV5::UpdateText() {
  if (datas.empty() || list == nullptr) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  for (size_t i = 0; i < datas.size() && static_cast<int>(i) < list->numChildren(); ++i) {
    const RedeemRecordData& record = datas[i];
    auto* item = dynamic_cast<ui::Component*>(list->GetChildAt(static_cast<int>(i)));
    if (item == nullptr) continue;
    const auto game = static_cast<RedeemGameType>(record.gameType);
    SetKeyText(TextAt(item, "n4"), "提现记录item.n4", {});
    if (ui::TextField* title = TextAt(item, "title")) {
      Orvane::LanguageMgr::Instance().SetText(title, "提现记录item.title");
      // An item no longer in the table leaves the amount unset; the row stays.
      if (std::optional<RedeemShowEntry> e = p.GetRedeemShowEntryV5(record.redeemId))
        title->SetVar("count", Orvane::Util::ToThousandString(static_cast<double>(e->GetRewardValWithGameID(game))));
      title->SetVar("type", XRedeemHelper::GetGameCoinIcon(game));
      title->FlushVars();
    }
    if (ui::Object* time = item->GetChild("timeText"))
      time->SetText(Orvane::Util::TimeStampFormatDate(record.createTime));
  }
}

}  // namespace Redeem

// [SECTION] Screen openers

void RedeemScreens::OpenXRedeemDialogV5() { Redeem::XRedeemDialogV5::OpenDialog(); }
