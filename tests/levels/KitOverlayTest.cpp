// The in-level overlay's question text: a right press, dragging, and no input under a dialog.
#include <gtest/gtest.h>

#include "engine/LegacyUi.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "levels/UiControllers.h"
#include "support/KitStage.h"

namespace {

using testsupport::RoadStage;

struct Overlay {
  RoadStage game;
  engine::LogCapture log;
  UiControllers* ui = nullptr;
  engine::Text* question = nullptr;
  engine::GraphicRaycaster* caster = nullptr;
  Overlay() {
    game.OpenMain();
    if (engine::GameObject* old = MainScene::Instance->levelObj.get()) engine::DestroyImmediate(old);
    MainScene::Instance->levelObj = nullptr;
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* canvas = engine::GameObject::Create("Overlay");
    canvas->AddComponent<engine::Canvas>();
    caster = canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<QuestionCamera>();
    ui = canvas->AddComponent<UiControllers>();
    engine::GameObject* q = engine::GameObject::Create("Question");
    q->SetParent(canvas, false);
    q->transform().SetPosition(engine::Vector3(540.f, 1500.f, 0.f));
    question = q->AddComponent<engine::Text>();
    question->size = engine::Vector2(600.f, 120.f);
    q->AddComponent<QuestionManagers>();
    ui->txt_Question = question;
    game.Frames(1);
  }
};

TEST(KitOverlay, TheQuestionTextAsTheRightAnswerAndAsADraggable) {
  Overlay o;
  o.ui->CheckClickUiRight(false);
  o.game.Tap({540.f, 1500.f});
  EXPECT_FALSE(GameControllers::Instance->_checkComplete) << "not a pointer target";
  o.ui->CanDrag_TxtQuestion(true);
  o.game.Drag({560.f, 1500.f}, {360.f, 1200.f});
  EXPECT_NEAR(o.question->transform()->position().x, 340.f, 0.5f) << "keeps the offset of the press";
  EXPECT_NEAR(o.question->transform()->position().y, 1200.f, 0.5f);
  EXPECT_FALSE(GameControllers::Instance->_checkComplete);
  o.ui->CheckClickUiRight(true);
  o.game.Tap({340.f, 1200.f});
  EXPECT_TRUE(GameControllers::Instance->_checkComplete);
}

TEST(KitOverlay, NoInputUnderADialog) {
  Overlay o;
  EXPECT_EQ(UiControllers::Instance, o.ui);
  o.ui->CheckClickUiRight(true);
  Dialog_LevelReward::OpenDialogWith(LevelRewardInfo{});
  o.game.Frames(1);
  EXPECT_FALSE(o.caster->enabled());
  o.game.Tap({540.f, 1500.f});
  EXPECT_FALSE(GameControllers::Instance->_checkComplete);
  Orvane::SDialogManager::instance().Clear();  // forgets it without the close flow, which loads the next level
  o.game.Frames(1);
  EXPECT_TRUE(o.caster->enabled());
}

}  // namespace
