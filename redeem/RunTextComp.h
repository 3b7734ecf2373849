#pragma once

// The congratulation marquee of the redeem screens: one line that scrolls from the right edge
// of its strip to the left, pauses a whole number of seconds (1 to 10) and comes back with a
// new line. Every line is made up on the device from random characters and the current item
// tables; none comes from a real redeem. The authored component around it marks the lines
// as examples.
//
// The host binds this class to its marquee component before building its content, then calls
// Init once. The text at "runText.title" shows inline images, so the lines it gets are made
// here from trusted parts only (a generated name, an item amount, a package icon address).

#include <functional>
#include <string>

#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Types.h"

namespace ui {
class TextField;
}

class RunTextComp : public ui::Component {
 public:
  static constexpr int fromId_Skin = 1;
  static constexpr int fromId_Redeem = 2;
  static constexpr float kSpeed = 300.f;  // pixels a second

  // The localised name of a random skin of a random game, or "" when none is known. Unset
  // until the skin chips provide their lists: a skin line then names no skin.
  static inline Orvane::SessionValue<std::function<std::string()>> SkinNameSource;

  void Init(int fromId);
  void UpdateText();

  // One upper-case letter or digit followed by 3 to 10 asterisks.
  static std::string GetRandomAccountStr();
  static std::string GetRandomSkinStr();
  // The coin icon of a random game at 40 x 40 and the first item's reward in that game; ""
  // without games or items.
  static std::string GameRedeemText();
  // "Congratulations to <account> redeeming ..." for the lines of `fromId`.
  static std::string MakeLine(int fromId, const std::string& account, const std::string& what);

  // The per-frame rule: wait, start a fresh line at the right edge, scroll, pause.
  void Step(float dt);

  ui::TextField* runText() const { return _runText; }
  float delayTime() const { return _delayTime; }
  bool running() const { return _startRun; }
  ui::Vec2 originalPos() const { return _originalPos; }

 protected:
  void OnUpdate(float dt) override;

 private:
  ui::TextField* _runText = nullptr;
  ui::Vec2 _originalPos;
  float _delayTime = 1.f;
  float _speed = kSpeed;
  bool _startRun = false;
  int _fromId = fromId_Redeem;
};
