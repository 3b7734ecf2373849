/*
 * Holds the wallet balances and turns them into costs, progress checks and display text. Amounts
 * are whole numbers of atoms, 10000 to one unit, so saved balances carry no rounding error. Gains
 * and costs meet in AddAtom, which limits the balance, marks the record for saving, tells the
 * listeners and reports progress; Clear is the one path around it. OnInit must come first, because
 * the other methods use the record pointers without a check.
 */
#include "economy/RewardPresenter.h"

#include <cmath>

#include "economy/Currency.h"
#include "engine/Log.h"
#include "framework/CsText.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "sdk/Track.h"

namespace Reward {

// [SECTION] Record

void to_json(nlohmann::ordered_json& j, const RewardItemMap& map) {
  // Kinds are written by name. A kind without a name is written by number, such as "7", which
  // from_json reads back.
  j = nlohmann::ordered_json::object();
  for (const auto& [type, atoms] : map) {
    std::string_view name = RewardItemTypeName(type);
    j[name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)] = atoms;
  }
}

void from_json(const nlohmann::ordered_json& j, RewardItemMap& map) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an amount table must be a JSON object", &j);
  map.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::optional<RewardItemType> type;
    // The range covers the named kinds; a new one needs the upper bound raised, or its name will
    // be refused.
    for (int n = 1; n <= 5; ++n) {
      if (RewardItemTypeName(ToRewardItemType(n)) == it.key()) type = ToRewardItemType(n);
    }
    if (!type) {
      // A number as key is the kind's value written by number.
      try {
        size_t used = 0;
        int n = std::stoi(it.key(), &used);
        // The whole key must be a number: "7" passes, while "7x" stops after one character and is
        // refused. When stoi throws, type stays empty and the error below is raised.
        if (used == it.key().size()) type = ToRewardItemType(n);
      } catch (const std::exception&) {
      }
    }
    if (!type) throw nlohmann::json::type_error::create(302, "unknown item kind \"" + it.key() + "\"", &j);
    // "Gold" and "2" mean the same kind; if both are present, the later one wins.
    map[*type] = it->get<std::int64_t>();
  }
}

// [SECTION] Events

void RewardPresenter::Listener::Add(const void* objKey, RewardItemType itemType, EventType eventType, Action cb) {
  // The first registration for a kind creates its list. Plain callbacks and those taking way and
  // change live in separate tables, chosen by the callback's type.
  items[itemType].Add(objKey, eventType, std::move(cb));
}

void RewardPresenter::Listener::Add(const void* objKey, RewardItemType itemType, EventType eventType, ChangeAction cb) {
  changeItems[itemType].Add(objKey, eventType, std::move(cb));
}

// An owner may be in both tables and under several kinds, so all lists are searched.
void RewardPresenter::Listener::Remove(const void* objKey) {
  for (auto& [type, list] : items) list.Remove(objKey);
  for (auto& [type, list] : changeItems) list.Remove(objKey);
}

void RewardPresenter::Listener::RemoveGone(const void* objKey) {
  for (auto& [type, list] : items) list.RemoveGone(objKey);
  for (auto& [type, list] : changeItems) list.RemoveGone(objKey);
}

void RewardPresenter::Listener::EmitEvent(RewardItemType itemType, EventType eventType) {
  // Uses find so that an event nobody listens to leaves no empty list behind.
  auto it = items.find(itemType);
  if (it == items.end()) return;
  it->second.ForEach(eventType, [](Action& cb) { cb(); });
}

void RewardPresenter::Listener::EmitEvent(RewardItemType itemType, EventType eventType, int way,
                                          std::int64_t deltaAtom) {
  auto it = changeItems.find(itemType);
  if (it == changeItems.end()) return;
  it->second.ForEach(eventType, [&](ChangeAction& cb) { cb(way, deltaAtom); });
}

void RewardPresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<RewardData>();
  data = &option->data;
}

// [SECTION] Conversions

std::int64_t RewardPresenter::ToAtomUnit(double count) {
  // The small push away from zero repairs products that land just below a whole number:
  // 2899.9999999999995 becomes 2900 and not 2899. Real fractions of an atom are still cut.
  return static_cast<std::int64_t>(count * 10000 + (count < 0 ? -1e-7 : 1e-7));
}

int RewardPresenter::GetKeepPointCount() const {
  double ratio = GetCollectRatio(RewardItemType::Diamond);
  int k = 3;
  for (const auto& [per, decimals] : RewardConst::keepPointConfig) {
    // The last threshold reached wins, so keepPointConfig must run from low to high.
    if (ratio >= per) k = decimals;
  }
  return k;
}

std::int64_t RewardPresenter::UpdateAtomValueForKeepPoint(std::int64_t atomValue) const {
  std::int64_t step = 1;
  // Three decimals give a step of 10, so 12345 atoms become 12340; two give 100 and 12300. With
  // four or more the value is unchanged. Negative values are cut toward zero.
  for (int i = GetKeepPointCount(); i < 4; ++i) step *= 10;
  return atomValue - atomValue % step;
}

std::int64_t RewardPresenter::UpdateValueForKeepPointD(double value) const {
  return UpdateAtomValueForKeepPoint(ToAtomUnit(value));
}

// With three decimals kept, 1.23456 becomes 12345 atoms, then 12340, then 1.234. Zero, negative
// and tiny amounts come back as 0.001.
double RewardPresenter::ToDiamondUnit(double count) const {
  double units = static_cast<double>(UpdateValueForKeepPointD(count)) * 0.0001;
  return units < 0.001 ? 0.001 : units;
}

// 2.9 gives 2, and anything below 1, negative values included, gives 1.
double RewardPresenter::ToGoldUnit(double count) {
  double units = std::trunc(count);
  return units < 1 ? 1 : units;
}

// [SECTION] Balance

std::int64_t RewardPresenter::GetAtomCount(RewardItemType itemType) const {
  auto it = data->items.find(itemType);
  return it == data->items.end() ? 0 : it->second;
}

std::int64_t RewardPresenter::GetHistoryRedeemCostAtomCount(RewardItemType itemType) const {
  auto it = data->redeemCosts.find(itemType);
  return it == data->redeemCosts.end() ? 0 : it->second;
}

void RewardPresenter::AddAtom(RewardItemType itemType, std::int64_t deltaAtom, int effectType, int way) {
  if (deltaAtom == 0) return;
  // The flight and roll start before the balance moves, so their listeners read the old one.
  if (deltaAtom > 0 && effectType == 1) listener.EmitEvent(itemType, EventType::OnShowFlyEffect);
  if (deltaAtom > 0 && effectType == 2) listener.EmitEvent(itemType, EventType::OnNumberRoll);
  // Read after the effect events, so a change made by one of their callbacks is not overwritten.
  std::int64_t old = GetAtomCount(itemType);
  std::int64_t now = old + deltaAtom;
  if (now < 0) now = 0;
  data->items[itemType] = now;
  // The change that really took place, which may be smaller than asked: 3000 atoms less 5000
  // leaves 0 and a change of -3000. Costs and listeners work with this figure.
  std::int64_t change = now - old;
  // Only way 1 counts as redeemed, and the total is stored as a positive number.
  if (way == 1 && change < 0) data->redeemCosts[itemType] += -change;
  option->SetDirty(true);
  // Both kinds of listener run after the new balance is stored, so reading it back gives the new
  // value.
  listener.EmitEvent(itemType, EventType::OnCountChange);
  listener.EmitEvent(itemType, EventType::OnCountChange, way, change);
  if ((itemType == RewardItemType::Diamond || itemType == RewardItemType::Gold) && *NotifyBadges)
    NotifyBadges(itemType);
  if (change > 0) TrackGain(itemType);
}

// Takes whole units, so 3 costs 30000 atoms. Too small a balance returns false and changes
// nothing; AddAtom's floor at zero is thus no substitute for this test.
bool RewardPresenter::Cost(RewardItemType itemType, std::int64_t delta, int way) {
  if (delta <= 0 || GetAtomCount(itemType) < delta * 10000) return false;
  AddAtom(itemType, -delta * 10000, 0, way);
  return true;
}

bool RewardPresenter::Cost(RewardItemType itemType, double delta, int way) {
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(delta > 0)) return false;
  std::int64_t atoms = static_cast<std::int64_t>(delta * 10000 + 1e-7);
  if (GetAtomCount(itemType) < atoms) return false;
  AddAtom(itemType, -atoms, 0, way);
  return true;
}

bool RewardPresenter::CostAtom(RewardItemType itemType, std::int64_t deltaAtom, int way) {
  if (deltaAtom <= 0 || GetAtomCount(itemType) < deltaAtom) return false;
  AddAtom(itemType, -deltaAtom, 0, way);
  return true;
}

// Records no redeem cost and informs only the plain listeners; those expecting way and change are
// not called.
void RewardPresenter::Clear(RewardItemType itemType) {
  if (GetAtomCount(itemType) == 0) return;
  data->items[itemType] = 0;
  option->SetDirty(true);
  listener.EmitEvent(itemType, EventType::OnCountChange);
}

void RewardPresenter::TrackGain(RewardItemType itemType) {
  auto history = GetHistoryAtomCount(itemType);
  // Whole percent of the target: a history of 250000 atoms is 25 units, which against a target of
  // 50 gives 50.
  auto percent = static_cast<std::int64_t>(static_cast<double>(history) * 0.0001 / GetCollectTarget(itemType) * 100);
  auto index = static_cast<size_t>(itemType);
  // A kind beyond the array shares slot 0, which no named kind uses.
  std::int64_t& last = (*lastRewardRatio)[index < lastRewardRatio->size() ? index : 0];
  Orvane::Util::LogDebugValues("GetRewardCash", "ratio:" + std::to_string(percent),
                               "lastRatio:" + std::to_string(last));
  // Reported once per whole percent of progress, and at every gain near the target.
  if (percent < 96 && percent == last) return;
  last = percent;
  const char* name = nullptr;
  switch (itemType) {
    case RewardItemType::Cash: name = "get_dollar"; break;
    case RewardItemType::Gold: name = "get_gold"; break;
    case RewardItemType::WzDiamond:
    case RewardItemType::Diamond: name = "get_diamond"; break;
    // Amazon and unnamed kinds have no event, though their last percent is still remembered.
    default: break;
  }
  if (name) sdk::SdkTrack::Track512Commit(name, std::to_string(history / 10000));
}

double RewardPresenter::GetCollectTarget(RewardItemType itemType) const {
  double target = CoreDataPresenter::GameCoreConfig().GetCollectTarget(itemType);
  // A zero, negative or tiny target becomes 1, which keeps the divisions by it valid.
  return target < 1e-7 ? 1.0 : target;
}

double RewardPresenter::GetCollectRatio(RewardItemType itemType) const {
  // Counted in ten-thousandths of the target: 25 units of 50 give 5000, and the full target gives
  // 10000.
  return static_cast<double>(GetHistoryAtomCount(itemType)) * 0.0001 / GetCollectTarget(itemType) * 10000;
}

namespace {

// Here percent is a fraction: a target of 50 with 0.9 gives 450000 atoms.
std::int64_t PercentAtoms(double target, double percent) {
  double x = target * percent * 10000;
  return static_cast<std::int64_t>(x + (target * percent < 0 ? -1e-7 : 1e-7));
}

}  // namespace

bool RewardPresenter::IsLimitCollectWithPercent(RewardItemType t, double percent) const {
  return GetAtomCount(t) >= PercentAtoms(GetCollectTarget(t), percent);
}

bool RewardPresenter::IsLimitHistroyCollectWithPercent(RewardItemType t, double percent) const {
  return GetHistoryAtomCount(t) >= PercentAtoms(GetCollectTarget(t), percent);
}

bool RewardPresenter::IsLimitCollectWithRatio(RewardItemType t, double ratio) const {
  // The ratio has GetCollectRatio's scale, and its 10000 cancels against the atoms per unit: 50
  // times 5000 is 250000 atoms, or 25 units.
  return GetAtomCount(t) >= static_cast<std::int64_t>(GetCollectTarget(t) * ratio + 1e-6);
}

bool RewardPresenter::IsLimitHistoryCollectWithRatio(RewardItemType t, double ratio) const {
  return GetHistoryAtomCount(t) >= static_cast<std::int64_t>(GetCollectTarget(t) * ratio + 1e-6);
}

// [SECTION] Texts

std::string RewardPresenter::cashSymbol() const {
  return Orvane::SPlayer::IsEmptyPackage ? std::string() : currency::Currency::GetSymbol();
}

std::string RewardPresenter::ToGoldStringAtom(std::int64_t atomValue) const {
  // Part units are dropped, so 19999 atoms show as 1.
  std::int64_t units = atomValue / 10000;
  return goldStringMode == 1 ? Orvane::Util::ToKMBTUnitString(units) : Orvane::Util::ToThousandsString(units);
}

std::string RewardPresenter::ToDiamondStringAtom(std::int64_t atomValue) const {
  // The number of decimals follows the player's diamond progress, so the same balance may be shown
  // with different precision later.
  return Orvane::Util::ToThousandAtomString(atomValue, GetKeepPointCount());
}

std::string RewardPresenter::ToCurrencyValueAtom(double value, bool isTrimZero, int keepCount) const {
  auto& cur = currency::Currency::GetCurrency();
  double x = value * 0.0001 * cur.ExchangeRate;
  // A tiny push away from zero keeps a value just below a decimal step from losing its last digit.
  if (x > 0) x += 1e-12;
  if (x < 0) x -= 1e-12;
  if (keepCount == -1) keepCount = cur.KeepPointCount;
  // The short form starts at 10000 in local currency and drops the fraction; keepCount and
  // isTrimZero have no effect on it.
  if (x >= 10000 && cashStringMode == 1) return Orvane::Util::ToKMBTUnitString(static_cast<std::int64_t>(x));
  return Orvane::Util::NumberToString(x, keepCount, isTrimZero);
}

std::string RewardPresenter::AtomToString(RewardItemType t, std::int64_t value, bool needSymbol, bool isTrimZero,
                                          int keepCount) const {
  switch (t) {
    case RewardItemType::Cash:
      return (needSymbol ? cashSymbol() : std::string()) +
             ToCurrencyValueAtom(static_cast<double>(value), isTrimZero, keepCount);
    case RewardItemType::Gold: return ToGoldStringAtom(value);
    case RewardItemType::Diamond: return ToDiamondStringAtom(value);
    // Amazon, WzDiamond and unnamed kinds show whole units only.
    default: return std::to_string(value / 10000);
  }
}

std::string RewardPresenter::AtomToString(RewardItemType t, double atomValue, bool needSymbol, bool isTrimZero,
                                          int keepCount) const {
  switch (t) {
    case RewardItemType::Cash:
      return (needSymbol ? cashSymbol() : std::string()) + ToCurrencyValueAtom(atomValue, isTrimZero, keepCount);
    case RewardItemType::Diamond: return ToDiamondStringAtom(atomValue);
    case RewardItemType::Gold: return ToGoldStringAtom(static_cast<std::int64_t>(atomValue));
    case RewardItemType::Amazon: return std::to_string(static_cast<std::int64_t>(atomValue) / 10000);
    // Unlike the whole-number overload, this keeps the fraction: 15000 atoms of WzDiamond give 1.5
    // here and 1 there.
    default: return Orvane::CsText(atomValue * 0.0001);
  }
}

}  // namespace Reward
