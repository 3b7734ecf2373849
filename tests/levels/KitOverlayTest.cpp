// The main scene's in-level overlay: the question text as a right answer and as a draggable,
// no input under a dialog, every level starting from the overlay's authored state, the
// question's place at every window size, and the right and wrong marks shown on it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/LegacyUi.h"
#include "engine/SpriteCatalogue.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/LevelPresenter.h"
#include "game/TopView.h"
#include "host/Run.h"
#include "host/Viewport.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"
#include "ui/Stage.h"

namespace {

using engine::Vector3;
using testsupport::RoadStage;

// Where the authored overlay puts the question text, in screen pixels.
constexpr engine::Float2 kQuestion{540.f, 1600.f};

struct Overlay {
  RoadStage game;
  engine::LogCapture log;
  UiControllers* ui = nullptr;
  engine::Text* question = nullptr;
  engine::GraphicRaycaster* caster = nullptr;
  Overlay() {
    game.OpenMain();
    // No level under the finger: only the overlay answers.
    if (engine::GameObject* old = MainScene::Instance->levelObj.get()) engine::DestroyImmediate(old);
    MainScene::Instance->levelObj = nullptr;
    Bind();
  }
  void Bind() {
    ui = UiControllers::Instance;
    if (ui == nullptr) {
      ADD_FAILURE() << "the main scene has no overlay";
      return;
    }
    question = ui->txt_Question.get();
    caster = ui->gameObject()->GetComponent<engine::GraphicRaycaster>();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(caster, nullptr);
  }
  std::string QuestionOf(int id) const {
    std::string text;
    Orvane::LanguageMgr::Instance().GetTextByKey("KorvelQuestion_" + std::to_string(id), text);
    return text;
  }
};

TEST(KitOverlay, TheMainSceneShowsTheQuestionOnTheOverlay) {
  Overlay o;
  EXPECT_EQ(o.question->text, o.QuestionOf(LevelPresenter::Instance().LevelID()));
  EXPECT_FALSE(o.question->raycastTarget) << "not an answer until a level makes it one";
  EXPECT_FALSE(MainScene::Instance->GetTopView()->text_Question->visible()) << "one question on screen, not two";
  engine::Camera* uiCamera = engine::Camera::FindNamed("UICamera");
  ASSERT_NE(uiCamera, nullptr);
  EXPECT_EQ(o.ui->gameObject()->GetComponent<engine::Canvas>()->worldCamera.get(), uiCamera);

  Orvane::LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(o.question->text, "Touchez la carotte");
  Orvane::LanguageMgr::SetCurLanguageKey("en");
}

TEST(KitOverlay, TheQuestionTextAsTheRightAnswerAndAsADraggable) {
  Overlay o;
  o.game.Tap(kQuestion);
  EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right) << "not a pointer target";
  o.ui->CanDrag_TxtQuestion(true);
  o.game.Drag({560.f, 1600.f}, {360.f, 1200.f});
  EXPECT_NEAR(o.question->transform()->position().x, 340.f, 0.5f) << "keeps the offset of the press";
  EXPECT_NEAR(o.question->transform()->position().y, 1200.f, 0.5f);
  EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
  o.ui->CheckClickUiRight(true);
  o.game.Tap({340.f, 1200.f});
  EXPECT_EQ(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
}

TEST(KitOverlay, NoInputUnderADialog) {
  Overlay o;
  o.ui->CheckClickUiRight(true);
  Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{});
  o.game.Frames(1);
  EXPECT_FALSE(o.caster->enabled());
  o.game.Tap(kQuestion);
  EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
  Orvane::SDialogManager::instance().Clear();  // forgets it without the close flow, which loads the next level
  o.game.Frames(1);
  EXPECT_TRUE(o.caster->enabled());
}

TEST(KitOverlay, EveryLevelStartsFromTheAuthoredOverlay) {
  Overlay o;
  // What a level script may leave behind: a draggable, moved, turned and grown question
  // that is the right answer, a counter label on show and a child under the play panel.
  o.ui->CanDrag_TxtQuestion(true);
  o.ui->CheckClickUiRight(true);
  o.question->transform()->SetPosition(Vector3(200.f, 300.f, 0.f));
  o.question->transform()->SetLocalScale(Vector3(2.f, 2.f, 1.f));
  o.question->transform()->SetLocalEulerAngles(Vector3(0.f, 0.f, 45.f));
  ASSERT_TRUE(o.ui->ShowCountLabel(1, {300.f, 300.f}));
  engine::GameObject::Create("Leftover")->SetParent(o.ui->_panelGamePlay.get(), false);

  MainScene::Instance->SkipLevel();
  o.Bind();
  ASSERT_NE(o.question, nullptr);
  const int id = LevelPresenter::Instance().LevelID();
  EXPECT_EQ(o.question->text, o.QuestionOf(id));
  EXPECT_FALSE(o.question->raycastTarget);
  EXPECT_FALSE(o.question->gameObject()->GetComponent<QuestionManagers>()->_isRight);
  EXPECT_EQ(o.question->transform()->position(), Vector3(kQuestion.x, kQuestion.y, 0.f));
  EXPECT_EQ(o.question->transform()->localScale(), Vector3(1.f, 1.f, 1.f));
  EXPECT_EQ(o.question->transform()->localEulerAngles(), Vector3::zero());
  for (const auto& label : o.ui->_arrTextShowCountNum) EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_EQ(o.ui->_panelGamePlay->FindChild("Leftover"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("LevelOverlay"), o.ui->gameObject()) << "one overlay, the old one is gone";

  // A tap where the old right-answer question text had been does nothing now.
  o.game.Tap({200.f, 300.f});
  o.game.Tap(kQuestion);
  EXPECT_NE(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
}

// [SECTION] The question's place at every window size

// A rectangle in the design's units (the UI stage's: origin top-left, y down).
struct DesignRect {
  float left, top, right, bottom;
  bool Overlaps(const DesignRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

DesignRect OfUi(const ui::Object* obj) {
  const ui::Vec2 a = obj->LocalToGlobal({0.f, 0.f});
  const ui::Vec2 b = obj->LocalToGlobal({obj->width(), obj->height()});
  return {a.x, a.y, b.x, b.y};
}

// Where an overlay element shows, through its canvas and the window's picture: the way the
// renderer and the hit test place it.
DesignRect OfOverlay(const engine::Text& text, const host::Viewport& vp) {
  const float s = text.canvas()->ScaleFactor();
  const engine::Vector3 c = text.transform()->position();
  const float hw = text.size.x * 0.5f * s, hh = text.size.y * 0.5f * s;
  const float k = vp.contentScale();
  const auto h = static_cast<float>(vp.screenHeight());
  return {(c.x * s - hw) / k, (h - (c.y * s + hh)) / k, (c.x * s + hw) / k, (h - (c.y * s - hh)) / k};
}

TEST(KitOverlay, TheQuestionKeepsItsDesignPlaceAtEveryWindowSizeClearOfHintAndSkip) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{1080, 1920}, {600, 800}, {1920, 1080}, {720, 1280}, {1440, 3200}};
  std::optional<DesignRect> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RoadStage game;
    const host::Viewport vp(c.w, c.h);
    host::FitScreen(game.stage.get(), vp);
    game.router = std::make_unique<host::InputRouter>(*game.engine, game.stage.get(), vp);
    game.OpenMain();
    ASSERT_NE(UiControllers::Instance, nullptr);
    const engine::Text* question = UiControllers::Instance->txt_Question.get();
    ASSERT_NE(question, nullptr);
    const DesignRect q = OfOverlay(*question, vp);
    if (!first) first = q;
    EXPECT_NEAR(q.left, first->left, 0.5f);
    EXPECT_NEAR(q.top, first->top, 0.5f);
    EXPECT_NEAR(q.right, first->right, 0.5f);
    EXPECT_NEAR(q.bottom, first->bottom, 0.5f);
    const TopView* bar = MainScene::Instance->GetTopView();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(q.Overlaps(OfUi(bar->btn_Tip.get()))) << "behind the hint button";
    EXPECT_FALSE(q.Overlaps(OfUi(bar->btn_Skip.get()))) << "behind the skip button";
    EXPECT_GE(q.top, OfUi(bar->btn_Tip.get()).bottom) << "under the header's buttons";

    // A press on the question's middle in window pixels reaches it where it is drawn.
    UiControllers::Instance->CheckClickUiRight(true);
    const ui::Vec2 mid = vp.StageToTarget((q.left + q.right) / 2.f, (q.top + q.bottom) / 2.f);
    game.input().PointerDown(vp.TargetToScreen(mid.x, mid.y));
    game.Frames(1);
    EXPECT_EQ(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
  }
}

// [SECTION] Verdict marks

// The verdict mark copies shown on the overlay (the copies of the templates, by name).
std::vector<engine::GameObject*> MarksOnOverlay(const char* name) {
  std::vector<engine::GameObject*> out;
  if (UiControllers::Instance == nullptr) return out;
  for (engine::GameObject* child : UiControllers::Instance->gameObject()->children()) {
    if (child->name().rfind(name, 0) == 0) out.push_back(child);
  }
  return out;
}

// A mark a player sees: active, its picture in an opaque colour, on the screen.
void ExpectShown(engine::GameObject* mark, const char* sprite) {
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeInHierarchy());
  const engine::Image* image = mark->GetComponentInChildren<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite, sprite);
  EXPECT_NE(engine::SpriteCatalogue::Current().Find(sprite), nullptr) << "a sprite of the catalogue";
  EXPECT_GT(image->color.a, 0.9f);
  EXPECT_GE(image->size.x, 200.f) << "large enough to see at once";
  const engine::Vector3 p = image->transform()->position();
  const float s = image->canvas()->ScaleFactor();
  EXPECT_GT(p.x * s, 0.f);
  EXPECT_LT(p.x * s, static_cast<float>(engine::Screen::width()));
  EXPECT_GT(p.y * s, 0.f);
  EXPECT_LT(p.y * s, static_cast<float>(engine::Screen::height()));
}

engine::Float2 ScreenOf(const char* levelObject) {
  engine::GameObject* obj = engine::GameObject::Find(levelObject);
  if (obj == nullptr) {
    ADD_FAILURE() << "level 1 has no " << levelObject;
    return {};
  }
  const engine::Vector3 p = obj->transform().position();
  return RoadStage::Screen({p.x, p.y});
}

TEST(KitOverlay, AWrongTapShowsTheCrossAtOnceAndARightOneTheTickBeforeTheReward) {
  RoadStage game;
  game.OpenMain();
  ASSERT_EQ(LevelPresenter::Instance().LevelID(), 1);
  EXPECT_TRUE(MarksOnOverlay("EffectWrong").empty());

  // The apple is wrong: the cross pops in under the overlay in the frame of the release,
  // shakes, and is gone a moment later.
  const engine::Float2 apple = ScreenOf("Apple");
  game.input().PointerDown(apple);
  game.Frames(1);
  game.input().PointerUp(apple);
  game.Frames(1);
  ASSERT_EQ(GameControllers::Instance->verdict(), GameControllers::Verdict::Wrong);
  auto crosses = MarksOnOverlay("EffectWrong");
  ASSERT_EQ(crosses.size(), 1u);
  ExpectShown(crosses[0], "VerdictCross");
  engine::Transform& mark = crosses[0]->GetChild(0)->transform();
  EXPECT_LT(mark.localScale().x, 0.8f) << "it starts small and grows";
  game.Run(0.3f);
  EXPECT_NEAR(mark.localScale().x, 1.f, 0.05f);
  EXPECT_NE(mark.localPosition().x, 540.f) << "it shakes after growing";
  game.Run(1.f);
  EXPECT_TRUE(MarksOnOverlay("EffectWrong").empty()) << "a wrong mark does not stay";

  // The carrot is right: the tick shows while no dialog is open, and still when the reward
  // dialog opens over it.
  const engine::Float2 carrot = ScreenOf("Carrot");
  game.input().PointerDown(carrot);
  game.Frames(1);
  game.input().PointerUp(carrot);
  game.Frames(1);
  ASSERT_EQ(GameControllers::Instance->verdict(), GameControllers::Verdict::Right);
  auto ticks = MarksOnOverlay("EffectRight");
  ASSERT_EQ(ticks.size(), 1u);
  ExpectShown(ticks[0], "VerdictTick");
  int frames = 0;
  while (!Dialog_LevelReward::isShowing() && frames < 120) {
    EXPECT_EQ(MarksOnOverlay("EffectRight").size(), 1u) << "frame " << frames;
    game.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(Dialog_LevelReward::isShowing());
  EXPECT_GE(frames, 20) << "the tick has time to be seen before the dialog";
}

}  // namespace
