#pragma once

// The coin flight of the redeem screens: a burst of currency icons that scatter from a point
// and fly into a counter icon. Each coin is a small node of its own, made and disposed with
// its flight; the flights run on the stage's toolkit tweens and stop with their parent.

#include <functional>
#include <string>

#include "ui/Types.h"

namespace ui {
class Component;
class Object;
}  // namespace ui

namespace RunTextUtil {

// The random part of one coin's burst, each drawn with inclusive bounds.
struct BurstDraw {
  int angleStep = 0;  // 0 to 18: the direction is angleStep x 20 degrees
  int r1 = 8;         // 8 to 25: horizontal reach, times 10 pixels
  int r2 = 8;         // 8 to 25: vertical reach, times 6 pixels
  int dx = 0;         // -10 to 10
  int dy = 0;         // -2 to 4
};

BurstDraw DrawBurst();
// Where a coin starting at `start` lands at the end of its burst.
ui::Vec2 BurstPoint(ui::Vec2 start, const BurstDraw& draw);

inline constexpr float kBurstSeconds = 0.2f;  // added to a coin's delay
inline constexpr float kFlySeconds = 0.8f;
inline constexpr float kVanishSeconds = 0.3f;

// `count` coins: coin i is made i x 0.01 + 0.05 s after the call, with a burst delay of
// i x 0.01 + 0.1 s. Each coin's arrival calls `onOneFinish`. Nothing when `count` <= 0.
void ShowFlyAni(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count, float startX,
                float startY, float width, std::function<void()> onOneFinish);
// One coin, with its burst drawn (or given, for a test). nullptr, and no coin, when the icon
// address is empty or names no picture, or the parent or target is missing.
ui::Component* CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                             float startX, float startY, float width, std::function<void()> onFinish);
ui::Component* CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                             float startX, float startY, float width, std::function<void()> onFinish,
                             const BurstDraw& draw);

}  // namespace RunTextUtil
