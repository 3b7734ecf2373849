/*
 * Fills the component registry with the classes that level templates refer to by name. One
 * function does it all: it first registers single classes, then calls one function per script
 * family, such as RegisterGestureScripts, and last binds the slot machine to its UI package
 * address. It keeps no state of its own, and it has to run before a template that names one of
 * these classes is loaded.
 */
#include "levels/LevelClasses.h"

#include "engine/LevelTemplate.h"
#include "framework/SceneComponents.h"
#include "levels/AnswerButtons.h"
#include "levels/AnswerManagers.h"
#include "levels/ChoiceScripts.h"
#include "levels/DragScripts.h"
#include "levels/DragToTargetScript.h"
#include "levels/DroppingScripts.h"
#include "levels/FitScripts.h"
#include "levels/GestureScripts.h"
#include "levels/MiniGames.h"
#include "levels/OlderPuzzles.h"
#include "levels/PlacingScripts.h"
#include "levels/SensorScripts.h"
#include "levels/SlotMachine.h"
#include "levels/TapElements.h"
#include "levels/TapScripts.h"
#include "levels/UiControllers.h"
#include "ui/Package.h"

// Each string here equals the C++ class name, but the two are independent: templates hold the
// string. Renaming a class in code must either leave its string alone or change the templates with
// it.
void RegisterLevelClasses() {
  engine::ComponentRegistry::Register<AnswerManagers>("AnswerManagers");
  engine::ComponentRegistry::Register<DragToTargetScript>("DragToTargetScript");
  engine::ComponentRegistry::Register<BtnProcess_1>("BtnProcess_1");
  engine::ComponentRegistry::Register<BtnProcess_2>("BtnProcess_2");
  engine::ComponentRegistry::Register<BtnProcess_3>("BtnProcess_3");
  engine::ComponentRegistry::Register<BtnProcess_4>("BtnProcess_4");
  engine::ComponentRegistry::Register<RandomAnswers>("RandomAnswers");
  engine::ComponentRegistry::Register<SingleTouchElement>("SingleTouchElement");
  engine::ComponentRegistry::Register<JigsawPuzzleElement>("JigsawPuzzleElement");
  engine::ComponentRegistry::Register<KorvelElementScript_19>("KorvelElementScript_19");
  engine::ComponentRegistry::Register<ShakeControl>("ShakeControl");
  engine::ComponentRegistry::Register<Cigarette>("Cigarette");
  engine::ComponentRegistry::Register<WhackAMole>("WhackAMole");
  engine::ComponentRegistry::Register<WireConnection>("WireConnection");
  engine::ComponentRegistry::Register<Tictactoe>("Tictactoe");
  engine::ComponentRegistry::Register<FindObjects>("FindObjects");
  engine::ComponentRegistry::Register<AutoSpriteSlicer>("AutoSpriteSlicer");
  engine::ComponentRegistry::Register<Test>("Test");
  engine::ComponentRegistry::Register<RabbitGame>("RabbitGame");
  engine::ComponentRegistry::Register<CountNumber>("CountNumber");
  engine::ComponentRegistry::Register<UiControllers>("UiControllers");
  engine::ComponentRegistry::Register<QuestionManagers>("QuestionManagers");
  engine::ComponentRegistry::Register<QuestionCamera>("QuestionCamera");
  // The small scene behaviours the verdict marks are authored with.
  engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy");
  engine::ComponentRegistry::Register<PopIn>("PopIn");
  // The script families list their own classes. A new gesture script, for example, is added in
  // RegisterGestureScripts and needs no line here, while a new family needs its call in this
  // block.
  RegisterPlacingScripts();
  RegisterDroppingScripts();
  RegisterGestureScripts();
  RegisterSensorScripts();
  RegisterTapScripts();
  RegisterChoiceScripts();
  RegisterDragScripts();
  RegisterFitScripts();
  // A UI toolkit class: bound to its package address rather than the scene registry.
  ui::Package::SetExtension<Slot::SlotMachineComponent>(Slot::SlotMachineComponent::kUrl);
}
