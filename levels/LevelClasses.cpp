#include "levels/LevelClasses.h"

#include "engine/LevelTemplate.h"
#include "levels/AnswerManagers.h"
#include "levels/DragToTargetScript.h"

void RegisterLevelClasses() {
  static const bool registered = [] {
    engine::ComponentRegistry::Register<AnswerManagers>("AnswerManagers");
    engine::ComponentRegistry::Register<DragToTargetScript>("DragToTargetScript");
    return true;
  }();
  (void)registered;
}
