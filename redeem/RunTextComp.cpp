/*
 * Scrolls one made-up congratulation line at a time across the strip. Init finds the text and
 * parks it at the start edge; from then on OnUpdate hands the frame time to Step, which waits, has
 * UpdateText write a fresh line, moves it left and sets the next pause. UpdateText chooses the
 * reward part by _fromId and joins it to a random account name through MakeLine.
 */
#include "redeem/RunTextComp.h"

#include <algorithm>

#include "framework/RandomUtil.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Text.h"

using Orvane::RandomUtil;

void RunTextComp::Init(int fromId) {
  _fromId = fromId;
  _runText = dynamic_cast<ui::TextField*>(GetChildByPath("runText.title"));
  if (_runText == nullptr) {
    throw std::logic_error(
        "RunTextComp::Init: the marquee component has no text at \"runText.title\" (check the package)");
  }
  // Step puts the text back at this x for each run. Without a parent the component's own width
  // stands in for the strip's.
  const float edge = parent() != nullptr ? parent()->width() : width();
  _originalPos = {edge, _runText->y()};
  _runText->SetPosition(_originalPos.x, _originalPos.y);
  UpdateText();
}

std::string RunTextComp::MakeLine(int fromId, const std::string& account, const std::string& what) {
  if (fromId == fromId_Skin) return "Congratulations to " + account + " redeeming the " + what + " reward.";
  return "Congratulations to " + account + " redeeming " + what;
}

void RunTextComp::UpdateText() {
  if (_runText == nullptr) return;
  const std::string what = _fromId == fromId_Skin ? GetRandomSkinStr() : GameRedeemText();
  _runText->SetText(MakeLine(_fromId, GetRandomAccountStr(), what));
}

std::string RunTextComp::GetRandomAccountStr() {
  std::string name(1, RandomUtil::sign() == 1 ? static_cast<char>(RandomUtil::FromTo(65, 90))
                                              : static_cast<char>('0' + RandomUtil::FromTo(0, 9)));
  // A bound drawn anew before each star: at least 3 stars (every bound is 3 or more), at most 10.
  for (int stars = 0; stars < RandomUtil::FromTo(3, 10); ++stars) name.push_back('*');
  return name;
}

std::string RunTextComp::GetRandomSkinStr() {
  const std::function<std::string()>& source = SkinNameSource.get();
  return source ? source() : std::string();
}

std::string RunTextComp::GameRedeemText() {
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  const std::vector<RedeemGameType> games = presenter.GetGameList();
  const std::vector<RedeemShowEntry> items = presenter.GetRedeemShowList();
  if (games.empty() || items.empty()) return {};
  const RedeemGameType game = RandomUtil::ArrayRandom(games);
  // The lowest index wins wherever it stands in the list. The empty check above keeps this
  // dereference valid.
  const RedeemShowEntry& first = *std::min_element(
      items.begin(), items.end(), [](const RedeemShowEntry& a, const RedeemShowEntry& b) { return a.index < b.index; });
  const std::string icon = std::string("ui://") + XRedeemHelper::commonPkg + "/coin-" + RedeemGameTypeName(game);
  return "<img src='" + icon + "' width='40' height='40'/> +" + std::to_string(first.GetRewardValWithGameID(game));
}

void RunTextComp::OnUpdate(float dt) {
  ui::Component::OnUpdate(dt);
  Step(dt);
}

void RunTextComp::Step(float dt) {
  if (_runText == nullptr) return;
  if (_delayTime > 0) _delayTime -= dt;
  // The frame that ends the wait also moves the text: a frame of 0.02 s starts the run and shifts
  // it 6 pixels.
  if (_delayTime <= 0 && !_startRun) {
    _runText->SetX(_originalPos.x);
    UpdateText();
    _startRun = true;
  } else if (!_startRun) {
    return;
  }
  _runText->SetX(_runText->x() - dt * _speed);
  if (_runText->x() + _runText->width() < 0) {
    _startRun = false;
    _delayTime = static_cast<float>(RandomUtil::FromTo(1, 10));
  }
}
