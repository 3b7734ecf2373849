/*
 * Writes a haptic pattern's name to the log, which is all that playing does here.
 */
#include "engine/Haptics.h"

#include "engine/Log.h"

namespace engine {

const char* Haptics::PatternName(Pattern pattern) {
  return pattern == Pattern::Selection ? "selection" : "warning";
}

void Haptics::Play(Pattern pattern) { Log::Info(std::string("Haptics: ") + PatternName(pattern)); }

}  // namespace engine
