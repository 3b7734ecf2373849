// The scratch cards: configuration, cards, keys, cooldown, payout, the dialog and the test
// panel, and the payout of a card a run left unpaid.

#include "redeem_side/ScrapePresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/CalcPresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/LanguageMgr.h"
#include "framework/RandomUtil.h"
#include "framework/SAssetsManager.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "game/BigTips.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/RedeemSideFeatures.h"
#include "redeem_side/ScrapeDialog.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/ScrapeTestModeDialog.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Text.h"

namespace {

using Json = nlohmann::ordered_json;
using testsupport::RedeemFixture;
using testsupport::RoadStage;
using T = ScrapeType;

// firstRewardVal is what a cell of this kind shows on the first card, and num is how many such
// cells that card gets. rewardVal is the base for later cards, where the gold and diamond
// coefficients scale it.
Json Basic(int type, int num, int first, int val) {
  return {{"type", type}, {"num", num}, {"firstRewardVal", first}, {"rewardVal", val}};
}
// A row applies from its progress, in basis points, up to the next row's. lower is included and
// upper is not, so 2 and 4 give two or three winning cells. The first weight is for diamond in
// diamondList and for gold in otherList, the second for the alternative. The limits matter just
// for diamondList, so the other rows leave them at 0.
Json Row(int progress, std::vector<int> weights, int lower = 0, int upper = 0) {
  return {{"progress", progress}, {"weights", weights}, {"lowerLimit", lower}, {"upperLimit", upper}};
}

// Gold 2, Diamond 1, Mystery 1 on the first card; two diamond rows (0 and 5000) with
// different counts and weights, one gold row.
Json TestScrapes() {
  // The first card gets 2 + 1 + 1 = 4 rewards. firstRewardVal and rewardVal differ for gold and
  // diamond, so a test can tell which of the two a cell was made from.
  return {{"basicConfig", {Basic(1, 2, 300, 1000), Basic(2, 1, 5, 20), Basic(3, 1, 1, 1)}},
          {"diamondList", {Row(0, {1, 0}, 2, 4), Row(5000, {0, 1}, 6, 7)}},
          {"otherList", {Row(0, {1, 1})}}};
}

std::string ConfigWith(const Json& scrapes) {
  auto text = SAssetsManager::instance().LoadJsonMetaAsset("game_core_config");
  Json whole = Json::parse(*text);
  // A null value stands for a configuration with no "scrapes" key at all, which is a different
  // case from an empty object under that key.
  if (scrapes.is_null()) {
    whole.erase("scrapes");
  } else {
    whole["scrapes"] = scrapes;
  }
  return whole.dump();
}

// A mystery collection of `ids` for every game, drawn in turn from the engine's generator.
struct FakeMystery {
  std::vector<int> ids = {1, 2, 3, 4, 5};
  // Owning 0 against a limit of 20 puts the fake below the no-repeat limit, so a card may not show
  // the same item twice.
  int owned = 0;
  int limit = 20;
  std::vector<std::pair<RedeemGameType, int>> paid;
  int draws = 0;
  // The installed callbacks capture this object and the source is static, so it is reset here;
  // otherwise the next scratch would call into a destroyed object. Declared after the fixture, the
  // fake goes first.
  ~FakeMystery() { ScrapePresenter::MysterySource = ScrapeMysterySource{}; }
  void Install() {
    ScrapeMysterySource s;
    s.hasGameType = [](RedeemGameType) { return true; };
    s.ownedCount = [this](RedeemGameType) { return owned; };
    s.noRepeatLimit = [this] { return limit; };
    s.drawId = [this](RedeemGameType) {
      ++draws;
      // -1 is the answer for nothing to draw, the same one the mystery presenter gives.
      if (ids.empty()) return -1;
      // Uses the shared random helper, so seeding the engine's generator fixes these ids along
      // with the rest of the card.
      return Orvane::RandomUtil::ArrayRandom(ids);
    };
    // Records the payment and leaves the owned count alone, so paying a card does not change later
    // draws.
    s.addItem = [this](RedeemGameType g, int id) { paid.emplace_back(g, id); };
    ScrapePresenter::MysterySource = s;
  }
};

// Layout 6, money mode on, the main game FF, the presenter on `scrapes`.
struct ScrapeFixture {
  // The layout version and the game list are set before the presenters start. A null argument
  // skips Use, because a text without "scrapes" reads as null and would trip the assertion there.
  explicit ScrapeFixture(const Json& scrapes = TestScrapes()) {
    RedeemFixture::redeem().data->version = 6;
    RedeemFixture::redeem().data->selectGameList = {2, 2, 1};
    CalcPresenter::Instance().OnInit();
    p().OnInit();
    p().ClearData();  // a table of cases starts each case afresh in one session
    if (!scrapes.is_null()) Use(scrapes);
  }
  static ScrapePresenter& p() { return ScrapePresenter::Instance(); }
  // The assertion ends this helper alone, so a refused text is reported and the test goes on.
  static void Use(const Json& scrapes) { ASSERT_NE(p().ReadConfigFrom(ConfigWith(scrapes)), nullptr); }
  static std::vector<T> Kinds() {
    std::vector<T> out;
    for (const ScrapeRward& c : p().RewardList()) out.push_back(static_cast<T>(c.type));
    return out;
  }
  // Diamond progress in basis points of the target.
  static void DiamondProgress(int basisPoints) {
    auto& w = RedeemFixture::wallet();
    // Clearing first makes the amount absolute, so a case does not build on the progress of the
    // one before.
    w.Clear(RewardItemType::Diamond);
    const double target = w.GetCollectTarget(RewardItemType::Diamond);
    // The target is in whole units and a unit is 10000 atoms, so target times basis points is
    // already the amount in atoms: 5000 gives half the target.
    w.AddAtom(RewardItemType::Diamond, static_cast<std::int64_t>(target * basisPoints));
  }
  engine::Random& rng() { return redeem.fx.engine.GetRandom(); }

  RedeemFixture redeem;
};

// [SECTION] Configuration

TEST(ScrapeConfig, TheShippedObjectCanMakeEveryCard) {
  RedeemFixture f;
  ScrapePresenter::Instance().OnInit();
  const ScrapeConfig* c = ScrapePresenter::Instance().Config();
  ASSERT_NE(c, nullptr);
  int first = 0;
  for (T t : {T::Gold, T::Diamond, T::Mystery}) {
    ASSERT_NE(c->Basic(t), nullptr) << ScrapeTypeName(t);
    // Adds up the cells the first card asks for. The sum must lie between 1 and the nine cells a
    // card has, or rewards would be left off.
    first += c->Basic(t)->num;
    EXPECT_GT(c->Basic(t)->rewardVal, 0);
  }
  EXPECT_GT(first, 0);
  EXPECT_LE(first, ScrapeData::kCells);
  // Both lists apply from progress 0; every count can be drawn and wins a cell or more.
  ASSERT_FALSE(c->diamondList.empty());
  ASSERT_FALSE(c->otherList.empty());
  EXPECT_EQ(c->diamondList.front().progress, 0);
  EXPECT_EQ(c->otherList.front().progress, 0);
  for (const ScrapeProgress& r : c->diamondList) {
    EXPECT_LE(r.lowerLimit, r.upperLimit);
    EXPECT_GE(r.lowerLimit, 1);
    // The upper limit is exclusive, so ten is the largest useful value: it allows nine winning
    // cells. A lower limit of at least 1 above keeps a later card from being blank.
    EXPECT_LE(r.upperLimit, ScrapeData::kCells + 1);
    // One weight for diamond and one for the other list; in otherList below, one for gold and one
    // for mystery.
    EXPECT_EQ(r.weights.size(), 2u);
  }
  for (const ScrapeProgress& r : c->otherList) EXPECT_EQ(r.weights.size(), 2u);
}

// A text that cannot make a card is refused whole, so no scratch is paid for on it.
TEST(ScrapeConfig, AnObjectThatCannotMakeACardIsRefused) {
  RedeemFixture f;
  struct Case {
    const char* what;
    Json scrapes;
  };
  Json noMystery = TestScrapes();
  // The third basic row is the mystery one, so the text is left with no row for that kind.
  noMystery["basicConfig"].erase(2);
  Json twoGold = TestScrapes();
  twoGold["basicConfig"].push_back(Basic(1, 1, 1, 1));
  Json otherKind = TestScrapes();
  otherKind["basicConfig"].push_back(Basic(4, 1, 1, 1));
  Json limits = TestScrapes();
  // The bad limits sit in the second row, so a check of the first row alone would let this text
  // through.
  limits["diamondList"][1] = Row(5000, {1, 1}, 5, 3);
  const Case cases[] = {{"missing", Json()},
                        {"empty", Json::object()},
                        {"a kind without its row", noMystery},
                        {"a kind with two rows", twoGold},
                        {"a row of no kind", otherKind},
                        {"lowerLimit above upperLimit", limits}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // A refusal gives no configuration and fills in the error text; both are checked, so a silent
    // refusal fails as well.
    EXPECT_FALSE(ScrapeConfig::FromConfigText(ConfigWith(c.scrapes), error));
    EXPECT_FALSE(error.empty());
  }
}

// [SECTION] Cards

TEST(ScrapeCards, TheFirstCardFollowsTheBasicRowsInTheLastCells) {
  for (bool collection : {true, false}) {
    SCOPED_TRACE(collection ? "with a mystery collection" : "without one");
    ScrapeFixture f;
    FakeMystery mystery;
    // Without the fake the default source is in place, which has no collection to draw from.
    if (collection) mystery.Install();
    f.rng().Seed(11);
    f.p().SetKey(1);
    ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
    const std::vector<ScrapeRward>& cells = f.p().RewardList();
    ASSERT_EQ(cells.size(), 9u);
    std::map<T, int> count;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const T t = static_cast<T>(cells[i].type);
      ++count[t];
      // The diamond row's limits play no part: four rewards, in the last four cells.
      EXPECT_EQ(t == T::Empty, i < 5) << i;
      if (t == T::Gold) {
        // The first card takes firstRewardVal, 300 and not the 1000 of later cards.
        EXPECT_EQ(cells[i].val, 300);
      }
      if (t == T::Diamond) {
        EXPECT_EQ(cells[i].val, 5);
      }
      if (t == T::Mystery) {
        EXPECT_TRUE(cells[i].mysteryId >= 1 && cells[i].mysteryId <= 5);
      }
    }
    EXPECT_EQ(count[T::Empty], 5);
    EXPECT_EQ(count[T::Diamond], 1);
    // Without a collection the one mystery reward is turned into gold, so the two gold cells
    // become three and the card still holds four rewards.
    EXPECT_EQ(count[T::Gold], collection ? 2 : 3);
    EXPECT_EQ(count[T::Mystery], collection ? 1 : 0);
  }
}

TEST(ScrapeCards, LaterCardsFollowTheRowOfTheProgress) {
  ScrapeFixture f;
  FakeMystery mystery;
  mystery.Install();
  // The test makes 1 + 3 * 40 = 121 scratches. Having keys for all of them matters, since a
  // keyless scratch starts the cooldown and the next one would be refused.
  f.p().SetKey(1000);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);  // the first card
  const double spread = CoreDataPresenter::GameCoreConfig().diamondRandomRatio;
  struct Case {
    int progress;
    int low, high;  // winning cells drawn in [low, high)
    T kind;         // what every winning cell is
  };
  // Row 0: weights {1, 0}, all diamonds; row 5000: {0, 1}, then gold or mystery at even odds.
  const Case cases[] = {{0, 2, 4, T::Diamond}, {4999, 2, 4, T::Diamond}, {5000, 6, 7, T::Count}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ScrapeFixture::DiamondProgress(c.progress);
    // The coefficients follow the progress too.
    const double goldCoef = XRedeemHelper::configAdapter().goldRewardCoef();
    const double diamondCoef = XRedeemHelper::configAdapter().diamondRewardCoef();
    std::set<int> counts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      f.rng().Seed(seed);
      ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
      const std::vector<ScrapeRward>& cells = f.p().RewardList();
      ASSERT_EQ(cells.size(), 9u);
      int won = 0;
      std::set<int> ids;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const T t = static_cast<T>(cells[i].type);
        // Winning cells fill the end of the card, so once one has been seen an empty cell may not
        // follow.
        if (t == T::Empty) {
          EXPECT_EQ(won, 0) << "an empty cell after a winning one, cell " << i;
          continue;
        }
        ++won;
        if (c.kind == T::Diamond) {
          ASSERT_EQ(t, T::Diamond);
        } else {
          ASSERT_TRUE(t == T::Gold || t == T::Mystery);
        }
        if (t == T::Gold) {
          // A gold cell is the base of 1000 times the coefficient, rounded by the same function
          // the game uses, so it has one exact value.
          EXPECT_EQ(cells[i].val, Reward::RewardPresenter::ToGoldUnit(goldCoef * 1000));
        }
        if (t == T::Diamond) {
          // A diamond cell varies by the configured ratio around coefficient times 20. The lower
          // bound is floored so that a value rounded down still fits, and the tiny margin absorbs
          // floating-point error.
          EXPECT_GE(cells[i].val, std::floor(diamondCoef * 20 * (1 - spread)) - 1e-9);
          EXPECT_LE(cells[i].val, diamondCoef * 20 * (1 + spread) + 1e-9);
        }
        if (t == T::Mystery) {
          EXPECT_EQ(cells[i].val, 1);
          // Below the no-repeat limit a card shows no item twice.
          EXPECT_TRUE(ids.insert(cells[i].mysteryId).second) << cells[i].mysteryId;
        }
      }
      EXPECT_GE(won, c.low);
      EXPECT_LT(won, c.high);
      counts.insert(won);
    }
    // Every count in the range has to turn up over the 40 seeds: 2 and 3 for the first row, and
    // just 6 for the second. This shows that the upper limit is reachable up to one below and no
    // further.
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(c.high - c.low));
  }
}

TEST(ScrapeCards, CountsAndMysteryDrawsStayInTheirBounds) {
  struct Case {
    const char* what;
    Json scrapes;
    std::vector<int> ids;  // the mystery items that can be drawn
    std::vector<T> kinds;
  };
  // Replaces both lists with a single row from progress 0. Weights of {1, 0} or {0, 1} leave no
  // choice open, so the kind of each winning cell is known in advance.
  auto config = [](int lower, int upper, std::vector<int> diamondWeights, std::vector<int> goldWeights) {
    Json s = TestScrapes();
    s["diamondList"] = {Row(0, diamondWeights, lower, upper)};
    s["otherList"] = {Row(0, goldWeights)};
    return s;
  };
  const std::vector<T> nineEmpty(9, T::Empty);
  const Case cases[] = {
      {"no winning cell: nine Empty cells", config(0, 0, {1, 0}, {1, 0}), {1}, nineEmpty},
      {"nine winning cells at most", config(9, 10, {1, 0}, {1, 0}), {1}, std::vector<T>(9, T::Diamond)},
      // Two items for three mystery cells: the third finds no new id and is gold.
      {"every drawable item on the card already",
       config(3, 4, {0, 1}, {0, 1}),
       {7, 8},
       {T::Empty, T::Empty, T::Empty, T::Empty, T::Empty, T::Empty, T::Mystery, T::Mystery, T::Gold}},
      {"no item can be drawn",
       config(2, 3, {0, 1}, {0, 1}),
       {},
       {T::Empty, T::Empty, T::Empty, T::Empty, T::Empty, T::Empty, T::Empty, T::Gold, T::Gold}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrapeFixture f(c.scrapes);
    FakeMystery mystery;
    mystery.ids = c.ids;
    mystery.Install();
    // With openNum at 1 the presenter takes the next card for a later one and uses the lists
    // instead of the basic rows.
    f.p().data->openNum = 1;  // past the first card
    f.p().SetKey(1);
    f.rng().Seed(5);
    ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
    std::vector<T> kinds = ScrapeFixture::Kinds();
    // Gold and mystery cells may come in either order among the winners.
    std::sort(kinds.begin() + 6, kinds.end());
    std::vector<T> expected = c.kinds;
    std::sort(expected.begin() + 6, expected.end());
    EXPECT_EQ(kinds, expected);
    // A mystery cell tries a limited number of draws for an id not yet on the card and then
    // becomes gold. Without that limit a card with every item already shown would draw for ever.
    EXPECT_LE(mystery.draws, 2 * ScrapePresenter::kMysteryDraws);
    for (const ScrapeRward& cell : f.p().RewardList()) {
      if (static_cast<T>(cell.type) == T::Mystery) {
        // An id of -1 means that nothing was drawn, so a mystery cell carrying it would show and
        // pay an item that does not exist.
        EXPECT_NE(cell.mysteryId, -1);
      }
    }
  }
  // A first card whose rows hold more than nine rewards fills the nine cells.
  Json many = TestScrapes();
  // Fifteen rewards for nine cells. No mystery source is installed here, so those rewards count as
  // gold; the check is that no cell stays empty and the card keeps its size.
  many["basicConfig"] = {Basic(1, 5, 1, 1), Basic(2, 5, 1, 1), Basic(3, 5, 1, 1)};
  ScrapeFixture f(many);
  f.p().SetKey(1);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  for (T t : ScrapeFixture::Kinds()) EXPECT_NE(t, T::Empty);
}

// [SECTION] Keys and cooldown

TEST(ScrapeKeys, KeysAreGainedAndSpentOneAScratch) {
  ScrapeFixture f;
  int changes = 0;
  f.p().listener.OnCountChange(&changes, [&] { ++changes; });
  f.p().AddKey(1, true);
  EXPECT_EQ(f.p().KeyNum(), 1);
  // newKeyNum counts the keys gained since the last one spent, apart from the number of keys held.
  EXPECT_EQ(f.p().data->newKeyNum, 1);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  EXPECT_EQ(f.p().KeyNum(), 0);
  // Spending a key puts the count back to 0 as well, so the rounds below start from nothing.
  EXPECT_EQ(f.p().data->newKeyNum, 0);
  EXPECT_TRUE(f.p().IsFirstOpen());
  EXPECT_EQ(f.p().CDTime(), -1) << "a key scratch starts no cooldown";
  EXPECT_EQ(f.p().OpenNum(), 1);
  // The third key gained since the last spent one resets the count, with or without opening.
  for (bool autoOpen : {true, false}) {
    for (int i = 1; i <= 3; ++i) {
      f.p().AddKey(1, autoOpen);
      // The count runs 1, 2, 0 and then again 1, 2, 0: it wraps at the third key whatever the
      // second argument of AddKey says.
      EXPECT_EQ(f.p().data->newKeyNum, i % 3);
    }
  }
  EXPECT_EQ(f.p().KeyNum(), 6);
  // One gain, one scratch and six more gains make eight events, read before SetKey adds its own.
  EXPECT_EQ(changes, 8);
  // A negative number of keys is held at 0.
  f.p().SetKey(-4);
  EXPECT_EQ(f.p().KeyNum(), 0);
}

TEST(ScrapeKeys, AKeylessScratchStartsTheCooldownOnTheGameClock) {
  ScrapeFixture f;
  int finished = 0;
  f.p().listener.OnCDFinish(&finished, [&] { ++finished; });
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  // Without a key the scratch is still made, at the price of a 60 second cooldown; -1 stands for
  // none running.
  EXPECT_EQ(f.p().CDTime(), 60);
  EXPECT_EQ(f.p().KeyNum(), 0);
  EXPECT_FALSE(f.p().IsFirstOpen()) << "a video scratch is no key spent";
  const std::vector<ScrapeRward> card = f.p().RewardList();
  // During the cooldown a keyless scratch is refused and changes nothing.
  EXPECT_EQ(f.p().DoScrape(), ResultCode::ClearLevelToGetKey);
  EXPECT_EQ(f.p().OpenNum(), 1);
  for (int s = 1; s <= 59; ++s) {
    // The clock and the frame time advance together, as they do in a running game.
    Orvane::SPlayer::curTime = RedeemFixture::kNow + s;
    f.p().Update(1.f);
  }
  EXPECT_EQ(f.p().CDTime(), 1);
  EXPECT_EQ(finished, 0);
  // The clock stays put here and the last second still elapses, so Update counts by the frame time
  // it is given. The value goes from 1 straight to -1, without resting at 0.
  f.p().Update(1.f);
  EXPECT_EQ(f.p().CDTime(), -1);
  EXPECT_EQ(finished, 1);
  // The finished event fires once at the end of a cooldown, and later updates must not repeat it.
  f.p().Update(5.f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(f.p().DoScrape(), ResultCode::Ok);
}

TEST(ScrapeKeys, TheDialogEntryCatchesUpOnTheTimeAway) {
  struct Case {
    std::int64_t away;
    int left;
    int refreshes;
  };
  // Stored 40 s left at the last tick.
  const Case cases[] = {{25, 15, 0}, {39, 1, 0}, {40, -1, 1}, {400, -1, 1}, {-30, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    ScrapeFixture f;
    f.p().data->CDTime = 40;
    // The time away is measured from this stored moment, so it is set together with the seconds
    // left.
    f.p().data->curTime = RedeemFixture::kNow;
    int refreshes = 0;
    f.p().listener.OnRefreshCD(&refreshes, [&] { ++refreshes; });
    Orvane::SPlayer::curTime = RedeemFixture::kNow + c.away;
    f.p().CheckTime();
    EXPECT_EQ(f.p().CDTime(), c.left);
    EXPECT_EQ(refreshes, c.refreshes);
    // A cooldown left running ticks on.
    f.p().Update(1.f);
    // With 1 second left the tick ends the cooldown and the value becomes -1, so the subtraction
    // holds just above 1.
    if (c.left > 1) {
      EXPECT_EQ(f.p().CDTime(), c.left - 1);
    }
    // The callback refers to a local of this round, so it is removed before the next round begins.
    f.p().listener.Remove(&refreshes);
  }
}

// [SECTION] Faults and payout

TEST(ScrapeFaults, AScratchThatCannotMakeACardSpendsNothing) {
  struct Case {
    const char* what;
    Json scrapes;
    int progress;
  };
  Json late = TestScrapes();
  // The one diamond row starts at 3000, so a progress of 2999 falls below every row and no card
  // can be drawn.
  late["diamondList"] = {Row(3000, {1, 0}, 2, 4)};
  const Case cases[] = {{"no scrapes", Json(), 0}, {"no row for the progress", late, 2999}};
  for (const Case& c : cases) {
    // Both ways of paying for a scratch are tried: the key has to be kept in one, and no cooldown
    // may start in the other.
    for (int keys : {1, 0}) {
      SCOPED_TRACE(std::string(c.what) + (keys ? ", with a key" : ", keyless"));
      engine::LogCapture quiet;
      // The fixture is given null so that it does not assert on a text this test means to be
      // unusable.
      ScrapeFixture f{Json()};
      // The configuration in use: without "scrapes", or with rows the progress is below.
      RedeemFixture::core().gameCoreConfigOriginData = ConfigWith(c.scrapes);
      ScrapeFixture::DiamondProgress(c.progress);
      f.p().SetKey(keys);
      EXPECT_EQ(f.p().DoScrape(), ResultCode::Error);
      // The card has to be made before anything is taken for it; if the key went first, a fault in
      // the configuration would cost the player one.
      EXPECT_EQ(f.p().KeyNum(), keys);
      EXPECT_EQ(f.p().CDTime(), -1);
      EXPECT_FALSE(f.p().IsFirstOpen());
      EXPECT_EQ(f.p().OpenNum(), 0);
      EXPECT_TRUE(f.p().RewardList().empty());
    }
  }
}

TEST(ScrapePayout, ACardIsPaidOnceAndOnlyWhenReady) {
  ScrapeFixture f;
  FakeMystery mystery;
  mystery.Install();
  // Starting from zero lets the wallet be compared directly with the sum of the cells.
  RedeemFixture::Balances(0, 0);
  f.p().SetKey(1);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  std::int64_t gold = 0, diamonds = 0;
  int items = 0;
  for (const ScrapeRward& c : f.p().RewardList()) {
    // Each cell is converted to atoms by itself and then added, so the expected total carries the
    // same rounding as a payout cell by cell.
    if (static_cast<T>(c.type) == T::Gold) gold += Reward::RewardPresenter::ToAtomUnit(c.val);
    if (static_cast<T>(c.type) == T::Diamond) diamonds += Reward::RewardPresenter::ToAtomUnit(c.val);
    if (static_cast<T>(c.type) == T::Mystery) ++items;
  }
  int rewards = 0;
  f.p().listener.OnReward(&rewards, [&] { ++rewards; });
  f.p().Reward(1);  // not marked ready: nothing
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), 0);
  // The ready mark is what allows a payout, and the first Reward uses it up. The second Reward and
  // CheckReward then find nothing to pay, so the balance holds the card once.
  f.p().SetReadyReward(true);
  f.p().Reward(1);
  f.p().Reward(1);
  f.p().CheckReward();
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), gold);
  EXPECT_EQ(RedeemFixture::wallet().diamondAtom(), diamonds);
  EXPECT_EQ(static_cast<int>(mystery.paid.size()), items);
  // Mystery items go to the main game, which the fixture set to FF.
  for (const auto& [game, id] : mystery.paid) EXPECT_EQ(game, RedeemGameType::FF);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(f.p().IsReadyReward());
  // A card left ready is paid before the next scratch replaces it.
  f.p().SetReadyReward(true);
  f.p().SetKey(1);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), 2 * gold);
  EXPECT_EQ(rewards, 2);
}

TEST(ScrapePayout, ClearDataStartsAfresh) {
  ScrapeFixture f;
  f.p().SetKey(2);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  // Dropping the remaining key makes the second scratch keyless, so there is a running cooldown
  // for ClearData to stop.
  f.p().SetKey(0);
  ASSERT_EQ(f.p().DoScrape(), ResultCode::Ok);
  ASSERT_EQ(f.p().CDTime(), 60);
  f.p().ClearData();
  EXPECT_EQ(f.p().KeyNum(), 0);
  EXPECT_EQ(f.p().OpenNum(), 0);
  EXPECT_EQ(f.p().CDTime(), -1);
  EXPECT_FALSE(f.p().IsFirstOpen());
  EXPECT_TRUE(f.p().RewardList().empty());
  // A tick after the clear would bring the value to something other than -1 if the old countdown
  // were still going.
  f.p().Update(1.f);
  EXPECT_EQ(f.p().CDTime(), -1) << "no timer survives the clear";
}

// [SECTION] In the game

struct ScrapeGame : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(1.f);
  }
  static ScrapePresenter& p() { return ScrapePresenter::Instance(); }
  ScrapeDialog* Open() {
    // Keys and cooldown are handed over at opening, so a test sets both before it calls this.
    ScrapeDialog::OpenDialogWith(p().KeyNum(), p().CDTime());
    // Gives the opening time to finish, so that taps land on the buttons in their final place.
    game.Run(0.6f);
    return Orvane::SDialogManager::instance().GetDialog<ScrapeDialog>();
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    Collect(game.stage->root(), out);
    return out;
  }
  // Walks the whole tree below the object, parent before children, because a toast may hang at any
  // depth.
  static void Collect(ui::Object* obj, std::vector<std::string>& out) {
    if (auto* tip = dynamic_cast<BigTips*>(obj)) out.push_back(tip->title());
    if (auto* com = dynamic_cast<ui::Component*>(obj))
      for (int i = 0; i < com->numChildren(); ++i) Collect(com->GetChildAt(i), out);
  }
  // Gives the name of the page a controller is on. An object that is no component, an unknown
  // controller or no page chosen gives an empty string, so the comparison fails instead of the
  // test crashing.
  static std::string Page(ui::Object* obj, const char* controller) {
    auto* com = dynamic_cast<ui::Component*>(obj);
    ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
    const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
    return page != nullptr ? *page : "";
  }

  // Before the game starts: the scratch dialog's test button and panel need it.
  testsupport::TestModeOn testMode;
  RoadStage game;
};

TEST_F(ScrapeGame, TheButtonShowsTheKeysAndALevelRewardInLayoutSixCarriesOne) {
  ASSERT_EQ(MainScene::redeemLayoutVersion.get(), 6);
  EXPECT_TRUE(RedeemSideFeatures::HasScratchCards());
  EXPECT_TRUE(ScrapeHelper::inited());
  BottomView* bar = MainScene::Instance->GetBottomView();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(ScrapeHelper::scrapeBtn(), bar->btn_Scrope.get());
  ASSERT_NE(bar->btn_Scrope->numText.get(), nullptr);
  ScrapePresenter::Instance().SetKey(3);
  // The number is read after a frame, so that the button has had an update since the keys changed.
  game.Frames(1);
  EXPECT_EQ(bar->btn_Scrope->numText->text(), "3");
  EXPECT_EQ(Page(bar->btn_Scrope.get(), "State"), "Have");
  ScrapePresenter::Instance().SetKey(0);
  // No frame runs in between: the state follows SetKey at once.
  EXPECT_EQ(Page(bar->btn_Scrope.get(), "State"), "None");
}

TEST_F(ScrapeGame, AScratchShowsTheCardPaysItAfterTheAnimationAndRefusesWithAToast) {
  RedeemFixture::Balances(0, 0);
  // The key is set before the dialog opens, which puts it on the free page with the key button.
  p().SetKey(1);
  ScrapeDialog* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Page(d->contentPane(), "IsFree"), "True");
  // First visit with a key: the finger shows and the dialog cannot be left before the scratch.
  EXPECT_TRUE(d->finger()->visible());
  EXPECT_FALSE(d->btnClose()->visible());
  testsupport::TapCentre(game.input(), d->btnKey());
  game.Frames(1);
  ASSERT_TRUE(d->scratching());
  EXPECT_EQ(p().KeyNum(), 0);
  // The key is spent and the card made at the tap, but it is just marked as ready. Should the run
  // end during the animation, the mark remains for a later payout.
  EXPECT_TRUE(p().IsReadyReward());
  ASSERT_EQ(d->list()->numChildren(), 9);
  // The last cell is a winning one on the first card, so its page shows that the list displays the
  // stored card and not blanks.
  EXPECT_EQ(Page(d->list()->GetChildAt(8), "type"), ScrapeTypeName(static_cast<T>(p().RewardList()[8].type)));
  std::int64_t gold = 0;
  for (const ScrapeRward& c : p().RewardList())
    if (static_cast<T>(c.type) == T::Gold) gold += Reward::RewardPresenter::ToAtomUnit(c.val);
  // Without gold on the card the balance checks below would pass whether or not anything was paid.
  ASSERT_GT(gold, 0);
  game.Run(1.f);
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), 0) << "paid before the animation ran";
  // The payout comes between 1 and 1.5 seconds after the scratch, while the dialog still shows it.
  game.Run(0.5f);
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), gold);
  game.Run(2.f);
  EXPECT_FALSE(d->scratching());
  EXPECT_TRUE(d->btnClose()->visible());
  EXPECT_FALSE(p().IsReadyReward());
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), gold);
  // Keyless now and the video slot free: the video button; the cooldown after a video
  // scratch greys it with its countdown, and a tap then is refused with a toast.
  EXPECT_EQ(Page(d->contentPane(), "IsFree"), "False");
  // Calls the grant directly, so no advertisement has to play for the keyless scratch.
  d->OnVideoGranted();
  game.Run(3.5f);
  // Three whole seconds of the 3.5 have been taken off: 60 - 3 = 57.
  EXPECT_EQ(p().CDTime(), 57);
  EXPECT_EQ(Page(d->btnAD(), "IsCD"), "True");
  EXPECT_TRUE(d->btnAD()->grayed());
  EXPECT_EQ(ScrapeDialog::CDText(p().CDTime()), "00 : 57");
  // The greyed button still takes the tap, so the player is told why instead of getting no answer.
  testsupport::TapCentre(game.input(), d->btnAD());
  game.Frames(1);
  EXPECT_EQ(d->lastResult(), ResultCode::ClearLevelToGetKey);
  EXPECT_FALSE(d->scratching());
  const std::vector<std::string> toasts = Toasts();
  // The toast is found by its text in the current language, so the check does not depend on which
  // language is set.
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), Orvane::LanguageMgr::GetLanguageText("ClearLevelToGetKey")),
            toasts.end());
}

TEST_F(ScrapeGame, AGrantedVideoThatFindsNoCardGivesNothingAndSaysSo) {
  engine::LogCapture quiet;
  // Replaces the text in use and, below, the presenter's own reading of it, so an earlier good
  // configuration cannot supply a card.
  RedeemFixture::core().gameCoreConfigOriginData = ConfigWith(Json());
  ASSERT_EQ(p().ReadConfigFrom(ConfigWith(Json())), nullptr);
  RedeemFixture::Balances(0, 0);
  ScrapeDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->OnVideoGranted();
  game.Frames(1);
  EXPECT_EQ(d->lastResult(), ResultCode::Error);
  const std::vector<std::string> toasts = Toasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), Orvane::LanguageMgr::GetLanguageText("Error")), toasts.end());
  game.Run(3.5f);
  EXPECT_FALSE(d->scratching());
  // No cooldown starts, so a video that led to nothing does not also cost the player the wait.
  EXPECT_EQ(p().CDTime(), -1);
  EXPECT_EQ(RedeemFixture::wallet().goldAtom(), 0);
}

TEST_F(ScrapeGame, KeysOpenTheDialogAtOnceUntilOneIsSpentThenEveryThirdKeyQueuesIt) {
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  Orvane::SDialogManager& dialogs = Orvane::SDialogManager::instance();
  // Until every redeem guide is done a key opens nothing.
  p().AddKey(1, true);
  game.Frames(1);
  EXPECT_FALSE(ScrapeDialog::isShowing());
  // A chosen first game and the received guide value complete the guides; the assertion below
  // confirms it before any opening is expected.
  redeem.SetFirstSelectGame(RedeemGameType::FF);
  redeem.set_isReceiveGuideVal(true);
  ASSERT_TRUE(RedeemInitMgr::isFinishAllGuide());
  for (int gain = 1; gain <= 2; ++gain) {
    SCOPED_TRACE(gain);
    p().AddKey(1, false);  // before any key is spent: at once, automatic or not
    EXPECT_TRUE(ScrapeDialog::isShowing());
    // An opening caused by a key notes the level at which it happened.
    EXPECT_EQ(MainScene::wasOpenScropeLevel.get(), LevelPresenter::Instance().LevelNum());
    // Closed and run on, so the next round sees a new opening and not the dialog left from this
    // one.
    dialogs.CloseDialog<ScrapeDialog>();
    game.Run(0.5f);
  }
  ScrapeDialog* d = Open();
  ASSERT_NE(d, nullptr);
  // From this key on gained keys no longer open the dialog at once, and the count towards the
  // third starts from 0.
  d->OnClickKey();  // the first key spent
  game.Run(3.5f);
  dialogs.CloseDialog<ScrapeDialog>();
  game.Run(0.5f);
  // The queue may already hold other dialogs, so the gains are measured against its length now.
  const std::size_t waiting = dialogs.waitListCount();
  for (int gain = 1; gain <= 3; ++gain) {
    p().AddKey(1, true);
    EXPECT_FALSE(ScrapeDialog::isShowing());
    // The first two keys leave the queue as it was and the third adds one entry, without opening
    // anything yet.
    EXPECT_EQ(dialogs.waitListCount(), waiting + (gain == 3 ? 1 : 0)) << gain;
  }
  game.Run(2.f);
  EXPECT_TRUE(ScrapeDialog::isShowing()) << "the queued opening runs once no dialog is open";
}

TEST(ScrapeRestart, ACardLeftUnpaidIsPaidOnceAtTheNextStart) {
  // Both parts of the test store to this one directory, which is what carries the card from one
  // run to the next.
  bt_test::ScratchDir dir;
  std::int64_t gold = 0, before = 0;
  {
    // Declared before the stage in each run and therefore destroyed after it, so the game closes
    // inside its session.
    Orvane::Session first;
    RoadStage game(dir.path());
    game.OpenMain();
    game.Run(0.5f);
    ScrapePresenter& p = ScrapePresenter::Instance();
    p.SetKey(1);
    ASSERT_EQ(p.DoScrape(), ResultCode::Ok);
    p.SetReadyReward(true);
    for (const ScrapeRward& c : p.RewardList())
      if (static_cast<T>(c.type) == T::Gold) gold += Reward::RewardPresenter::ToAtomUnit(c.val);
    // Taken after the scratch and before any payment, so whatever later starts add can be measured
    // against it.
    before = RedeemFixture::wallet().goldAtom();
    game.Frames(2);  // stored; the run ends before the dialog pays
  }
  ASSERT_GT(gold, 0);
  // The second start has to pay the card. The third has to find the mark already cleared and
  // stored, so the same balance is expected both times.
  for (int start = 2; start <= 3; ++start) {
    SCOPED_TRACE(start);
    Orvane::Session next;
    RoadStage game(dir.path());
    game.OpenMain();
    game.Run(0.5f);
    EXPECT_EQ(RedeemFixture::wallet().goldAtom(), before + gold);
    EXPECT_FALSE(ScrapePresenter::Instance().IsReadyReward());
  }
}

// [SECTION] Test panel

TEST(ScrapeTestPanel, TypedKeyCountsApplyOnlyWhenTheyParse) {
  struct Case {
    const char* text;
    std::optional<int> keys;
  };
  // Spaces around the number and a plus sign are accepted, and so is 0. Negative, fractional,
  // exponent and non-finite forms give no value. 99999999999 does not fit an int; 1000000001 would
  // fit but lies over the accepted limit.
  const Case cases[] = {{"5", 5},    {" 12 ", 12},        {"+3", 3},          {"0", 0},
                        {"-1", {}},  {"2.5", {}},         {"1e3", {}},        {"inf", {}},
                        {"nan", {}}, {"99999999999", {}}, {"1000000001", {}}, {"", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScrapeTestModeDialog::ParseKeyCount(c.text), c.keys);
  }
}

TEST_F(ScrapeGame, ThePanelRowsChangeTheScratchCards) {
  ScrapeTestModeDialog* panel = ScrapeTestModeDialog::OpenDialog();
  game.Run(0.6f);
  ASSERT_NE(panel, nullptr);
  ui::List* list = panel->listView();
  ASSERT_NE(list, nullptr);
  // Finds a panel row by its title and gives null when there is none; entries that are not buttons
  // are passed over.
  auto row = [&](const std::string& title) -> ui::Object* {
    for (int i = 0; i < list->numChildren(); ++i) {
      ui::Object* r = list->GetChildAt(i);
      auto* b = dynamic_cast<ui::Button*>(r);
      if (b != nullptr && b->title() == title) {
        // A tap goes to the row's place on the screen, so the row has to be scrolled into view
        // first.
        list->ScrollToView(i);
        return r;
      }
    }
    return nullptr;
  };
  // The balance and ad rows of the redeem panel come first.
  for (const char* shared : {"钻石清零", "金币清零", "广告-Video", "广告-Full"})
    EXPECT_NE(row(shared), nullptr) << shared;
  struct Case {
    std::string tap;
    std::function<void()> check;
  };
  // The rows are tapped in this order and share one state: 5, then 100, then 100 + 3 = 103.
  // Clearing the cooldown must leave the 103 keys alone, while the last row clears keys, openings
  // and cooldown together.
  const Case cases[] = {
      {"刮卡钥匙=5", [] { EXPECT_EQ(p().KeyNum(), 5); }},
      {"刮卡钥匙=100", [] { EXPECT_EQ(p().KeyNum(), 100); }},
      {"刮卡钥匙 +3", [] { EXPECT_EQ(p().KeyNum(), 103); }},
      {"清除CD",
       [] {
         EXPECT_EQ(p().CDTime(), -1);
         EXPECT_EQ(p().KeyNum(), 103);
       }},
      {"清除钥匙数据",
       [] {
         EXPECT_EQ(p().KeyNum(), 0);
         EXPECT_EQ(p().OpenNum(), 0);
         EXPECT_EQ(p().CDTime(), -1);
       }},
  };
  p().SetKey(0);
  // A keyless scratch starts a cooldown, so the row that clears it has something to clear.
  ASSERT_EQ(p().DoScrape(), ResultCode::Ok);
  ASSERT_EQ(p().CDTime(), 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    if (c.tap == "清除钥匙数据") {
      // Scratches once more before the full reset, so a fresh card and a spent key are there for
      // it to clear.
      ASSERT_EQ(p().DoScrape(), ResultCode::Ok);
    }
    ui::Object* r = row(c.tap);
    ASSERT_NE(r, nullptr);
    testsupport::TapCentre(game.input(), r);
    // The tap takes effect as the frame is processed, so one frame has to pass before the check.
    game.Frames(1);
    c.check();
  }
}

}  // namespace
