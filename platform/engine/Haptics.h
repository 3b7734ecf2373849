#pragma once

#include <string>
#include <vector>

namespace engine {

// The haptics seam: two patterns. The desktop writes a log line; a device plays them.
class Haptics {
 public:
  enum class Pattern { Selection, Warning };

  static void Play(Pattern pattern);
  static const char* PatternName(Pattern pattern);
};

}  // namespace engine
