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
    // Dragging, fitting and swiping.
    {35,
     [](LevelRun& k) {
       const engine::Vector2 ball = k.World("Ball");
       k.game.Drag(RoadStage::Screen(ball), RoadStage::Screen(ball + engine::Vector2(-1.5f, 0.f)));
       k.game.Run(0.55f);  // the stick drops first
     }},
    {36,
     [](LevelRun& k) {
       k.DragWorld("Stick1", "Holes/Hole1");
       k.DragWorld("Stick2", "Holes/Hole2");
     }},
    {37,
     [](LevelRun& k) {
       k.DragWorld("HalfLove1", "HalfLove2");
       k.TapWorld("FullLove");
     }},
    {39,
     [](LevelRun& k) {
       // Out from behind the curtain by its tip, then on to the far left.
       const engine::Vector2 tip = k.World("HiddenStick") - engine::Vector2(1.85f, 0.f);
       k.game.Drag(RoadStage::Screen(tip), RoadStage::Screen({-2.6f, tip.y}));
       const engine::Vector2 at = k.World("HiddenStick");
       k.game.Drag(RoadStage::Screen(at), RoadStage::Screen({-2.6f, at.y}));
     }},
    {90,
     [](LevelRun& k) {
       const engine::Vector2 log = k.World("Log");
       // Down from above the log, then one stroke along it.
       k.game.Drag(RoadStage::Screen(log + engine::Vector2(0.f, 2.6f)), RoadStage::Screen(log - engine::Vector2(0.f, 1.8f)),
                   11);
     }},
    {93,
     [](LevelRun& k) {
       k.DragWorld("Match", "Box/Striker");
       k.game.Run(4.7f);  // the match travels to the candle and lights it
     }},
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
    // [SECTION] Placing scripts
    {202, [](LevelRun& k) { k.TapWorld("Ladybug"); }},
    {203,
     [](LevelRun& k) {
       k.DragWorld("Drops/Drop1", "Drops/Drop2");
       k.game.Run(1.f);
       k.DragWorld("Drops/Drop3", "Drops/Drop2");
       k.game.Run(1.f);
       k.TapWorld("Drops/Drop2");
     }},
    {205,
     [](LevelRun& k) {
       const engine::Vector2 from = k.World("Square");
       k.game.Drag(RoadStage::Screen(from), RoadStage::Screen({2.75f, from.y}));
     }},
    {208,
     [](LevelRun& k) {
       const engine::Vector2 from = k.World("Sky/Sun");
       k.game.Drag(RoadStage::Screen(from), RoadStage::Screen({from.x, -3.f}));  // behind the hills
     }},
    {211,
     [](LevelRun& k) {
       const engine::Vector2 hen = k.World("Hens/Hen1");
       k.game.Drag(RoadStage::Screen(hen), RoadStage::Screen({hen.x + 3.f, hen.y}), 3);  // a fast swipe
       k.game.Run(1.5f);  // the chick runs out
       k.TapWorld("Chick");
     }},
    {216, [](LevelRun& k) { k.DragWorld("Ball", "Trampoline"); }},
    {217, [](LevelRun& k) { k.DragWorld("Piece", "Picture/Gap"); }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
