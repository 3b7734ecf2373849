#pragma once

namespace engine {
class Engine;
}

namespace Orvane {

// Where the platform libraries meet the engine's frame, in one place:
//   - after the behaviours' Update: the normal tweens of tween::Manager::Default() (scaled
//     delta, unscaled for tweens that ignore the time scale), then the live UI stage's
//     Update (its per-frame hooks, movie clips, transitions and toolkit tweens);
//   - at the end of the frame: the stage's EndFrame, which frees the UI objects disposed
//     during the frame.
// The framework's manual tweens are not here: the root player steps them while the game
// is running (SPlayer::UpdateManualTweens).
struct LibraryFrame {
  static constexpr int kTweenCapacity = 750;
  static constexpr int kSequenceCapacity = 300;

  // Adds the frame callbacks to `engine`. Call it once per engine (start-up does, through
  // SPlayer::ConfigureLibraries); a second call would step everything twice per frame.
  static void Connect(engine::Engine& engine);
  // Removes the callbacks of the last Connect from the engine, when it is still the current
  // one.
  static void Disconnect();

  // What start-up runs: the tween capacity, then Connect on the running engine.
  static void ConfigureAtStartUp();
  // The manual tween step of each running frame.
  static void UpdateManualTweens(float dt);
};

}  // namespace Orvane
