#pragma once

#include <string_view>

namespace engine {

// How deep arrays and objects may nest in a JSON text that comes from outside (a data file,
// the preference store, a pushed configuration, a network answer). The JSON reader itself
// copes with any depth, but what works on the parsed value recurses once per level
// (dumping it for a log line, copying it, the loaders' walks), so a text nested a few
// thousand levels deep would overflow the stack. Every shipped text stays below 12 levels.
inline constexpr int kMaxJsonDepth = 64;

// True when arrays and objects in `text` nest deeper than `limit` levels; brackets inside
// strings do not count. Any bytes may be given: the scan does not check that the text is
// JSON, it only bounds what the parser would build. A caller treats such a text as one
// that does not parse, with a message naming the limit.
bool JsonNestsTooDeep(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace engine
