/*
 * Works out the prize line shown in the main game's currency, draws queue places and plays the
 * refusal shake. The prize starts from the game first selected in the redeem presenter, whose enum
 * value doubles as a 1-based index into the configured scales; zero or less means no game. The
 * queue functions draw from the current engine's random source, so an engine must be running when
 * they are called.
 */
#include "economy/Welfare.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Object.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace Welfare {

std::optional<std::int64_t> PrizeAmount(int price) {
  const int game = static_cast<int>(XRedeemPresenter::Instance().firstSelectGame());
  if (game <= 0) return std::nullopt;
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  if (config == nullptr || !config->scales.has_value()) return std::nullopt;
  const std::vector<double>& scales = *config->scales;
  if (static_cast<std::size_t>(game) > scales.size()) return std::nullopt;
  // The small addition keeps a product just under a whole number from being cut one too low: a
  // scale of 0.29 with price 100 gives 28.999999999999996, which is then shown as 29.
  const double value = scales[static_cast<std::size_t>(game - 1)] * price + 0.0001;
  if (!std::isfinite(value)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::string PrizeText(int price) {
  const auto amount = PrizeAmount(price);
  return amount ? std::string("+").append(std::to_string(*amount)) : std::string();
}

std::string MainGameCode() {
  const RedeemGameType game = XRedeemPresenter::Instance().firstSelectGame();
  if (static_cast<int>(game) <= 0) return {};
  return RedeemGameTypeName(game);
}

bool HasMainAccount() {
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  if (static_cast<int>(redeem.firstSelectGame()) <= 0) return false;
  return !redeem.mainGameUserName().empty();
}

int FirstQueuePlace() { return engine::Engine::Current().GetRandom().Range(kQueueFirstLow, kQueueFirstHigh + 1); }

// From 9000 a draw of 450 gives 8550; from 300 a draw of 400 gives -100, which the clamp lifts to
// 98.
int LowerQueuePlace(int place) {
  return ClampQueuePlace(place - engine::Engine::Current().GetRandom().Range(kQueueDropLow, kQueueDropHigh + 1));
}

void Shake(ui::Object* obj, int times, std::function<void()> done) {
  // With nothing to shake, `done` still runs, so a caller waiting for it goes on.
  if (obj == nullptr) {
    if (done) done();
    return;
  }
  const float x = obj->x();
  const float y = obj->y();
  ui::Ref<ui::Object> ref = obj->ref();
  tween::Sequence seq = ui::Stage::Current().tweens().manager().NewSequence();
  seq.SetTarget(ref.key(), [ref] { return ref.alive(); });
  seq.Append(obj->TweenMove(x - 30.f, y, 0.05f).SetEase(tween::Ease::Linear));
  seq.Append(obj->TweenMove(x + 30.f, y, 0.05f).SetEase(tween::Ease::Linear));
  seq.Append(obj->TweenMove(x, y, 0.05f).SetEase(tween::Ease::Linear));
  seq.SetLoops(times);
  seq.OnComplete([ref, x, y, done = std::move(done)] {
    // The object may be gone by now, hence the ref; `done` runs either way.
    if (ui::Object* o = ref.get()) o->SetPosition(x, y);
    if (done) done();
  });
}

}  // namespace Welfare
