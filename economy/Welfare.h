#pragma once

// What the newbie tasks and the lucky box share: the prize line shown in the main game's
// currency, the queue place a claim gives, and the shake of a refused claim.
//
// Neither feature pays anything: a claim gives a place in a queue that falls by a few hundred
// each new day and stops at a floor. The prize line is shown only, with a label saying so.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui {
class Object;
}

namespace Welfare {

inline constexpr int kNotQueued = -1;
inline constexpr int kQueueFloor = 98;
inline constexpr int kQueueFirstLow = 9000;
inline constexpr int kQueueFirstHigh = 9499;
inline constexpr int kQueueDropLow = 400;
inline constexpr int kQueueDropHigh = 599;
// Language key of the label beside a prize line in another game's currency.
inline constexpr const char* kShownOnlyKey = "welfare_shown_only";

// The prize shown for `price`: the price times the main game's entry of the redeem
// configuration's `scales`, plus 0.0001, cut to a whole number. None while no main game is
// chosen, the configuration cannot be read, or `scales` has no entry for the main game.
std::optional<std::int64_t> PrizeAmount(int price);
// "+N" for the prize, "" when there is none.
std::string PrizeText(int price);
// The main game is chosen and has an account name (the claim's condition).
bool HasMainAccount();
// The main game's code name ("FF"), "" while none is chosen.
std::string MainGameCode();

// A first place in the queue: uniform 9000..9499.
int FirstQueuePlace();
// The place after a new day: lower by a uniform 400..599, never below the floor.
int LowerQueuePlace(int place);
// A place as stored: at least the floor.
inline int ClampQueuePlace(int place) { return place < kQueueFloor ? kQueueFloor : place; }

// Shakes `obj` along x (-30, +60, -30 pixels, 0.05 s each, linear) `times` times, then puts it
// back and calls `done`.
void Shake(ui::Object* obj, int times, std::function<void()> done);

}  // namespace Welfare
