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
    // [SECTION] Drag, fit and drop scripts (a dropped block settles on the next physics steps)
    {14,
     [](LevelRun& k) {
       for (int i = 0; i < 4; ++i) {
         k.DragWorld("Piece" + std::to_string(i), "Slot" + std::to_string(i));
         k.game.Frames(2);
       }
     }},
    {20,
     [](LevelRun& k) {
       k.DragWorld("Patch", "HoleSlot");
       k.game.Frames(2);
     }},
    {21,
     [](LevelRun& k) {
       const engine::Vector2 cloud = k.World("Cloud");
       k.game.Drag(RoadStage::Screen(cloud), RoadStage::Screen(cloud + engine::Vector2(-2.f, 0.f)));
     }},
    {25,
     [](LevelRun& k) {
       k.DragWorld("Finger", "Lock");
       k.game.Frames(2);
     }},
    {27,
     [](LevelRun& k) {
       k.DragWorld("BlueBall", "YellowBall");
       k.game.Frames(2);
       k.TapWorld("GreenBall");
     }},
    {30,
     [](LevelRun& k) {
       const engine::Vector2 pig = k.World("Pig");
       k.game.Drag(RoadStage::Screen(pig), RoadStage::Screen(engine::Vector2(pig.x, 1.f)));
       k.game.Run(0.3f);  // falls back and breaks
     }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
