#include "support/LevelSolvers.h"

#include "engine/Input.h"
#include "engine/LegacyUi.h"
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

// [SECTION] Dragging level objects and the question text

// Drags the overlay's question text by its centre to a level point.
void DragQuestionTo(LevelRun& k, engine::Vector2 world) {
  engine::Text* q = UiControllers::Instance != nullptr ? UiControllers::Instance->txt_Question.get() : nullptr;
  if (q == nullptr) return;
  const engine::Vector3 at = q->transform()->position();
  k.game.Drag({at.x, at.y}, RoadStage::Screen(world));
}

void DragBy(LevelRun& k, engine::Vector2 grab, engine::Vector2 to) {
  k.game.Drag(RoadStage::Screen(grab), RoadStage::Screen(to));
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
    {224,
     [](LevelRun& k) {
       DragBy(k, k.World("Carrot"), {-2.f, -2.f});
       DragBy(k, k.World("Mole"), {2.f, -2.f});
       k.DragWorld("Apple", "Plate");
       k.game.Run(2.f);  // the apple settles on the plate
     }},
    {223,
     [](LevelRun& k) {
       for (const char* coin : {"Coins/Coin1", "Coins/Coin2", "Coins/Coin3"}) k.DragWorld(coin, "Piggy/Slot");
       k.TapWorld("Piggy");
     }},
    {228,
     [](LevelRun& k) {
       DragQuestionTo(k, k.World("Butterfly") - engine::Vector2(0.f, 1.5f));
       k.TapWorld("Butterfly");
     }},
    {233,
     [](LevelRun& k) {
       DragBy(k, k.World("Clouds/Cloud1"), {-1.8f, 2.6f});
       DragBy(k, k.World("Clouds/Cloud2"), {-0.8f, 3.4f});
       k.game.Run(1.2f);  // the ice melts
       k.TapWorld("Car");
       k.game.Run(4.5f);  // the car drives to the flag
     }},
    {237,
     [](LevelRun& k) {
       for (const char* thing : {"Things/Apple", "Things/Carrot", "Things/Mole"}) {
         k.DragWorld(thing, "Box");
         k.game.Run(1.f);  // swallowed before the next goes in
       }
       DragQuestionTo(k, k.World("Box"));
       k.game.Run(1.f);
     }},
    {244,
     [](LevelRun& k) {
       DragBy(k, k.World("Blind"), k.World("Blind") - engine::Vector2(1.9f, 0.f));
       k.TapWorld("Apple");
     }},
};

}  // namespace

const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
