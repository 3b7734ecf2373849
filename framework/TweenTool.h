#pragma once

// Ready-made UI animations built from tween actions: a number counting up in a text field
// with a short pop, icons jumping along a curve onto a target icon and vanishing, a
// delayed fade-in and bursts of flying coins. Every tween runs through tw::RunTween, so it
// is updated every frame and ends with its object.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/tw.h"

namespace ui {
class Component;
class Object;
class TextField;
}  // namespace ui

namespace Orvane {

class TweenTool {
 public:
  using VoidFn = std::function<void()>;

  // Shows `fromValue` at once, then counts to `toValue` in `duration`: a fifth of the way
  // in 0.117 of the time, to four fifths by 0.298, then an easing tail; meanwhile the field
  // pops to 1.2 and back. Nothing for a null or disposed node.
  static void RunNumber(ui::Object* node, int64_t fromValue, int64_t toValue, tw::NumberMode numberMode,
                        const std::string& prefix, const std::string& suffix, float duration);
  // The same, counting into the template variable `key` of the text field.
  static void RunTemplateValue(ui::TextField* node, int64_t fromValue, int64_t toValue, const std::string& key,
                               float duration);

  // Moves the icon onto the top UI layer (STopUILayer) where it already is, then jumps it
  // onto the centre of `targetIcon`, where `onFinish` runs (0.92 s), and disposes it
  // (1.12 s). Nothing, and no onFinish, without a target or a stage for the layer.
  static void ShowIconFlyToEffect(ui::Object* iconObj, ui::Object* targetIcon, float normalScale, VoidFn onFinish);
  // The jump itself, in the node's parent's coordinates; `onFinish` runs on arrival.
  static void RunBezierJump(ui::Object* node, float normalScale, float toX, float toY, VoidFn onFinish);

  // Hides the node, then after `delayTime` shows it fading in over 0.3 s.
  static void DelayShow(ui::Object* node, float delayTime);

  // `count` coins made from `iconUrl` under `parent`, started 0.01 s apart, each flying to
  // `flyToTarget`; `onOneFinish` runs as each one arrives. ShowFlyAni2 lands them with the
  // jump of RunBezierJump. Nothing when the address, the parent or the target is missing.
  static void ShowFlyAni(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count,
                         float startX, float startY, float width, VoidFn onOneFinish);
  static void ShowFlyAni2(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count,
                          float startX, float startY, float width, VoidFn onOneFinish);
  static void CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                            float startX, float startY, float width, VoidFn onFinish);
  static void CreateFlyCoin2(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                             float startX, float startY, float width, VoidFn onFinish);
};

}  // namespace Orvane
