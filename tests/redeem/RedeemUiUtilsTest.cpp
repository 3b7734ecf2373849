// The redeem screens' shared pieces: the account-name rule, the UI object pool, the coin
// flight and the congratulation marquee.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "game/BigTips.h"
#include "redeem/RunTextComp.h"
#include "redeem/RunTextUtil.h"
#include "redeem/UserInfoEditBoxV6.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUiObjPool.h"
#include "redeem/XRedeemUserName.h"
#include "support/DialogStage.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

using testsupport::DialogStage;
using testsupport::RedeemFixture;

// [SECTION] Name rule

std::string Repeat(const std::string& s, int n) {
  // The count is in copies of s, not in bytes, so a repeated emoji is never split. A count of 0 or
  // less gives an empty string.
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A name is judged after its line feeds are dropped. It needs at least three UTF-16 units and
// something other than white space, and what is stored is cut to 64 code points. IsMatch gives the
// verdict and Clean the stored form.
TEST(RedeemUserName, RuleOverLengthWhiteSpaceAndLineBreaks) {
  struct Row {
    const char* what;
    std::string typed;
    bool valid;
    std::string stored;  // what a valid name is stored as
  };
  const std::string pile = "\xF0\x9F\x92\xB0";  // one code point, two UTF-16 units
  // The minimum and the cap use different measures. One emoji is two units and too short, and with
  // a letter it makes three and passes. For the cap it is one character, so 65 of them lose just
  // one although 64 already take 256 bytes.
  const Row rows[] = {
      {"two letters", "ab", false, ""},
      {"three letters", "abc", true, "abc"},
      {"a line feed inside is dropped", "a\nbc", true, "abc"},
      {"line feeds do not count", "ab\n\n", false, ""},
      {"three blanks", "   ", false, ""},
      {"tab, no-break and ideographic spaces", "\t\xC2\xA0\xE3\x80\x80", false, ""},
      {"a blank and two letters keeps its blank", " ab", true, " ab"},
      {"a carriage return is kept", "ab\r", true, "ab\r"},
      {"empty", "", false, ""},
      {"one character of two UTF-16 units", pile, false, ""},
      {"two units and a letter", pile + "a", true, pile + "a"},
      {"three CJK characters", "\xE5\xBC\xA0\xE4\xB8\x89\xE4\xB8\xB0", true, "\xE5\xBC\xA0\xE4\xB8\x89\xE4\xB8\xB0"},
      {"64 characters stay whole", Repeat("x", 64), true, Repeat("x", 64)},
      {"a pasted 70 is cut to 64", Repeat("x", 70), true, Repeat("x", 64)},
      {"the cut counts characters, not bytes", Repeat(pile, 65), true, Repeat(pile, 64)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(XRedeemUserName::IsMatch(row.typed), row.valid);
    // A stored form is defined only for valid names, so Clean is not asked about the others.
    if (row.valid) {
      EXPECT_EQ(XRedeemUserName::Clean(row.typed), row.stored);
    }
  }
}

// The shown name has a limit of 16 UTF-16 units, with three dots added only when something was
// cut. Fifteen letters and an emoji would need 17 units, so the whole emoji is left out and the
// text stops at 15.
TEST(RedeemUserName, ShownNameCutsAtSixteenUnitsOnACharacterBoundary) {
  const std::string pile = "\xF0\x9F\x92\xB0";
  struct Row {
    const char* what;
    std::string name;
    std::string shown;
  };
  const Row rows[] = {
      {"twenty letters", "abcdefghijklmnopqrst", "abcdefghijklmnop..."},
      {"exactly sixteen", "abcdefghijklmnop", "abcdefghijklmnop"},
      {"sixteen units of pairs", Repeat(pile, 8), Repeat(pile, 8)},
      {"a pair across the cut stays out", Repeat("a", 15) + pile + "b", Repeat("a", 15) + "..."},
      {"pairs cut between pairs", Repeat(pile, 9), Repeat(pile, 8) + "..."},
      {"markup is only text", "<img src='x'/>abcdefgh", "<img src='x'/>ab..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(XRedeemUserName::GetShowName(row.name), row.shown);
    // The length is measured again in UTF-16 units, since a byte count would reject names made of
    // emoji.
    EXPECT_LE(XRedeemUserName::Utf16Length(XRedeemUserName::GetShowName(row.name)), 16 + 3);
  }
}

TEST(RedeemUserName, TheStoreKeepsAtMostTheCap) {
  RedeemFixture f;
  XRedeemPresenter& p = RedeemFixture::redeem();
  // SetUserName applies the cap itself, so a caller that does not go through the edit box cannot
  // store a longer name.
  p.SetUserName(RedeemGameType::ML, Repeat("n", 200));
  EXPECT_EQ(p.GetUserInfo(RedeemGameType::ML).userName, Repeat("n", 64));
  p.SetUserName(RedeemGameType::ML, "");
  EXPECT_EQ(p.GetUserInfo(RedeemGameType::ML).userName, Repeat("n", 64)) << "an empty name is ignored";
}

// [SECTION] Pool

constexpr const char* kPoolPackage = R"({"name": "PoolPkg",
  "images": [{"name": "coin", "size": [40, 20]}],
  "components": [
    {"name": "Row", "size": [200, 40], "children": [
      {"type": "text", "name": "label", "size": [100, 30]},
      {"type": "component", "name": "inner", "src": "Cell"}]},
    {"name": "Cell", "size": [20, 20], "children": [{"type": "text", "name": "deep"}]},
    {"name": "Target", "size": [60, 60]}
  ]})";

// The pool keeps a queue per address. An object taken from it has to look new, so the test spoils
// the properties of a row and of its descendants, returns it and checks them after the next
// GetObject.
TEST(RedeemUiObjPool, ReturnedObjectsComeBackOldestFirstAndReset) {
  DialogStage game;
  ui::Package::AddPackageFromText(kPoolPackage, "PoolPkg.json");
  XRedeemUiObjPool& pool = XRedeemUiObjPool::instance();

  ui::Object* a = pool.GetObject("ui://PoolPkg/Row");
  ui::Object* b = pool.GetObject("ui://PoolPkg/Row");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "an empty queue makes a new object";
  // Only the first row is put on the stage, so its return has to detach it as well as queue it.
  game.root->AddChild(a);
  auto* row = a->As<ui::Component>();
  a->SetAlpha(0.2f), a->SetRotation(30), a->SetScale(3, 3), a->SetVisible(false), a->SetTouchable(false);
  // This text lies two levels down, so it becomes visible again only if the reset goes through the
  // whole tree and not just the direct children.
  row->GetChildByPath("inner.deep")->SetVisible(false);
  row->GetChild("label")->SetGrayed(true);
  row->GetChild("inner")->SetTouchable(false);

  // The order of the two returns matters, as it is the order in which the rows are expected back.
  // ReturnObject gets no address and has to find the queue from the object.
  pool.ReturnObject(a);
  pool.ReturnObject(b);
  EXPECT_EQ(a->parent(), nullptr) << "a returned object leaves the tree";
  EXPECT_EQ(pool.PooledCount("ui://PoolPkg/Row"), 2u);

  ui::Object* first = pool.GetObject("ui://PoolPkg/Row");
  EXPECT_EQ(first, a) << "first in, first out";
  EXPECT_EQ(pool.GetObject("ui://PoolPkg/Row"), b);
  EXPECT_TRUE(a->visible());
  EXPECT_FLOAT_EQ(a->alpha(), 1.f);
  EXPECT_FLOAT_EQ(a->rotation(), 0.f);
  EXPECT_FLOAT_EQ(a->scaleX(), 1.f);
  EXPECT_FLOAT_EQ(a->scaleY(), 1.f);
  EXPECT_TRUE(a->touchable());
  EXPECT_TRUE(row->GetChildByPath("inner.deep")->visible()) << "descendants are reset too";
  EXPECT_FALSE(row->GetChild("label")->grayed());
  EXPECT_TRUE(row->GetChild("inner")->touchable());
}

TEST(RedeemUiObjPool, BadAddressesGiveNothingAndDisposedObjectsAreSkipped) {
  DialogStage game;
  ui::Package::AddPackageFromText(kPoolPackage, "PoolPkg.json");
  XRedeemUiObjPool& pool = XRedeemUiObjPool::instance();
  {
    // The capture lives only in this block, so it holds the message for the empty address and
    // nothing from the bad addresses tried below.
    engine::LogCapture log;
    EXPECT_EQ(pool.GetObject(""), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, XRedeemUiObjPool::kUrlError));
  }
  // A missing component, a package that is not loaded and a text that is no address each give
  // null, so callers have to check the result.
  EXPECT_EQ(pool.GetObject("ui://PoolPkg/NoSuchRow"), nullptr);
  EXPECT_EQ(pool.GetObject("ui://NotLoaded/Row"), nullptr);
  EXPECT_EQ(pool.GetObject("Row"), nullptr) << "not an address";

  // Both rows are taken before either is returned; otherwise the second call would hand out the
  // first row again.
  ui::Object* gone = pool.GetObject("ui://PoolPkg/Row");
  ui::Object* kept = pool.GetObject("ui://PoolPkg/Row");
  pool.ReturnObject(gone);
  pool.ReturnObject(kept);
  // The row is disposed while it waits at the front of the queue, so the pool still holds it and
  // has to pass over it on the next request.
  gone->Dispose();
  pool.ReturnObject(gone);                         // ignored: disposed
  pool.ReturnObject(nullptr);                      // ignored
  pool.ReturnObject(ui::Create<ui::Component>());  // ignored: made in code, no address
  EXPECT_EQ(pool.GetObject("ui://PoolPkg/Row"), kept) << "a disposed object is skipped";
}

TEST(RedeemUiObjPool, PreloadMakesOneAFrameAndClearDisposesAll) {
  DialogStage game;
  ui::Package::AddPackageFromText(kPoolPackage, "PoolPkg.json");
  XRedeemUiObjPool& pool = XRedeemUiObjPool::instance();
  // Counts of zero or less and an empty address must leave nothing pending, or a later frame would
  // try to build them.
  pool.PreloadObject("ui://PoolPkg/Row", 0);
  pool.PreloadObject("ui://PoolPkg/Row", -2);
  pool.PreloadObject("", 3);
  EXPECT_EQ(pool.pendingPreloads(), 0);

  // Requests are served in order, one object a frame: the three rows take frames 1 to 3 and the
  // cell has to wait for frame 4. This spreads the cost of building over time.
  pool.PreloadObject("ui://PoolPkg/Row", 3);
  pool.PreloadObject("ui://PoolPkg/Cell", 1);
  for (std::size_t frame = 1; frame <= 3; ++frame) {
    game.Frames(1, 1.f / 60);
    EXPECT_EQ(pool.PooledCount("ui://PoolPkg/Row"), frame);
  }
  EXPECT_EQ(pool.PooledCount("ui://PoolPkg/Cell"), 0u);
  game.Frames(1, 1.f / 60);
  EXPECT_EQ(pool.PooledCount("ui://PoolPkg/Cell"), 1u);
  EXPECT_EQ(pool.pendingPreloads(), 0);

  // The handle can tell that its object is gone, so it may be asked after Clear, when a plain
  // pointer could no longer be used.
  ui::Ref<ui::Object> pooled = pool.GetObject("ui://PoolPkg/Row")->ref();
  pool.ReturnObject(pooled.get());
  pool.Clear();
  EXPECT_FALSE(pooled.alive()) << "Clear disposes what it held";
  EXPECT_EQ(pool.PooledCount("ui://PoolPkg/Row"), 0u);
  ui::Object* fresh = pool.GetObject("ui://PoolPkg/Row");
  EXPECT_NE(fresh, nullptr);
  // The keys are compared because a new object might be given the memory of the old one, and then
  // the pointers would be equal.
  EXPECT_NE(fresh->ref().key(), pooled.key());
}

// [SECTION] Coin flight

TEST(RunTextUtil, BurstPointFromTheDraws) {
  // The numbers of a draw are the angle step, the two radii and the x and y shifts. A step is 20
  // degrees. The burst is an ellipse, wider than it is high: radii of 25 give 250 pixels across
  // and 150 down.
  struct Row {
    RunTextUtil::BurstDraw draw;
    float x, y;
  };
  const ui::Vec2 start{500, 800};
  // In the row with step 4, 4 x 20 is 80 degrees, or 1.3962634 radians, and radii of 10 give 100 x
  // cos and 60 x sin. The row with radii 25 and 8 shows that the first one sets the width.
  const Row rows[] = {
      {{0, 25, 25, 10, 4}, 500 + 250 + 10, 800 + 0 + 4},                                       // to the right, farthest
      {{9, 25, 8, -10, -2}, 500 - 250 - 10, 800 - 2},                                          // 180 degrees
      {{18, 8, 8, 0, 0}, 500 + 80 * std::cos(6.2831853f), 800 + 48 * std::sin(6.2831853f)},    // 360
      {{4, 10, 10, 0, 0}, 500 + 100 * std::cos(1.3962634f), 800 + 60 * std::sin(1.3962634f)},  // 80
      {{13, 25, 25, 0, -2}, 500 + 250 * std::cos(4.5378561f), 800 + 150 * std::sin(4.5378561f) - 2},
  };
  for (const Row& row : rows) {
    const ui::Vec2 p = RunTextUtil::BurstPoint(start, row.draw);
    // The points come from float sines and cosines, so they are compared with a tolerance.
    EXPECT_NEAR(p.x, row.x, 0.01f);
    EXPECT_NEAR(p.y, row.y, 0.01f);
  }
  // Drawn bursts stay within 260 pixels left or right and from 152 above to 154 below, and
  // every direction is a multiple of 20 degrees.
  DialogStage game;
  std::set<int> steps;
  // With 19 possible steps, 2000 draws leave practically no chance that one of them is missed by
  // bad luck.
  for (int i = 0; i < 2000; ++i) {
    const RunTextUtil::BurstDraw d = RunTextUtil::DrawBurst();
    ASSERT_GE(d.angleStep, 0);
    ASSERT_LE(d.angleStep, 18);
    ASSERT_TRUE(d.r1 >= 8 && d.r1 <= 25 && d.r2 >= 8 && d.r2 <= 25);
    ASSERT_TRUE(d.dx >= -10 && d.dx <= 10 && d.dy >= -2 && d.dy <= 4);
    steps.insert(d.angleStep);
    const ui::Vec2 p = RunTextUtil::BurstPoint(start, d);
    // The limits are the largest radius plus the largest shift: 250 + 10 sideways, 150 + 2 up and
    // 150 + 4 down.
    ASSERT_LE(std::fabs(p.x - start.x), 260.f);
    ASSERT_GE(p.y - start.y, -152.f);
    ASSERT_LE(p.y - start.y, 154.f);
  }
  // Steps 0 and 18 are counted apart here, although 0 and 360 degrees point the same way.
  EXPECT_EQ(steps.size(), 19u) << "both ends of the angle draw are reached";
}

// Follows one coin through its life: the burst around the start, the flight to the target, the
// callback and the removal. The frame counts add up the phases, so a changed duration in the code
// needs new counts here.
TEST(RunTextUtil, ACoinBurstsFliesToTheTargetCentreAndGoes) {
  DialogStage game;
  ui::Package::AddPackageFromText(kPoolPackage, "PoolPkg.json");
  auto* parent = ui::Create<ui::Component>();
  parent->SetSize(1080, 1920);
  // The parent is moved off the origin so that its own coordinates differ from the stage's. A
  // flight aimed in stage coordinates would miss the point expected below.
  parent->SetXY(10, 20);
  game.root->AddChild(parent);
  ui::Object* target = ui::Package::CreateObjectFromURL("ui://PoolPkg/Target");
  target->SetXY(300, 100);
  parent->AddChild(target);

  // Each call has one bad argument: no address, no parent, no target, and an address with nothing
  // behind it. None may leave a half-made coin in the parent, whose only child stays the target.
  EXPECT_EQ(RunTextUtil::CreateFlyCoin("", parent, target, 0.1f, 0, 0, 0, {}), nullptr);
  EXPECT_EQ(RunTextUtil::CreateFlyCoin("ui://PoolPkg/coin", nullptr, target, 0.1f, 0, 0, 0, {}), nullptr);
  EXPECT_EQ(RunTextUtil::CreateFlyCoin("ui://PoolPkg/coin", parent, nullptr, 0.1f, 0, 0, 0, {}), nullptr);
  EXPECT_EQ(RunTextUtil::CreateFlyCoin("ui://PoolPkg/nothing", parent, target, 0.1f, 0, 0, 0, {}), nullptr);
  EXPECT_EQ(parent->numChildren(), 1);

  int arrived = 0;
  const RunTextUtil::BurstDraw draw{9, 20, 10, 5, 3};  // straight left: (-200 + 5, 3)
  ui::Component* coin =
      RunTextUtil::CreateFlyCoin("ui://PoolPkg/coin", parent, target, 0.3f, 540, 900, 80, [&] { ++arrived; });
  ASSERT_NE(coin, nullptr);
  // The arrival count below is exactly 1, so it also shows that a coin disposed before its flight
  // never reports an arrival.
  coin->Dispose();  // a drawn coin; the rest of the test uses the given draw
  coin = RunTextUtil::CreateFlyCoin(
      "ui://PoolPkg/coin", parent, target, 0.3f, 540, 900, 80, [&] { ++arrived; }, draw);
  // The coin disposes itself, so the test keeps a handle that can still be asked once the coin is
  // gone.
  ui::Ref<ui::Object> ref = coin->ref();
  EXPECT_FALSE(coin->touchable());
  ui::Object* icon = coin->GetChildAt(0);
  // The picture is 40 by 20 and the requested width is 80, so the height follows to 40.
  EXPECT_FLOAT_EQ(icon->width(), 80.f);
  EXPECT_FLOAT_EQ(icon->height(), 40.f) << "the icon keeps its aspect";
  EXPECT_EQ(coin->xy(), (ui::Vec2{540, 900}));

  // Ten frames of 0.05 s make 0.5 s. Step 9 points straight left and a radius of 20 gives 200
  // pixels, so the coin is at x 345 and y 903.
  game.Frames(10, 0.05f);  // the burst: 0.3 + 0.2 s
  EXPECT_NEAR(coin->x(), 540 - 200 + 5, 0.5f);
  EXPECT_NEAR(coin->y(), 903, 0.5f);
  game.Frames(16, 0.05f);  // the flight: 0.8 s
  // The target is 60 by 60 at (300, 100), so its centre is at (330, 130).
  EXPECT_NEAR(coin->x(), 330, 0.5f) << "the target's centre in the parent";
  EXPECT_NEAR(coin->y(), 130, 0.5f);
  EXPECT_EQ(arrived, 1);
  // Seven frames are 0.35 s, just past the 0.3 s the coin stays. The count is checked again to
  // show that its removal does not call back a second time.
  game.Frames(7, 0.05f);
  EXPECT_FALSE(ref.alive()) << "the coin goes 0.3 s after it arrives";
  EXPECT_EQ(arrived, 1);
}

TEST(RunTextUtil, ABurstOfCoinsIsSpreadOverTime) {
  DialogStage game;
  ui::Package::AddPackageFromText(kPoolPackage, "PoolPkg.json");
  auto* parent = ui::Create<ui::Component>();
  parent->SetSize(1080, 1920);
  game.root->AddChild(parent);
  ui::Object* target = ui::Package::CreateObjectFromURL("ui://PoolPkg/Target");
  parent->AddChild(target);

  // A count of 0 is accepted and makes no coins, so the target remains the only child.
  RunTextUtil::ShowFlyAni("ui://PoolPkg/coin", parent, target, 0, 500, 500, 0, {});
  game.Frames(2, 0.05f);
  EXPECT_EQ(parent->numChildren(), 1) << "no coins";

  int arrived = 0;
  RunTextUtil::ShowFlyAni("ui://PoolPkg/coin", parent, target, 20, 500, 500, 0, [&] { ++arrived; });
  // Coin i is made at 0.05 + i x 0.01 s. At 0.10 s that covers coins 0 to 5, at 0.20 s coins 0 to
  // 15, and the last, coin 19, comes at 0.24 s. The extra 1 in each count is the target.
  game.Frames(1, 0.1f);  // 0.10 s: coins 0 to 5 made (0.05 + i x 0.01)
  EXPECT_EQ(parent->numChildren(), 1 + 6);
  game.Frames(1, 0.1f);  // 0.20 s
  EXPECT_EQ(parent->numChildren(), 1 + 16);
  game.Frames(1, 0.05f);  // 0.25 s: the last coin was made at 0.24 s
  EXPECT_EQ(parent->numChildren(), 1 + 20);
  // Two seconds are enough for the last coin to burst, fly, report and be disposed.
  game.Frames(40, 0.05f);
  EXPECT_EQ(arrived, 20);
  EXPECT_EQ(parent->numChildren(), 1) << "every coin disposed after its flight";

  RunTextUtil::ShowFlyAni("ui://PoolPkg/coin", parent, target, 5, 500, 500, 0, [&] { ++arrived; });
  // The parent goes before any frame has run, while all five coins are still waiting for their
  // start. Their delayed starts have to notice this, so the count stays at 20.
  parent->Dispose();
  game.Frames(30, 0.05f);
  EXPECT_EQ(arrived, 20) << "a disposed parent starts no coins";
}

// [SECTION] Marquee

constexpr const char* kMarqueePackage = R"({"name": "MarqueePkg",
  "components": [
    {"name": "Strip", "size": [720, 60], "children": [
      {"type": "component", "name": "runText", "src": "Run"}]},
    {"name": "Run", "size": [720, 60], "children": [
      {"type": "richText", "name": "title", "size": [400, 50], "pos": [0, 5], "autoSize": "both"}]}
  ]})";

TEST(RunTextComp, GeneratedNamesAndLines) {
  RedeemFixture f;
  // The names are random, so their form is checked over many draws: one capital letter or digit,
  // then 3 to 10 stars, which gives 4 to 11 characters.
  for (int i = 0; i < 500; ++i) {
    const std::string name = RunTextComp::GetRandomAccountStr();
    ASSERT_GE(name.size(), 4u);
    ASSERT_LE(name.size(), 11u);
    ASSERT_TRUE((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')) << name;
    // The search starts at index 1, so anything but a star after the first character fails.
    ASSERT_EQ(name.find_first_not_of('*', 1), std::string::npos) << name;
  }
  const std::string redeem = RunTextComp::GameRedeemText();
  ASSERT_FALSE(redeem.empty());
  // A search from the back that starts at 0 can match only at the beginning, so this tests the
  // prefix.
  EXPECT_EQ(redeem.rfind("<img src='ui://XCommon/coin-", 0), 0u) << redeem;
  EXPECT_NE(redeem.find("' width='40' height='40'/> +"), std::string::npos) << redeem;
  // The id chooses the sentence. The redeem line ends with the reward text as given, while the
  // skin line wraps the name in "the ... reward."
  EXPECT_EQ(RunTextComp::MakeLine(RunTextComp::fromId_Redeem, "A***", "+5"), "Congratulations to A*** redeeming +5");
  EXPECT_EQ(RunTextComp::MakeLine(RunTextComp::fromId_Skin, "7****", "Dragon"),
            "Congratulations to 7**** redeeming the Dragon reward.");
  EXPECT_EQ(RunTextComp::GetRandomSkinStr(), "") << "no skin lists yet";
  RunTextComp::SkinNameSource = std::function<std::string()>([] { return std::string("Dragon"); });
  EXPECT_EQ(RunTextComp::GetRandomSkinStr(), "Dragon");
}

TEST(RunTextComp, WaitsScrollsAcrossAndPausesOneToTenSeconds) {
  RedeemFixture f;
  ui::Stage stage;
  ui::Package::AddPackageFromText(kMarqueePackage, "MarqueePkg.json");
  // The class has to be registered for the address before the object is created, or the strip
  // would be made as a plain component and the cast below would give null.
  ui::Package::SetExtension<RunTextComp>("ui://MarqueePkg/Strip");
  auto* holder = ui::Create<ui::Component>();
  // The holder is 1000 wide and the strip only 720, so a start at x 1000 proves that the parent's
  // width is used.
  holder->SetSize(1000, 80);
  stage.root()->AddChild(holder);
  auto* marquee = dynamic_cast<RunTextComp*>(ui::Package::CreateObjectFromURL("ui://MarqueePkg/Strip"));
  ASSERT_NE(marquee, nullptr);
  // The strip has to be in its parent before Init, which reads the parent's width for the start
  // position.
  holder->AddChild(marquee);
  marquee->Init(RunTextComp::fromId_Redeem);
  ui::TextField* text = marquee->runText();
  EXPECT_EQ(marquee->originalPos(), (ui::Vec2{1000, 5})) << "the parent's right edge, the text's own y";
  EXPECT_FLOAT_EQ(text->x(), 1000);
  const std::string first = text->text();
  EXPECT_EQ(first.rfind("Congratulations to ", 0), 0u);

  marquee->Step(0.5f);
  EXPECT_FALSE(marquee->running());
  EXPECT_FLOAT_EQ(text->x(), 1000) << "it waits 1 s";
  // The step that completes the wait also moves the text by its full length: 0.5 s x 300 is 150
  // pixels.
  marquee->Step(0.5f);
  EXPECT_TRUE(marquee->running());
  EXPECT_FLOAT_EQ(text->x(), 1000 - 150) << "a new line, moving at 300 pixels a second";

  std::set<int> pauses;
  for (int run = 0; run < 60; ++run) {
    // The guard ends the loop if the text never stops, so that the test fails at the next check
    // and does not hang.
    int guard = 0;
    while (marquee->running() && ++guard < 10000) marquee->Step(0.1f);
    ASSERT_FALSE(marquee->running());
    EXPECT_LT(text->x() + text->width(), 0.f) << "it stops once its right edge is past the left";
    const float pause = marquee->delayTime();
    ASSERT_GE(pause, 1.f);
    ASSERT_LE(pause, 10.f);
    // A pause equal to its own floor has no fraction.
    ASSERT_EQ(pause, std::floor(pause)) << "whole seconds";
    pauses.insert(static_cast<int>(pause));
    while (!marquee->running()) marquee->Step(0.25f);
    // Quarter-second steps add up exactly to a whole-second pause, so the wait ends on a step
    // boundary and that step moves the text by 75 pixels.
    EXPECT_FLOAT_EQ(text->x(), 1000 - 0.25f * 300) << "each line starts again at the right edge";
  }
  EXPECT_TRUE(pauses.count(1) && pauses.count(10)) << "both ends of the pause are drawn";

  // A strip made in code has no children, and Init reports the missing text with an exception.
  auto* wrong = ui::Create<RunTextComp>();  // no "runText.title" inside
  EXPECT_THROW(wrong->Init(RunTextComp::fromId_Skin), std::logic_error);
}

// [SECTION] Account box

constexpr const char* kBoxPackage = R"({"name": "BoxPkg",
  "components": [
    {"name": "Box", "size": [600, 200],
     "controllers": [{"name": "state", "pages": ["empty", "reset"]}],
     "children": [
      {"type": "component", "name": "gameTypeIcon", "src": "GameBtn"},
      {"type": "component", "name": "userName", "src": "NameLine"},
      {"type": "component", "name": "inputBox", "src": "Input"},
      {"type": "component", "name": "btnSubmit", "src": "Btn"},
      {"type": "component", "name": "btnReset", "src": "Btn"}]},
    {"name": "GameBtn", "kind": "button", "size": [80, 80],
     "children": [{"type": "component", "name": "gameTypeIcon", "src": "GameLabel"}]},
    {"name": "GameLabel", "kind": "label", "size": [80, 80]},
    {"name": "Btn", "kind": "button", "size": [100, 60]},
    {"name": "NameLine", "size": [300, 50], "children": [{"type": "text", "name": "userName", "size": [300, 50]}]},
    {"name": "Input", "kind": "label", "size": [300, 50], "controllers": [{"name": "select", "pages": ["False", "True"]}],
     "children": [{"type": "input", "name": "inputText", "size": [300, 50]}]}
  ]})";

// Each test starts with the main screen open, the box class registered for its address and FF
// chosen as the game. The stage is a member, so it exists before SetUp runs.
struct BoxTest : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    ui::Package::AddPackageFromText(kBoxPackage, "BoxPkg.json");
    ui::Package::SetExtension<UserInfoEditBoxV6>("ui://BoxPkg/Box");
    // Slot 1 of the list decides which game the box shows and under which game a typed name is
    // stored.
    XRedeemPresenter::Instance().data->selectGameList[1] = static_cast<int>(RedeemGameType::FF);
  }
  UserInfoEditBoxV6* MakeBox() {
    // The box is added to the root before Init runs. The pointer returned does not own it: the box
    // lives until it is disposed.
    auto* box = dynamic_cast<UserInfoEditBoxV6*>(ui::Package::CreateObjectFromURL("ui://BoxPkg/Box"));
    ui::Root::inst()->AddChild(box);
    box->Init();
    return box;
  }
  static ui::TextInput* Input(UserInfoEditBoxV6* b) {
    // The result is null if the path is missing or leads to something other than an input, so the
    // package above has to keep these names.
    return dynamic_cast<ui::TextInput*>(b->GetChildByPath("inputBox.inputText"));
  }
  // The page is read without a check, so this needs a box with a controller named "state" that has
  // a page selected.
  static std::string State(UserInfoEditBoxV6* b) { return *b->GetController("state")->selectedPage(); }
  testsupport::RoadStage game;
};

TEST_F(BoxTest, TypedNamesFollowTheRuleAndShowCutAsPlainText) {
  UserInfoEditBoxV6* box = MakeBox();
  ui::TextInput* input = Input(box);
  ui::Object* submit = box->GetChild("btnSubmit");
  EXPECT_EQ(State(box), "empty");
  EXPECT_EQ(input->maxLength(), XRedeemUserName::kMaxCodePoints) << "the box stops accepting at the cap";
  EXPECT_EQ(*box->GetChild("inputBox")->As<ui::Component>()->GetController("select")->selectedPage(), "False");

  // Two letters are one short of the minimum, so submit turns grey but still answers a tap with a
  // toast, and nothing is stored.
  input->InputText("ab");
  EXPECT_TRUE(submit->grayed());
  EXPECT_TRUE(submit->touchable()) << "a greyed submit still takes the tap";
  submit->DispatchEvent(ui::Events::Click);
  EXPECT_EQ(BigTips::countedTips().size(), 1u) << "toast 33";
  EXPECT_EQ(XRedeemPresenter::Instance().GetUserInfo(RedeemGameType::FF).userName, "");

  // The field is emptied first so that the leftover "ab" cannot become part of the next name.
  input->SetText("");
  // Three characters of markup and 70 letters make 73, so the input stops after 64, which is the
  // markup and 61 letters.
  input->InputText("<b>" + std::string(70, 'z'));
  EXPECT_EQ(ui::DecodeUtf8(input->text()).size(), 64u);
  EXPECT_FALSE(submit->grayed());
  submit->DispatchEvent(ui::Events::Click);
  const std::string stored = XRedeemPresenter::Instance().GetUserInfo(RedeemGameType::FF).userName;
  EXPECT_EQ(stored, "<b>" + std::string(61, 'z'));
  EXPECT_EQ(State(box), "reset");
  auto* shown = dynamic_cast<ui::TextField*>(box->GetChildByPath("userName.userName"));
  // The shown name is cut at 16 units, the markup and 13 letters, while the stored one keeps all
  // 64. The plain text field shows the tag as letters and does not read it as markup.
  EXPECT_EQ(shown->text(), "<b>" + std::string(13, 'z') + "...");
  EXPECT_EQ(shown->kind(), ui::ObjectKind::TextField) << "never a rich text field";

  // Reset opens the input again but leaves the stored name alone, which is why it can come back
  // below.
  box->GetChild("btnReset")->DispatchEvent(ui::Events::Click);
  EXPECT_EQ(State(box), "empty");
  input->SetText("");
  // Losing the focus with nothing typed restores the full stored name, not the cut one.
  input->DispatchEvent(ui::Events::FocusOut);
  EXPECT_EQ(input->text(), stored) << "leaving an empty input brings the stored name back";
}

TEST_F(BoxTest, ADisposedBoxHearsNoMoreEvents) {
  UserInfoEditBoxV6* box = MakeBox();
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // The name is stored and the game switched before the event is sent, because the box reads both
  // when it hears it. These first checks prove that the box was listening at all.
  p.SetUserName(RedeemGameType::ML, "mlname");
  p.data->selectGameList[1] = static_cast<int>(RedeemGameType::ML);
  p.listener.EmitEvent(XRedeemPresenter::EventType::OnMainGameChanged);
  EXPECT_EQ(box->mainGame(), RedeemGameType::ML);
  EXPECT_EQ(Input(box)->text(), "mlname");

  box->Dispose();
  game.Frames(1);  // the box's memory is freed at the end of the frame
  // The presenter and the language manager both outlive the box. A handler left in either one
  // would now run on freed memory, so both events are sent.
  p.listener.EmitEvent(XRedeemPresenter::EventType::OnMainGameChanged);
  Orvane::LanguageMgr::Instance().listener.EmitEvent(Orvane::LanguageMgr::EventType::OnLanguageChange);
  game.Frames(1);
  SUCCEED() << "no event reached the freed box (the sanitizer would stop here)";
}

}  // namespace
