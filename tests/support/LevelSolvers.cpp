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
    // Gestures and sensors.
    {254,
     [](LevelRun& k) {
       // Rub the dust in quick strokes for a second and a half, then tap the coin.
       const engine::Float2 at = RoadStage::Screen(k.World("Dust"));
       engine::Input& in = k.game.input();
       in.PointerDown(at);
       k.game.Frames(1);
       for (int i = 0; i < 90; ++i) {
         in.PointerMove({at.x + ((i % 2 == 0) ? 20.f : 0.f), at.y});
         k.game.Frames(1);
       }
       in.PointerUp(at);
       k.game.Frames(1);
       k.TapWorld("Coin");
     }},
    {257,
     [](LevelRun& k) {
       const engine::Float2 at = RoadStage::Screen(k.World("Crate"));
       engine::Input& in = k.game.input();
       in.PointerDown(at);
       k.game.Frames(1);
       in.SetOrientation(engine::DeviceOrientation::LandscapeLeft);
       k.game.Run(0.5f);
       in.SetOrientation(engine::DeviceOrientation::Portrait);
       in.PointerUp(at);
       k.game.Frames(1);
     }},
    {258, [](LevelRun& k) { Hold(k, "Square", 4.6f); }},
    {259,
     [](LevelRun& k) {
       for (int i = 0; i < 4; ++i) k.TapWorld("Bell");
     }},
    {268,
     [](LevelRun& k) {
       engine::Input& in = k.game.input();
       in.SetAcceleration({0.f, 0.f, -1.f});
       k.game.Frames(2);
       in.SetAcceleration({2.5f, 0.f, -1.f});
       k.game.Frames(2);
       in.SetAcceleration({0.f, 0.f, -1.f});
       k.game.Frames(1);
     }},
    {274,
     [](LevelRun& k) {
       Hold(k, "Cell", 1.1f);
       k.TapWorld("BtnSplit");
     }},
    {275,
     [](LevelRun& k) {
       // Start the light, watch for it on the red bulb and stop it there.
       k.TapWorld("BtnStart");
       const engine::Vector2 red = k.World("Bulbs/2");
       for (int f = 0; f < 5 * 60 && k.World("Light") != red; ++f) k.game.Frames(1);
       k.TapWorld("BtnStart");
     }},
    {278,
     [](LevelRun& k) {
       const engine::Vector2 at = k.World("Arrow");
       k.game.Drag(RoadStage::Screen(at + engine::Vector2(0.f, 0.2f)), RoadStage::Screen(at + engine::Vector2(-1.5f, 0.f)));
     }},
    {279,
     [](LevelRun& k) {
       const engine::Vector2 gap = k.World("Goal") - k.World("Ball");
       Hold(k, "Btn_Next", gap.x / 2.f);
       Hold(k, "Btn_Down", -gap.y / 2.f);
     }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
