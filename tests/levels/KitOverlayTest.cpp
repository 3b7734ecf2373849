// The main scene's in-level overlay: the question text as a right answer and as a draggable,
// no input under a dialog, and every level starting from the overlay's authored state.
#include <gtest/gtest.h>

#include "engine/LegacyUi.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/LevelPresenter.h"
#include "game/TopView.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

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

}  // namespace
