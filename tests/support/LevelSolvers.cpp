#include "support/LevelSolvers.h"

#include "engine/Input.h"
#include "levels/UiControllers.h"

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

// [SECTION] Gestures and sensors

// Moves the held pointer by `step` pixels a frame, back and forth.
void Rub(LevelRun& k, const char* path, float step, int frames) {
  engine::Float2 at = RoadStage::Screen(k.World(path));
  k.game.input().PointerDown(at);
  k.game.Frames(1);
  for (int i = 0; i < frames; ++i) {
    at.x += (i / 4) % 2 == 0 ? step : -step;
    k.game.input().PointerMove(at);
    k.game.Frames(1);
  }
  k.game.input().PointerUp(at);
  k.game.Frames(1);
}

void Turn(LevelRun& k, engine::DeviceOrientation o, int frames) {
  k.game.input().SetOrientation(o);
  k.game.Frames(frames);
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
    {214,
     [](LevelRun& k) {
       if (UiControllers::Instance == nullptr || UiControllers::Instance->txt_Question.get() == nullptr) return;
       const engine::Vector3 q = UiControllers::Instance->txt_Question->transform()->position();
       k.game.Tap({q.x, q.y});
     }},
    {219,
     [](LevelRun& k) {
       k.PressUi("Canvas/BtnStart");
       engine::Input& in = k.game.input();
       in.TouchBegan(0, RoadStage::Screen(k.World("Track/Monkey")));
       in.TouchBegan(1, RoadStage::Screen(k.World("Track/Pony")));
       k.game.Frames(1);
       for (int i = 0; i < 20 && !k.solved(); ++i) PressEach(k, {"Canvas/BtnHop"}, 0.2f);
       in.TouchEnded(0, RoadStage::Screen(k.World("Track/Monkey")));
       in.TouchEnded(1, RoadStage::Screen(k.World("Track/Pony")));
       k.game.Frames(2);
     }},
    {225, [](LevelRun& k) { PressEach(k, {"Canvas/BtnAdd", "Canvas/BtnEnter"}, 0.05f); }},
    {231,
     [](LevelRun& k) {
       Turn(k, engine::DeviceOrientation::Portrait, 1);
       for (int i = 0; i < 10 && !k.solved(); ++i) {
         k.game.input().SetAcceleration({i % 2 == 0 ? 3.f : -3.f, 0.f, -1.f});
         k.game.Frames(1);
       }
       k.game.input().SetAcceleration({0.f, -1.f, 0.f});
       k.game.Frames(1);
     }},
    {235,
     [](LevelRun& k) {
       const engine::Float2 at = RoadStage::Screen(k.World("Boat"));
       k.game.input().PointerDown(at);
       k.game.Frames(1);
       k.game.input().Wheel({0.f, -3.f});
       k.game.Frames(2);
       k.game.input().PointerUp(at);
       k.game.Frames(1);
     }},
    {239,
     [](LevelRun& k) {
       Turn(k, engine::DeviceOrientation::PortraitUpsideDown, 2);
       k.DragWorld("Key", "Lock");
       k.game.Run(1.f);
       Turn(k, engine::DeviceOrientation::Portrait, 1);
     }},
    {242,
     [](LevelRun& k) {
       const engine::Float2 from = RoadStage::Screen(k.World("Apple"));
       k.game.Drag(from, {from.x + 400.f, from.y + 400.f}, 4);
     }},
    {249,
     [](LevelRun& k) {
       Turn(k, engine::DeviceOrientation::LandscapeLeft, 2);
       Turn(k, engine::DeviceOrientation::Portrait, 1);
     }},
    {252, [](LevelRun& k) { Rub(k, "Window/Mud", 20.f, 160); }},
    {253,
     [](LevelRun& k) {
       for (const char* p : {"Pictures/One", "Pictures/One", "Pictures/Two"}) k.TapWorld(p);
       k.game.Run(1.1f);  // the blue square flashes yellow for a second
       k.TapWorld("Pictures/Two");
       k.TapWorld("Pictures/Two");
     }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
