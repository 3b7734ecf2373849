/*
 * Decides whether the rating prompt may open and stores the marks that block it. The two classes
 * keep separate marks: EvaluatePresenter uses a saved record, EvaluateMgr an integer preference,
 * and setting one leaves the other as it was. Both gates also need the A/B rate switch.
 */
#include "economy/EvaluatePresenter.h"

#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"

namespace {

// Missing A/B data counts as switched off.
bool RateSwitchOn() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr && ab->openRate();
}

int RateSwitchValue() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr ? ab->fun_rate_switch : 0;
}

}  // namespace

void EvaluatePresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<::Presenter::EvaluateData>();
  _data = &_option->data;
}

void EvaluatePresenter::SetEvaluateGuide(int val) {
  // An equal value returns early, so the record is not marked for saving without need.
  if (val == _data->evaluateGuide) return;
  _data->evaluateGuide = val;
  _option->SetDirty(true);
}

// The rated mark is tested first, so a rated player gets Error even with the switch off.
ResultCode EvaluatePresenter::AllowShowEvaluate(int /*type*/) const {
  LogDebug(std::string("fun_rate_switch > allShowEvaluate"), RateSwitchValue());
  if (_data->evaluateGuide == 1) {
    LogDebug(std::string("评分引导 不允许弹出， 弹过了"));
    LogDebug(std::string("clickEvaluate evaluateGuide:") + std::to_string(_data->evaluateGuide));
    return ResultCode::Error;
  }
  return RateSwitchOn() ? ResultCode::Ok : ResultCode::Evaluate_Ab_Close;
}

bool EvaluateMgr::AllowShowEvaluate() {
  if (!RateSwitchOn()) {
    Orvane::Util::LogDebugValues("EvaluateMgr", std::string("评分引导Ab关闭"));
    return false;
  }
  if (Orvane::EngineAccess::Prefs().GetInt(kHasShowEvaluate, 0) == 1) {
    Orvane::Util::LogDebugValues("EvaluateMgr", std::string("评分引导, 已经弹出过"));
    return false;
  }
  return true;
}

void EvaluateMgr::SetEvaluateGuide(int i) {
  engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
  prefs.SetInt(kHasShowEvaluate, i);
  prefs.Save();
}
