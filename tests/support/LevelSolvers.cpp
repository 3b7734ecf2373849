/*
 * Plays level templates to their solution through taps, drags, typed text, touches and sensor
 * readings, and offers the scripts as one table keyed by template id. A script receives a
 * LevelRun, finds objects by path in the loaded level, turns their places into screen points,
 * sends input to the running game and lets frames pass so the level can react. Level points go
 * through RoadStage::Screen, while overlay elements already sit at screen pixels. The scripts
 * return nothing, so a caller learns the outcome from the verdict, for example through solved().
 * The order of steps and the waits between them belong to the solution.
 */
#include "support/LevelSolvers.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/LegacyUi.h"
#include "engine/SpriteRenderer.h"
#include "levels/UiControllers.h"

namespace testsupport {

namespace {

// [SECTION] Taps, drags and the answer kit

void PressEach(LevelRun& k, std::initializer_list<const char*> paths, float pause) {
  // The pause follows each press, the last one included, so five presses at 0.05 take a quarter of
  // a second of game time. Each element's place is looked up just before its own press.
  for (const char* p : paths) {
    k.PressUi(p);
    k.game.Run(pause);
  }
}

// Presses where the object stands at the start and releases at that same point, even if the object
// has moved meanwhile. The closing frame lets the release be processed before the next gesture.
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
  // Without a question text there is nothing to grab, so the drag is skipped and no failure is
  // recorded here.
  if (q == nullptr) return;
  const engine::Vector3 at = q->transform()->position();
  // The two ends use different spaces: the text's position is already in pixels, while the target
  // is a level point and must be converted.
  k.game.Drag({at.x, at.y}, RoadStage::Screen(world));
}

// Both arguments are absolute level points; `to` is not an offset. A caller that wants a relative
// move adds it to the object's position first.
void DragBy(LevelRun& k, engine::Vector2 grab, engine::Vector2 to) {
  k.game.Drag(RoadStage::Screen(grab), RoadStage::Screen(to));
}

// [SECTION] Gestures and sensors

// Moves the held pointer by `step` pixels a frame, back and forth.
void Rub(LevelRun& k, const char* path, float step, int frames) {
  engine::Float2 at = RoadStage::Screen(k.World(path));
  k.game.input().PointerDown(at);
  k.game.Frames(1);
  for (int i = 0; i < frames; ++i) {
    // The direction flips every four frames. With a step of 20, frames 0 to 3 carry the pointer 80
    // pixels out and frames 4 to 7 bring it back, so 160 frames make 20 full strokes and end where
    // they began.
    at.x += (i / 4) % 2 == 0 ? step : -step;
    k.game.input().PointerMove(at);
    k.game.Frames(1);
  }
  k.game.input().PointerUp(at);
  k.game.Frames(1);
}

// The orientation stays set after the return, so a script that turns the device away from portrait
// has to turn it back itself.
void Turn(LevelRun& k, engine::DeviceOrientation o, int frames) {
  k.game.input().SetOrientation(o);
  k.game.Frames(frames);
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer
// LevelSolver. Ids need not be in order, but each may appear once: a duplicate compiles, and only
// one of the two entries is kept.
const std::map<int, LevelSolver> kSolvers = {
    {1, [](LevelRun& k) { k.TapWorld("Carrot"); }},
    {2, [](LevelRun& k) { k.DragWorld("Apple", "Hole"); }},
    {3, [](LevelRun& k) { k.TapWorld("Rabbit"); }},
    {100,
     [](LevelRun& k) {
       PressEach(k, {"Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Ok"}, 0.05f);
     }},
    {101,
     [](LevelRun& k) {
       // Tap the field, type the name of the picture, press OK.
       k.PressUi("Canvas/Input");
       k.game.input().TypeText("carrot");
       // Gives the typed text a frame of its own before OK is pressed.
       k.game.Frames(1);
       k.PressUi("Canvas/Ok");
     }},
    {102,
     [](LevelRun& k) {
       PressEach(k, {"Canvas/1", "Canvas/2", "Canvas/Ok"}, 0.12f);
     }},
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
       host::InputRouter& in = k.game.input();
       // The first finger is sent both as the pointer and as touch 0, so code reading either kind
       // of input sees it.
       in.PointerDown(a);
       in.TouchBegan(0, a);
       k.game.Frames(2);
       // The second finger lands while the first is still down, and both stay held for two frames.
       // Releasing the first before this point would turn the gesture into two separate taps.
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
       // Two frames' worth of time at sixty frames a second, a short press between the two long
       // walks.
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
       // Both outer drops are brought to Drop2, with a second after each drag, before Drop2 itself
       // is tapped.
       k.DragWorld("Drops/Drop1", "Drops/Drop2");
       k.game.Run(1.f);
       k.DragWorld("Drops/Drop3", "Drops/Drop2");
       k.game.Run(1.f);
       k.TapWorld("Drops/Drop2");
     }},
    {205,
     [](LevelRun& k) {
       const engine::Vector2 from = k.World("Square");
       // Keeps the square's own height, so the drag is purely horizontal and ends at x = 2.75
       // wherever it began.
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
       k.game.Run(1.5f);                                                                 // the chick runs out
       k.TapWorld("Chick");
     }},
    {216, [](LevelRun& k) { k.DragWorld("Ball", "Trampoline"); }},
    {217, [](LevelRun& k) { k.DragWorld("Piece", "Picture/Gap"); }},
    {224,
     [](LevelRun& k) {
       // The carrot and the mole are moved to opposite sides before the apple is dragged to the
       // plate.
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
       // Drops the text's centre 1.5 units below the butterfly, so the centre does not cover the
       // point tapped next.
       DragQuestionTo(k, k.World("Butterfly") - engine::Vector2(0.f, 1.5f));
       k.TapWorld("Butterfly");
     }},
    {233,
     [](LevelRun& k) {
       // The cloud targets are fixed level points, so they depend on this template's layout and
       // not on where the clouds start.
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
       // The question text goes into the box as the fourth item, after the three level objects.
       DragQuestionTo(k, k.World("Box"));
       k.game.Run(1.f);
     }},
    {244,
     [](LevelRun& k) {
       // Shifts the blind 1.9 units to the left before the apple is tapped.
       DragBy(k, k.World("Blind"), k.World("Blind") - engine::Vector2(1.9f, 0.f));
       k.TapWorld("Apple");
     }},
    {214,
     [](LevelRun& k) {
       // The question text belongs to the overlay and not to the level template, so it is reached
       // through UiControllers instead of by path.
       if (UiControllers::Instance == nullptr || UiControllers::Instance->txt_Question.get() == nullptr) return;
       const engine::Vector3 q = UiControllers::Instance->txt_Question->transform()->position();
       k.game.Tap({q.x, q.y});
     }},
    {219,
     [](LevelRun& k) {
       k.PressUi("Canvas/BtnStart");
       host::InputRouter& in = k.game.input();
       // Fingers 1 and 2 hold the rivals; the mouse (touch 0) presses the hop button.
       in.TouchBegan(1, RoadStage::Screen(k.World("Track/Monkey")));
       in.TouchBegan(2, RoadStage::Screen(k.World("Track/Pony")));
       k.game.Frames(1);
       // Stops as soon as the level is solved; otherwise 20 presses with 0.2 seconds after each
       // bound the race at about four seconds. The rivals must stay held throughout, so their
       // touches end only after the loop.
       for (int i = 0; i < 20 && !k.solved(); ++i) PressEach(k, {"Canvas/BtnHop"}, 0.2f);
       in.TouchEnded(1, RoadStage::Screen(k.World("Track/Monkey")));
       in.TouchEnded(2, RoadStage::Screen(k.World("Track/Pony")));
       k.game.Frames(2);
     }},
    {225,
     [](LevelRun& k) {
       PressEach(k, {"Canvas/BtnAdd", "Canvas/BtnEnter"}, 0.05f);
     }},
    {231,
     [](LevelRun& k) {
       Turn(k, engine::DeviceOrientation::Portrait, 1);
       for (int i = 0; i < 10 && !k.solved(); ++i) {
         // The sideways reading jumps from 3 to -3 and back on successive frames, for ten frames
         // at most, which makes the shake.
         k.game.input().SetAcceleration({i % 2 == 0 ? 3.f : -3.f, 0.f, -1.f});
         k.game.Frames(1);
       }
       // Ends the shake with a steady upright reading, so the last jolt does not stay set as the
       // current acceleration.
       k.game.input().SetAcceleration({0.f, -1.f, 0.f});
       k.game.Frames(1);
     }},
    {235,
     [](LevelRun& k) {
       const engine::Float2 at = RoadStage::Screen(k.World("Boat"));
       k.game.input().PointerDown(at);
       k.game.Frames(1);
       // The wheel is turned while the pointer still holds the boat, and the release waits two
       // more frames.
       k.game.input().Wheel({0.f, -3.f});
       k.game.Frames(2);
       k.game.input().PointerUp(at);
       k.game.Frames(1);
     }},
    {239,
     [](LevelRun& k) {
       Turn(k, engine::DeviceOrientation::PortraitUpsideDown, 2);
       // The positions are read after the two turned frames, so the key is grabbed wherever it
       // lies by then.
       k.DragWorld("Key", "Lock");
       k.game.Run(1.f);
       Turn(k, engine::DeviceOrientation::Portrait, 1);
     }},
    {242,
     [](LevelRun& k) {
       const engine::Float2 from = RoadStage::Screen(k.World("Apple"));
       // The offset is in screen pixels, not level units: 400 along each axis in four steps.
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
    // Gestures and sensors.
    {254,
     [](LevelRun& k) {
       // Rub the dust in quick strokes for a second and a half, then tap the coin.
       const engine::Float2 at = RoadStage::Screen(k.World("Dust"));
       host::InputRouter& in = k.game.input();
       in.PointerDown(at);
       k.game.Frames(1);
       for (int i = 0; i < 90; ++i) {
         // Each move is set from the starting point, so the strokes cannot drift. Even frames sit
         // 20 pixels to the side and odd ones at the start; the last, frame 89, is odd and ends
         // where the release happens.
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
       host::InputRouter& in = k.game.input();
       in.PointerDown(at);
       k.game.Frames(1);
       // The device turns while the crate is held and is back in portrait before the finger lifts,
       // with no frame between the last two changes.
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
       host::InputRouter& in = k.game.input();
       // A level reading comes first so that the tilt arrives as a change: the sideways value goes
       // 0, 2.5, 0.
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
       // Checks after each frame, so the light is caught on the frame it reaches the bulb. The
       // limit of 300 frames, five seconds at sixty a second, keeps a light that never gets there
       // from hanging the test; the stop tap is then still sent.
       for (int f = 0; f < 5 * 60 && k.World("Light") != red; ++f) k.game.Frames(1);
       k.TapWorld("BtnStart");
     }},
    {278,
     [](LevelRun& k) {
       const engine::Vector2 at = k.World("Arrow");
       // Grabs 0.2 units above the arrow's centre and lets go 1.5 units to its left, level with
       // the centre.
       k.game.Drag(RoadStage::Screen(at + engine::Vector2(0.f, 0.2f)),
                   RoadStage::Screen(at + engine::Vector2(-1.5f, 0.f)));
     }},
    {279,
     [](LevelRun& k) {
       // Measured once, before the ball moves. The hold times assume it travels two units a
       // second: a gap of (3, -1) gives 1.5 seconds of Btn_Next and 0.5 of Btn_Down. The goal must
       // therefore lie to the right of and below the ball.
       const engine::Vector2 gap = k.World("Goal") - k.World("Ball");
       Hold(k, "Btn_Next", gap.x / 2.f);
       Hold(k, "Btn_Down", -gap.y / 2.f);
     }},
    // Tap scripts
    {4,
     [](LevelRun& k) {
       for (const char* p : {"Numbers/3", "Numbers/4", "Numbers/5"}) k.TapWorld(p);
     }},
    {5, [](LevelRun& k) { k.TapWorld("Cards/True"); }},
    {7, [](LevelRun& k) { k.PressUi("Canvas/Choice1"); }},
    {10,
     [](LevelRun& k) {
       // The lemon lies in view under the raised cups: note the cup above it, follow that cup
       // with the eyes through the swaps, and tap it once the cups have come to rest.
       const std::vector<std::string> cups = {"Cup0", "Cup1", "Cup2"};
       const float lemonX = k.World("Lemon").x;
       std::string watched;
       for (const std::string& cup : cups) {
         // Picks the cup nearest to the lemon by x. The empty check takes the first cup without
         // looking up an empty path, and a tie keeps the earlier cup. With the lemon at 0 and cups
         // at -2, 0 and 2, Cup0 is taken first, Cup1 replaces it and Cup2 does not.
         if (watched.empty() || std::fabs(k.World(cup).x - lemonX) < std::fabs(k.World(watched).x - lemonX)) {
           watched = cup;
         }
       }
       auto places = [&] {
         std::vector<engine::Vector2> out;
         for (const std::string& cup : cups) out.push_back(k.World(cup));
         return out;
       };
       std::vector<engine::Vector2> last = places();
       bool moved = false;
       int still = 0;
       // Waits for movement first, because the cups also stand still before the swaps begin. After
       // that it needs 20 unchanged frames in a row, since a short rest between two swaps would
       // otherwise look like the end. The limit is 480 frames, eight seconds at sixty a second.
       for (int f = 0; f < 8 * 60 && (!moved || still < 20); ++f) {
         k.game.Frames(1);
         const std::vector<engine::Vector2> now = places();
         if (now == last) {
           ++still;
         } else {
           moved = true;
           // Any movement restarts the count, so still frames from before the first swap are
           // discarded too.
           still = 0;
         }
         last = now;
       }
       // Following the cup needs no tracking of positions: the object keeps its name as it moves,
       // and the tap looks up where it stands now.
       k.TapWorld(watched);
     }},
    {11,
     [](LevelRun& k) {
       for (const char* p : {"Sun", "Sun", "Moon", "Moon", "Moon"}) k.TapWorld(p);
     }},
    // Tap the small card that shows the big card's picture.
    {15,
     [](LevelRun& k) {
       auto* big = k.Get<engine::SpriteRenderer>("BigCard");
       engine::GameObject* cards = k.Find("Cards");
       // Find has already recorded a failure for a missing object, so the script only has to stop.
       if (big == nullptr || cards == nullptr) return;
       for (engine::GameObject* card : cards->children()) {
         auto* face = card->GetComponent<engine::SpriteRenderer>();
         // Cards are matched by sprite name, so the answer follows whichever picture the big card
         // shows instead of a fixed card.
         if (face != nullptr && face->spriteName == big->spriteName) k.TapWorld("Cards/" + card->name());
       }
     }},
    {33,
     [](LevelRun& k) {
       k.TapWorld("Numbers/N9");
       k.TapWorld("Numbers/N9");
     }},
    // Taps, the board and the number spinners.
    {18,
     [](LevelRun& k) {
       for (const char* p : {"Lamps/Lamp0", "Lamps/Lamp1", "Lamps/Lamp2"}) k.TapWorld(p);
     }},
    {19,
     [](LevelRun& k) {
       k.TapWorld("Board/Cell0");
       k.TapWorld("Board/Cell2");
     }},
    {23, [](LevelRun& k) { k.TapWorld("Mole"); }},
    {26,
     [](LevelRun& k) {
       PressEach(k, {"Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Ok"}, 0.05f);
     }},
    {28,
     [](LevelRun& k) {
       PressEach(k, {"Canvas/Minus", "Canvas/Minus", "Canvas/Minus", "Canvas/Minus", "Canvas/Ok"}, 0.05f);
     }},
    {38,
     [](LevelRun& k) {
       const engine::Vector2 tree = k.World("Tree");  // a look behind the tree first
       // Drags the tree aside by an offset from its own place before the presses on the overlay.
       k.game.Drag(RoadStage::Screen(tree), RoadStage::Screen(tree + engine::Vector2(-1.5f, -2.f)));
       PressEach(k, {"Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Plus", "Canvas/Ok"}, 0.05f);
     }},
    // [SECTION] Drag, fit and drop scripts (a dropped block settles on the next physics steps)
    {14,
     [](LevelRun& k) {
       for (int i = 0; i < 4; ++i) {
         // Pairs pieces and slots by number, Piece0 with Slot0 up to Piece3 with Slot3, and lets
         // each one settle before the next is picked up.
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
       // Lifts the pig straight up to the fixed height y = 1, keeping its x, and releases it
       // there.
       k.game.Drag(RoadStage::Screen(pig), RoadStage::Screen(engine::Vector2(pig.x, 1.f)));
       k.game.Run(0.3f);  // falls back and breaks
     }},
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
       // Grabs the stick 1.85 units left of its centre. If it keeps that offset under the finger,
       // bringing the tip to x = -2.6 leaves the centre at -0.75.
       k.game.Drag(RoadStage::Screen(tip), RoadStage::Screen({-2.6f, tip.y}));
       // Read again because the first drag moved the stick. This time it is held by the centre,
       // which can now go all the way to x = -2.6.
       const engine::Vector2 at = k.World("HiddenStick");
       k.game.Drag(RoadStage::Screen(at), RoadStage::Screen({-2.6f, at.y}));
     }},
    {90,
     [](LevelRun& k) {
       // The stroke runs from 2.6 units above the log's centre to 1.8 below it: 4.4 units in 11
       // steps, or 0.4 a step if they are even. Fewer steps would space the pointer's samples
       // further apart.
       const engine::Vector2 log = k.World("Log");
       // Down from above the log, then one stroke along it.
       k.game.Drag(RoadStage::Screen(log + engine::Vector2(0.f, 2.6f)),
                   RoadStage::Screen(log - engine::Vector2(0.f, 1.8f)), 11);
     }},
    {93,
     [](LevelRun& k) {
       k.DragWorld("Match", "Box/Striker");
       k.game.Run(4.7f);  // the match travels to the candle and lights it
     }},
};

}  // namespace

// The table is built during static initialisation and lives until the program ends, so the
// reference can be kept. Do not call this from another file's static initialiser, where the table
// may not be built yet.
const std::map<int, LevelSolver>& LevelSolvers() { return kSolvers; }

}  // namespace testsupport
