#include "support/LevelSolvers.h"

#include "engine/Input.h"

namespace testsupport {

namespace {

// [SECTION] Taps, drags and the answer kit

void PressEach(LevelRun& k, std::initializer_list<const char*> paths, float pause) {
  for (const char* p : paths) {
    k.PressUi(p);
    k.game.Run(pause);
  }
}

void Hold(LevelRun& k, const char* path, float seconds) {
  const engine::Float2 at = RoadStage::Screen(k.World(path));
  k.game.input().PointerDown(at);
  k.game.Run(seconds);
  k.game.input().PointerUp(at);
  k.game.Frames(1);
}

const std::map<int, LevelSolver> kSolvers = {
    {1, [](LevelRun& k) { k.TapWorld("Carrot"); }},
    {2, [](LevelRun& k) { k.DragWorld("Apple", "Hole"); }},
    {3, [](LevelRun& k) { k.TapWorld("Rabbit"); }},
    {100, [](LevelRun& k) { PressEach(k, {"Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Ok"}, 0.05f); }},
    {101,
     [](LevelRun& k) {
       if (auto* field = k.Get<engine::InputField>("Canvas/Input")) field->SetTextFromUser("carrot");
       k.PressUi("Canvas/Ok");
     }},
    {102, [](LevelRun& k) { PressEach(k, {"Canvas/1", "Canvas/2", "Canvas/Ok"}, 0.12f); }},
    {103, [](LevelRun& k) { k.PressUi("Canvas/Choice1"); }},
    {104, [](LevelRun& k) { k.TapWorld("Answers/Apple"); }},
    {105,
     [](LevelRun& k) {
       for (const char* p : {"Answers/Apple", "Answers/Carrot", "Answers/Mole"}) k.TapWorld(p);
     }},
    {110,
     [](LevelRun& k) {
       k.TapWorld("Cigarette");
       k.TapWorld("Cigarette");
     }},
    {111,
     [](LevelRun& k) {
       k.game.Run(0.5f);  // the mole settles above its hole
       k.DragWorld("Mole", "Hammer");
     }},
    {112,
     [](LevelRun& k) {
       const engine::Float2 a = RoadStage::Screen(k.World("WireA"));
       const engine::Float2 b = RoadStage::Screen(k.World("WireB"));
       engine::Input& in = k.game.input();
       in.PointerDown(a);
       in.TouchBegan(0, a);
       k.game.Frames(2);
       in.TouchBegan(1, b);
       k.game.Frames(2);
       in.TouchEnded(1, b);
       in.TouchEnded(0, a);
       in.PointerUp(a);
       k.game.Frames(1);
     }},
    {113,
     [](LevelRun& k) {
       for (const char* cell : {"Board/Cell01", "Board/Cell11", "Board/Cell21"}) k.TapWorld(cell);
     }},
    {114,
     [](LevelRun& k) {
       k.game.Run(0.5f);  // lands on the ground
       Hold(k, "Btn_Next", 0.6f);
       Hold(k, "Btn_Jump", 2.f / 60.f);
       Hold(k, "Btn_Next", 2.f);
     }},
    {120,
     [](LevelRun& k) {
       for (const char* p : {"Field/Carrot1", "Field/Carrot2", "Field/Carrot3"}) k.TapWorld(p);
     }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
