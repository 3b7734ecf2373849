// Every screen a player can reach, drawn in every language of the table through the
// renderer's own drawing code into a painter that keeps what it is given: each text line
// (measured with the fonts it is drawn with) must stay inside its box, and every text and
// picture inside the screen. The level templates are shown one by one in the main scene,
// each with its hint dialog; then the loading screen, the consent, settings (with its
// language list), reward, queue and unsaved-folder dialogs.
//
// The package texts with every text they can be given, one component at a time, are
// tests/host/AuthoredTextFitTest.cpp; this test looks at the screens as they are put
// together.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "economy/AwardDialogs.h"
#include "economy/AwardPresenter.h"
#include "economy/BadgeDialogs.h"
#include "economy/BadgePresenter.h"
#include "economy/EconomyTestDialogs.h"
#include "economy/LuckyBoxDialog.h"
#include "economy/LuckyBoxPresenter.h"
#include "economy/NewbieTaskDialog.h"
#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/Dialog_Tip.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/LoadingPrivacyDialog.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "game/SaveUnavailableDialog.h"
#include "game/SettingDialog.h"
#include "game/TopView.h"
#include "host/Viewport.h"
#include "levels/GameControllers.h"
#include "redeem/DoubleGuideDialog.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RedeemGuideDialogV5.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemDialogV5.h"
#include "redeem/XRedeemDialogV6.h"
#include "redeem/XRedeemHomes.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem_side/BlindboxDialog.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/BlindboxTestModeDialog.h"
#include "redeem_side/MysteryItemDialog.h"
#include "redeem_side/MysteryItemPresenter.h"
#include "redeem_side/MysteryTestModeDialog.h"
#include "redeem_side/ScrapeDialog.h"
#include "redeem_side/ScrapePresenter.h"
#include "redeem_side/ScrapeTestModeDialog.h"
#include "redeem_side/SkinChipPages.h"
#include "redeem_side/SkinChipPresenter.h"
#include "redeem_side/SkinRewardWidgets.h"
#include "render/Fonts.h"
#include "render/Frame.h"
#include "render/SceneDrawing.h"
#include "render/UiDrawing.h"
#include "sdk/AdSdkPresenter.h"
#include "support/RoadStage.h"
#include "support/TextOverflow.h"
#include "ui/UI.h"

namespace {

constexpr float kSlack = 1.5f;  // target pixels: rounding of sizes and positions

// A painter that draws nothing and notes where each text line and picture would land.
class Recorder final : public render::Painter {
 public:
  struct Drawn {
    std::string what;     // the text, or the picture's name
    ui::Rect bounds;      // target pixels, inside the clip in force
    float overBox = 0.f;  // how far a text line runs past its box's width, local units
    bool picture = false;
  };

  void FillPolygon(std::span<const ui::Vec2>, ui::Color) override {}
  void PushClip(const ui::Rect& rect) override { clips_.push_back(clips_.empty() ? rect : Meet(clips_.back(), rect)); }
  void PopClip() override { clips_.pop_back(); }

  void DrawText(const render::TextLine& line) override {
    if (line.color.a <= 0.02f) return;
    // Measured at the pixel size it is drawn at, as the canvas renders it.
    const float scale = line.toTarget.LinearScale();
    if (!(scale > 0.f) || !(line.fontSize > 0.f)) return;
    ui::TextFormat fmt;
    fmt.size = std::max(1.f, std::round(line.fontSize * scale));
    fmt.bold = line.bold;
    fmt.italic = line.italic;
    const float w = ui::TextMeasure::Measure(ui::DecodeUtf8(line.text), fmt).width / scale;
    float left = line.left;
    if (line.align == ui::AlignType::Center) left = (line.left + line.right - w) / 2.f;
    if (line.align == ui::AlignType::Right) left = line.right - w;
    // A box of no width (a caption about a point) has nothing to run past.
    const float box = line.right - line.left;
    Add({line.text, render::Bounds(line.toTarget, {left, line.top, w, line.fontSize}),
         box > 0.f ? std::max(0.f, w - box) : 0.f, false});
  }

  bool DrawPicture(const render::PictureDraw& picture) override {
    if (picture.tint.a > 0.02f) Add({picture.name, render::Bounds(picture.toTarget, picture.rect), 0.f, true});
    return true;  // no placeholder: the box a missing picture would get is the same rectangle
  }

  std::vector<Drawn> drawn;

 private:
  static ui::Rect Meet(const ui::Rect& a, const ui::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  void Add(Drawn d) {
    if (!clips_.empty()) d.bounds = Meet(d.bounds, clips_.back());
    if (d.bounds.width <= 0.f || d.bounds.height <= 0.f) return;  // clipped away
    drawn.push_back(std::move(d));
  }
  std::vector<ui::Rect> clips_;
};

struct ScreenFit : ::testing::Test {
  void SetUp() override {
    game.OpenMain();
    game.Run(3.f);  // a fresh install's first day change has passed
  }

  // Draws what is on screen now and reports, under `screen`'s name, every text that runs
  // past its box and every text or picture that leaves the screen.
  void Check(const std::string& screen) {
    const host::Viewport vp(1080, 1920);
    const ui::Rect shown{static_cast<float>(vp.screenX()), static_cast<float>(vp.screenY()),
                         static_cast<float>(vp.screenWidth()), static_cast<float>(vp.screenHeight())};
    Recorder rec;
    render::DrawLevelScene(vp, rec);
    render::DrawStage(*game.stage, render::StageToTarget(vp), rec);
    const std::string where = screen + " (" + Orvane::LanguageMgr::curLanguageKey() + ")";
    for (const Recorder::Drawn& d : rec.drawn) {
      EXPECT_LE(d.overBox, kSlack) << where << ": \"" << d.what << "\" is wider than its box by " << d.overBox;
      const ui::Rect& b = d.bounds;
      // A picture across the whole width or height of the screen (a ground, a backdrop)
      // runs past its edges by design.
      const bool backdrop = d.picture && (b.width >= shown.width || b.height >= shown.height);
      const bool inside = backdrop || (b.x >= shown.x - kSlack && b.x + b.width <= shown.x + shown.width + kSlack &&
                                       b.y >= shown.y - kSlack && b.y + b.height <= shown.y + shown.height + kSlack);
      EXPECT_TRUE(inside) << where << ": \"" << d.what << "\" leaves the screen: " << b.x << ", " << b.y << " + "
                          << b.width << " x " << b.height;
    }
    // The heights of the boxes: the UI's text fields, then the scene's text elements.
    testsupport::ForEachText(game.stage->root(), [&](ui::TextField& t) {
      if (!t.visibleInTree() || t.text().empty()) return;
      const std::string what = testsupport::BoxOverflow(t);
      EXPECT_EQ(what, "") << where << ": " << t.name() << " \"" << t.text() << "\" is " << t.textWidth() << " x "
                          << t.textHeight() << " at size " << t.shownFontSize() << " in " << t.width() << " x "
                          << t.height();
    });
    for (engine::Scene* scene : game.engine->Scenes().loadedScenes()) {
      for (engine::GameObject* root : scene->RootObjects()) SceneTexts(root, where);
    }
  }

  // A scene text wrapped at its width, as drawn (shrunk when it asks), stays in its height.
  static void SceneTexts(engine::GameObject* go, const std::string& where) {
    if (!go->activeInHierarchy()) return;
    if (auto* text = go->GetComponent<engine::Text>();
        text != nullptr && text->isActiveAndEnabled() && !text->text.empty()) {
      const engine::Vector3 sc = go->transform().lossyScale();
      const float w = std::fabs(text->size.x * sc.x), h = std::fabs(text->size.y * sc.y);
      ui::TextFormat fmt;
      fmt.size = static_cast<float>(text->fontSize) * std::fabs(sc.y);
      fmt.lineSpacing = 0.f;
      const std::u32string chars = ui::DecodeUtf8(text->text);
      const ui::TextMeasure::Layout layout = text->autoSize == "shrink"
                                                 ? ui::TextMeasure::Fit(chars, fmt, w, h, true).layout
                                                 : ui::TextMeasure::Measure(chars, fmt, w);
      EXPECT_LE(layout.height, h + kSlack) << where << ": " << go->name() << " \"" << text->text << "\" is "
                                           << layout.lines.size() << " lines, " << layout.height << " high in " << h;
    }
    for (engine::GameObject* child : go->children()) SceneTexts(child, where);
  }

  void Settle(float seconds = 0.7f) { game.Run(seconds); }  // show animations

  template <class D>
  void CloseDialog() {
    if (D* d = Orvane::SDialogManager::instance().GetDialog<D>()) d->Close();
    Settle(0.5f);
  }

  testsupport::RoadStage game;
};

struct ScreenFitIn : ScreenFit, ::testing::WithParamInterface<std::string> {
  void SetUp() override {
    ScreenFit::SetUp();
    Orvane::LanguageMgr::SetCurLanguageKey(GetParam());
    Settle(0.1f);
  }
  // Checks what is on screen now; with BT_RENDER_DUMP set, also writes it there as
  // "<name>_<language>.png" to look at.
  void Shot(const std::string& name) {
    Check(name);
    if (const char* dir = std::getenv("BT_RENDER_DUMP")) {
      render::Offscreen out(1080, 1920, &fonts);
      out.Draw(game.stage.get());
      out.SavePng(std::string(dir) + "/" + name + "_" + GetParam() + ".png");
    }
  }
  render::Fonts fonts;
};

// A rich line's text after an inline picture is drawn after the picture's square, not over
// it, whatever the line's alignment.
TEST_F(ScreenFit, TextAfterAnInlinePictureStartsAfterIt) {
  for (ui::AlignType align : {ui::AlignType::Left, ui::AlignType::Center, ui::AlignType::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    auto* rt = ui::Create<ui::RichTextField>();
    rt->SetFontSize(40);
    rt->SetSize(800, 60);
    rt->SetAlign(align);
    rt->SetXY(100, 500);
    rt->SetText("Redeemed <img src='ui://Main/diamondIcon' width='40' height='40'/>300");
    game.stage->root()->AddChild(rt);
    const host::Viewport vp(1080, 1920);
    Recorder rec;
    render::DrawStage(*game.stage, render::StageToTarget(vp), rec);
    const Recorder::Drawn* picture = nullptr;
    const Recorder::Drawn* before = nullptr;
    const Recorder::Drawn* after = nullptr;
    for (const Recorder::Drawn& d : rec.drawn) {
      if (d.picture && d.bounds.width < 100.f && std::abs(d.bounds.y - vp.StageToTarget(0, 500).y) < 80.f)
        picture = &d;
      if (!d.picture && d.what.rfind("Redeemed", 0) == 0) before = &d;
      if (!d.picture && d.what == "300") after = &d;
    }
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr) << "the text after the picture is a run of its own";
    EXPECT_LE(before->bounds.x + before->bounds.width, picture->bounds.x + kSlack);
    EXPECT_GE(after->bounds.x, picture->bounds.x + picture->bounds.width - kSlack);
    rt->Dispose();
  }
}

// Every template on the main scene, with its hint.
TEST_P(ScreenFitIn, EveryTemplateAndItsHint) {
  engine::LogCapture log;  // tracking lines
  int shown = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BT_ASSETS_DIR) / "levels")) {
    const std::string stem = entry.path().stem().string();
    if (stem.rfind("KorvelLevel_", 0) != 0) continue;
    const int id = std::stoi(stem.substr(std::string("KorvelLevel_").size()));
    MainScene::Instance->ShowLevelTemplate(id);
    GameControllers::Instance->ResetGameState();
    game.Frames(2);
    ASSERT_NE(MainScene::Instance->levelObj.get(), nullptr) << "template " << id << " did not load";
    Check("template " + std::to_string(id));
    GamePresenter::Instance().SetTipCnt(5);
    Dialog_Tip::OpenDialog();
    Settle();
    ASSERT_TRUE(Dialog_Tip::isShowing()) << "template " << id;
    Check("hint of template " + std::to_string(id));
    CloseDialog<Dialog_Tip>();
    ++shown;
  }
  EXPECT_GT(shown, 0) << "no template in assets/levels";
}

TEST_P(ScreenFitIn, EveryDialog) {
  engine::LogCapture log;  // tracking lines
  Check("main road");

  SettingDialog::OpenDialog();
  Settle();
  Check("settings");
  SettingDialog* settings = Orvane::SDialogManager::instance().GetDialog<SettingDialog>();
  ASSERT_NE(settings, nullptr);
  settings->OpenLanguageList();
  Settle(0.3f);
  Check("settings' language list");
  CloseDialog<SettingDialog>();

  QueueDialog::OpenDialog(128);
  Settle();
  Check("queue");
  CloseDialog<QueueDialog>();

  SaveUnavailableDialog::OpenDialog(std::string("/home/player/.local/share/brainteaser"));
  Settle();
  Check("unsaved folder");
  CloseDialog<SaveUnavailableDialog>();

  LoadingPrivacyDialog::OpenDialog();
  Settle();
  Check("consent");
  CloseDialog<LoadingPrivacyDialog>();

  GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
  game.Run(2.f);
  ASSERT_TRUE(Dialog_LevelReward::isShowing());
  Check("level reward");
}

// The redeem dialogs of every layout; with BT_RENDER_DUMP set, each is also written there as
// a picture to look at.
TEST_P(ScreenFitIn, RedeemDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("redeem_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  for (int version : {1, 2, 3, 5, 6}) {
    // Appended, not `"v" + std::to_string(...)`: GCC 12 at -O2 reports a false -Wrestrict there.
    std::string v = "v";
    v += std::to_string(version);
    redeem.set_xRedeemVersion(version);
    redeem.SetUserName(RedeemGameType::FF, "player-of-ff");
    redeem.SetFirstSelectGame(RedeemGameType::FF);
    Redeem::XRedeemInputDialog::OpenDialogWith(RedeemGameType::FF, GameOutType::Gold, 201);
    Settle();
    shot("submit_" + v);
    CloseDialog<Redeem::XRedeemInputDialog>();
    Redeem::XRedeemSuccessDialog::OpenDialogWith(RedeemGameType::FF, GameOutType::Gold, 201);
    Settle();
    shot("success_" + v);
    CloseDialog<Redeem::XRedeemSuccessDialog>();
    Redeem::XRedeemRuleDialog::OpenDialog();
    Settle();
    shot("rules_" + v);
    CloseDialog<Redeem::XRedeemRuleDialog>();
  }
  redeem.set_guideId(2004);  // the homes without a guide over them
  redeem.set_xRedeemVersion(1);
  Redeem::XRedeemDialog::OpenDialog();
  Settle();
  shot("home_v1");
  CloseDialog<Redeem::XRedeemDialog>();
  redeem.set_xRedeemVersion(2);
  Redeem::XRedeemDialogV2::OpenDialog();
  Settle();
  shot("home_v2");
  CloseDialog<Redeem::XRedeemDialogV2>();
  redeem.set_xRedeemVersion(3);
  Redeem::XRedeemDialogV3::OpenDialog();
  Settle();
  shot("home_v3");
  Redeem::DailyRewardDialogV3::OpenDialog();
  Settle();
  shot("daily_v3");
  CloseDialog<Redeem::DailyRewardDialogV3>();
  CloseDialog<Redeem::XRedeemDialogV3>();
  Redeem::SelectGameDialogV3::OpenDialog();
  Settle();
  shot("choice_v3");
  CloseDialog<Redeem::SelectGameDialogV3>();
  Redeem::SelectGameDialogV5::OpenDialogWith(RedeemGameType::FF);
  Settle();
  shot("choice_v5");
  CloseDialog<Redeem::SelectGameDialogV5>();
  Redeem::SelectGameDialogV6::OpenDialog();
  Settle();
  shot("choice_v6");
  CloseDialog<Redeem::SelectGameDialogV6>();
  redeem.ClearSelectGameData_Test();
  Redeem::RedeemSelectGameDialog::OpenDialog();
  Settle();
  shot("choice_v1");
  CloseDialog<Redeem::RedeemSelectGameDialog>();
}

// The layout-6 home with its daily popup, the guide over it, the double dialog and the
// new-player gift; with BT_RENDER_DUMP set, each is also written there as a picture.
TEST_P(ScreenFitIn, RedeemHomeV6) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("redeem_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  redeem.set_xRedeemVersion(6);
  redeem.SetFirstSelectGame(RedeemGameType::FF);
  XRedeemDialogV6::OpenDialog();  // a new player: the guide opens at the daily box
  Settle(1.5f);
  shot("home_guide_v6");
  CloseDialog<RedeemGuideDialog>();
  DailyRewardDialogV6::OpenDialog();  // asks for the claim step
  Settle(2.f);
  shot("daily_guide_v6");
  CloseDialog<RedeemGuideDialog>();
  CloseDialog<DailyRewardDialogV6>();
  CloseDialog<XRedeemDialogV6>();
  redeem.set_isReceiveGuideVal(true);
  redeem.set_guideId(3007);
  XRedeemDialogV6::OpenDialog();
  Settle();
  shot("home_v6");
  if (auto entry = redeem.GetRedeemShowEntry(601)) DoubleRedeemDialog::OpenDialogWith(*entry);
  Settle();
  shot("double_v6");
  CloseDialog<DoubleRedeemDialog>();
  CloseDialog<XRedeemDialogV6>();
  RedeemGuideRewardDialogs::OpenDialog();
  Settle();
  shot("new_gift");
  CloseDialog<RedeemGuideRewardDialogs>();
}

// The layout-5 home, its records page and its guide's pages; pictures as for the dialogs above.
TEST_P(ScreenFitIn, RedeemHomeV5) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("redeem_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  redeem.set_xRedeemVersion(5);
  redeem.SetFirstSelectGame(RedeemGameType::FF);
  redeem.set_selectGrad_diamond(1);
  RedeemRecordData record;
  record.redeemId = 502;
  record.gameType = static_cast<int>(RedeemGameType::FF);
  record.createTime = 1700000000;
  redeem.data->cashOutRecords["FF_502_1700000000"] = record;
  Redeem::XRedeemDialogV5::OpenDialog();
  Settle(5.f);  // the first example lines are on their way across
  shot("home_v5");
  Redeem::RecordDialogV5::OpenDialog();
  Settle();
  shot("records_v5");
  CloseDialog<Redeem::RecordDialogV5>();
  for (int step : {5001, 5011, 5013}) {
    redeem.set_guideId(0);
    Redeem::RedeemGuideDialogV5::OpenDialogWith(step);
    Settle(0.3f);
    shot("guide_v5_" + std::to_string(step));
    CloseDialog<Redeem::RedeemGuideDialogV5>();
  }
  CloseDialog<Redeem::XRedeemDialogV5>();
  Redeem::RedeemGuideDialogV5::OpenDialogWith(5006);
  Settle(0.3f);
  shot("guide_v5_cards");
  CloseDialog<Redeem::RedeemGuideDialogV5>();
  Redeem::RedeemGuideConDialogV5::OpenDialogWith(std::string("3,000"));
  Settle();
  shot("gift_v5");
  CloseDialog<Redeem::RedeemGuideConDialogV5>();
}

// The redeem test panel of test builds, at the top of its list and scrolled to its end;
// with BT_RENDER_DUMP set, each is also written there as a picture.
TEST_P(ScreenFitIn, RedeemTestPanel) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("redeem_" + what); };
  Orvane::Util::IsTestMode = true;
  RedeemScreens::OpenXRedeemTestModeDialog();
  Settle();
  shot("test_panel");
  auto* panel = Orvane::SDialogManager::instance().GetDialog<XRedeemTestModeDialog>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->listView(), nullptr);
  panel->listView()->ScrollToBottom();
  game.Frames(1);
  shot("test_panel_end");
  CloseDialog<XRedeemTestModeDialog>();
}

// The scratch dialog before a scratch, during it and after its payout, then the video
// button's countdown and the scratch test panel; pictures as for the dialogs above.
TEST_P(ScreenFitIn, ScratchCards) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("" + what); };
  Orvane::Util::IsTestMode = true;
  ScrapePresenter& scrape = ScrapePresenter::Instance();
  scrape.SetKey(2);
  ScrapeDialog* d = ScrapeDialog::OpenDialogWith(scrape.KeyNum(), scrape.CDTime());
  Settle();
  shot("scrape_new");
  ASSERT_NE(d, nullptr);
  d->OnClickKey();
  Settle(0.8f);
  shot("scrape_scratching");
  Settle(2.8f);
  shot("scrape_paid");
  scrape.SetKey(0);
  d->OnClickVideo();  // no ad in tests: the video is granted at once or not at all
  d->OnVideoGranted();
  Settle(3.5f);
  shot("scrape_cooldown");
  ScrapeTestModeDialog::OpenDialog();
  Settle();
  shot("scrape_test_panel");
  CloseDialog<ScrapeTestModeDialog>();
  CloseDialog<ScrapeDialog>();
}

// The badge screens with a collection of five, three complete; with BT_RENDER_DUMP set, each
// is also written there as a picture.
TEST_P(ScreenFitIn, BadgeDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("badge_" + what); };
  CoreDataPresenter::Instance().gameCoreConfig->badgeList =
      std::vector<GameCoreConfig::BadgeInfo>{{1, 0, 1, 3}, {2, 0, 2, 5}, {3, 0, 3, 100}, {4, 0, 4, 30}, {5, 3, 3, 500}};
  CoreDataPresenter::Instance().gameCoreConfig->badgePrice = 10;
  BadgePresenter& badges = BadgePresenter::Instance();
  badges.Launcher();
  badges.CheckAllTask();
  Reward::RewardPresenter::Instance().Add(RewardItemType::Gold, 150);
  GamePresenter::Instance().SetTotalPassLevelCnt(3);
  badges.CheckAllTask();
  MainScene::Instance->GetTopView()->UpdateBadge();
  Settle(3.f);  // the completion notices come and go
  shot("main");
  BadgeDialog::OpenDialog();
  Settle();
  shot("collection");
  BadgeInputDialog::OpenDialog();
  Settle();
  shot("submit");
  CloseDialog<BadgeInputDialog>();
  BadgeSuccessDialog::OpenDialog();
  Settle();
  shot("success");
  CloseDialog<BadgeSuccessDialog>();
  badges.SetIsOver(true);
  Settle();
  shot("collection_over");
  CloseDialog<BadgeDialog>();
}

// The sign-in with two days taken and today's waiting, the task list with a task of each
// state, and a task's reward dialog for each kind of payout; with BT_RENDER_DUMP set, each is
// also written there as a picture.
TEST_P(ScreenFitIn, AwardDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("award_" + what); };
  Award::AwardPresenter& awards = Award::AwardPresenter::Instance();
  for (int day = 0; day < 2; ++day) {
    awards.Sign();
    awards.ClearNewSign();
  }
  Award::SignDialog::OpenDialog();
  Settle();
  shot("sign");
  CloseDialog<Award::SignDialog>();

  GamePresenter& counters = GamePresenter::Instance();
  counters.SetDailyPassLevelCnt(4);
  counters.SetWatchVideoCnt(3);
  counters.SetUseTipCnt(2);
  counters.SetOnlineTime(1200);
  std::vector<Award::DailyTaskEntry> tasks = awards.GetTaskList();
  ASSERT_EQ(tasks.size(), 4u);
  awards.ClaimTask(&tasks[2], false, 0);
  Award::DailyTaskDialog::OpenDialog();
  Settle();
  shot("tasks");
  CloseDialog<Award::DailyTaskDialog>();

  for (const Award::DailyTaskEntry& e : awards.GetTaskList()) {
    if (e.isClaim) continue;
    Award::RewardDialog::OpenDialogWith(Award::RewardType::DailyTask, e);
    Settle();
    shot(std::string("reward_") + Award::TaskRewardTypeName(e.rewardType) + std::to_string(e.index));
    CloseDialog<Award::RewardDialog>();
  }
}

// The skin chips' reward screens: the level reward of a prize level with its card of chips,
// the chip reward dialog as a reward and as a skin page's video claim, the universal chips.
TEST_P(ScreenFitIn, SkinChipRewards) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("skin_" + what); };
  // Layout 1 with three games shown: the largest batch a draw gives.
  XRedeemPresenter::Instance().set_xRedeemVersion(1);
  XRedeemPresenter::Instance().data->selectGameList = {2, 1, 3};
  LevelPresenter::Instance().SetLevelNum(5);
  Dialog_LevelReward::OpenDialogWith(MainScene::MakeLevelReward(), Dialog_LevelReward::FollowUp{}, true);
  Settle(1.5f);
  ASSERT_NE(Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>()->skinCard(), nullptr);
  shot("level_reward");
  CloseDialog<Dialog_LevelReward>();

  SkinChipRewardDialog::OpenDialogWith(SkinChipRewardInfo{}, 1);
  Settle(1.5f);
  shot("reward");
  CloseDialog<SkinChipRewardDialog>();

  GameSdk::AdSdkPresenter& ads = GameSdk::AdSdkPresenter::Instance();
  const auto& slot = SkinChipRewardDialog::videoId();
  ads.AddCount(slot, GameSdk::AdSdkPresenter::UsedType::FREE, ads.GetValidAdCountResult(slot).validFreeCount);
  SkinChipRewardInfo video;
  video.gameType = RedeemGameType::FF;
  video.fromId = SkinFromId::skinShop_video;
  video.showEntry = SkinChipPresenter::Instance().GetSkinChipShowEntry(RedeemGameType::FF, 2);
  SkinChipRewardDialog::OpenDialogWith(video, 1);
  Settle(3.5f);  // "no, thanks" comes after two seconds
  shot("video");
  CloseDialog<SkinChipRewardDialog>();

  XRedeemPresenter::Instance().set_xRedeemVersion(5);
  SkinChipRewardDialogV5::OpenDialogWith(std::int64_t{12});
  Settle(1.f);
  shot("universal");
  CloseDialog<SkinChipRewardDialogV5>();
}

// The skin-chip page of each layout with a skin half collected and one complete; with
// BT_RENDER_DUMP set, each is also written there as a picture.
TEST_P(ScreenFitIn, SkinChipPages) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("skin_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  SkinChipPresenter& chips = SkinChipPresenter::Instance();
  redeem.set_guideId(9999);
  redeem.SetFirstSelectGame(RedeemGameType::FF);
  redeem.SetUserName(RedeemGameType::FF, "player-of-ff");  // the layout-3 account box as a player keeps it
  for (const SkinChipShowEntry& e : chips.GetSkinChipShowList(RedeemGameType::FF)) {
    chips.test_AddRewardChipCount(RedeemGameType::FF, e.skinChipId, e.skinChipId == 6 ? e.maxCount : e.maxCount / 2);
  }
  chips.set_curSkinChipNumAtom(95000);
  for (int version : {1, 2, 3, 5, 6}) {
    std::string v = "v";
    v += std::to_string(version);
    redeem.set_xRedeemVersion(version);
    RedeemScreens::OpenSkinChipDialog(version);
    Settle(1.2f);
    shot("page_" + v);
    Orvane::SDialogManager::instance().CloseAllDialog();
    Settle(0.5f);
  }
}

// The mystery collection page of FF with three items held, and its test panel; with
// BT_RENDER_DUMP set, each is also written there as a picture.
TEST_P(ScreenFitIn, MysteryDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("mystery_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  redeem.set_xRedeemVersion(6);
  redeem.SetFirstSelectGame(RedeemGameType::FF);
  MysteryItemHelper::Init(nullptr);
  MysteryItemPresenter& mystery = MysteryItemPresenter::Instance();
  for (int id : {1, 4, 6}) mystery.AddGameTypeIndex(RedeemGameType::FF, id);
  MysteryItemDialog::OpenDialogWith(RedeemGameType::FF);
  Settle();
  shot("page");
  MysteryTestModeDialog::OpenDialog();
  Settle();
  shot("test_panel");
  CloseDialog<MysteryTestModeDialog>();
  CloseDialog<MysteryItemDialog>();
}

// The blind box's dialogs: the box before its opening, the chips it paid, and its test
// panel; with BT_RENDER_DUMP set, each is also written there as a picture.
TEST_P(ScreenFitIn, BlindboxDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("" + what); };
  XRedeemPresenter::Instance().SetFirstSelectGame(RedeemGameType::FF);
  BlindboxPresenter& box = BlindboxPresenter::Instance();
  GamePresenter::Instance().SetBlindTime(static_cast<int>(box.CollectTarget()));
  box.SetCollect(box.CollectTarget());
  BlindboxDialog* dialog = BlindboxDialog::OpenDialog();
  Settle();
  shot("blindbox");
  dialog->OnOpenClick();
  game.Run(2.2f);
  ASSERT_TRUE(BlindboxRewardDialog::isShowing());
  Settle(1.5f);
  shot("blindbox_reward");
  CloseDialog<BlindboxRewardDialog>();
  Orvane::Util::IsTestMode = true;
  BlindboxTestModeDialog::OpenDialog();
  Settle();
  shot("blindbox_test_panel");
  auto* panel = Orvane::SDialogManager::instance().GetDialog<BlindboxTestModeDialog>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->listView(), nullptr);
  panel->listView()->ScrollToBottom();
  game.Frames(1);
  shot("blindbox_test_panel_end");
  CloseDialog<BlindboxTestModeDialog>();
}

// The welfare dialogs (newbie tasks, the binding prompt, the lucky box in its four states)
// and the economy test panels, for a player whose main game is chosen; with BT_RENDER_DUMP
// set, each is also written there as a picture.
TEST_P(ScreenFitIn, WelfareDialogs) {
  engine::LogCapture log;  // tracking lines
  auto shot = [&](const std::string& what) { Shot("welfare_" + what); };
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  ASSERT_EQ(redeem.SetFirstSelectGame(RedeemGameType::FF), ResultCode::Ok);
  redeem.SetUserName(RedeemGameType::FF, "player1");
  NewbieTaskDialog::OpenDialog();
  Settle();
  shot("newbie");
  auto* newbie = Orvane::SDialogManager::instance().GetDialog<NewbieTaskDialog>();
  ASSERT_NE(newbie, nullptr);
  newbie->ChangePage(2);
  game.Frames(1);
  shot("newbie_day3");
  CloseDialog<NewbieTaskDialog>();
  BindingDialog::OpenDialog();
  Settle();
  shot("binding");
  CloseDialog<BindingDialog>();

  LuckyBoxPresenter& box = LuckyBoxPresenter::Instance();
  box.SetTaskCnt(12);
  LuckyBoxDialog::OpenDialog();
  Settle();
  for (LuckyBoxState state : {LuckyBoxState::UnReserve, LuckyBoxState::Await, LuckyBoxState::Task}) {
    box.SetBoxState(state);
    game.Frames(1);
    shot(std::string("luckybox_") + LuckyBoxStateName(state));
  }
  box.InitQueueIndex();
  box.SetBoxState(LuckyBoxState::Queue);
  game.Frames(1);
  shot("luckybox_Queue");
  CloseDialog<LuckyBoxDialog>();

  Orvane::Util::IsTestMode = true;
  SignTestDialog::Open();
  Settle();
  shot("sign_test");
  CloseDialog<SignTestDialog>();
  DailyTaskTestDialog::Open();
  Settle();
  shot("task_test");
  CloseDialog<DailyTaskTestDialog>();
  Dialog_BadgeTest::Open();
  Settle();
  shot("badge_test");
  CloseDialog<Dialog_BadgeTest>();
}

TEST_P(ScreenFitIn, LoadingScreen) {
  game.engine->Scenes().LoadScene(LoadingScene::kSceneName);
  game.Run(1.f);
  Check("loading");
}

// The languages of the table, from its first row.
std::vector<std::string> TableLanguages() {
  std::ifstream in(std::filesystem::path(BT_ASSETS_DIR) / "config" / "language_config.json");
  std::vector<std::string> out;
  const nlohmann::json table = nlohmann::json::parse(in);
  for (const auto& [lang, text] : table.at(0).items()) {
    if (lang != "textKey") out.push_back(lang);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenFitIn, ::testing::ValuesIn(TableLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
