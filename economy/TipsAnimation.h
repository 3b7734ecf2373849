#pragma once

// A pooled icon flight on the top UI layer: icons burst out from a point and fly to the
// centre of a target (the sign-in's hints to the top bar's hint button, the level reward's
// key to the scratch button). Icon holders are never destroyed: a landed holder waits in the
// unused pool of its address and is taken again by the next flight of that address.

#include <map>
#include <string>
#include <vector>

#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Types.h"

class TipsAnimation {
 public:
  static constexpr int MaxCount = 20;

  static TipsAnimation& instance() { return *s_instance; }

  // Flies min(rewardVal, MaxCount) icons of the address `showIconName` from `xy` (zero: the
  // screen centre), in the top layer's coordinates, to the centre of `endNode`. A missing
  // layer, end node or address skips the icon.
  void ShowFlyEffect(ui::Object* endNode, const std::string& showIconName, int rewardVal, ui::Vec2 xy);

  // Holders in flight and holders landed, per icon address.
  std::map<std::string, std::vector<ui::Ref<ui::Component>>> showList;
  std::map<std::string, std::vector<ui::Ref<ui::Component>>> unuseList;

 private:
  void CreateIcon(ui::Ref<ui::Object> endNode, const std::string& address, float delay, ui::Vec2 xy);
  ui::Component* TakeHolder(ui::Component& layer, const std::string& address);
  void Land(const std::string& address, const ui::Ref<ui::Component>& holder);

  static inline Orvane::SessionValue<TipsAnimation> s_instance{};
};
