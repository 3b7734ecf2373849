#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

// The animation state of an object, reduced to what the game drives: an enabled flag and
// named bool parameters (an unset parameter reads false). No clips are played here; a
// renderer reads the parameters.
class Animator final : public Behaviour {
 public:
  static void DeclareFields(FieldTable& f) { f.Value("bools", &Animator::bools); }

  // Authored as {"name": true, ...}.
  std::map<std::string, bool, std::less<>> bools;

  void SetBool(std::string_view name, bool value) { bools.insert_or_assign(std::string(name), value); }
  bool GetBool(std::string_view name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
  }
};

}  // namespace engine
