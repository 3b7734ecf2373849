#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// Standard Base64 with padding.
std::string Base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of 4, only the standard alphabet, padding only at
// the end and unused bits zero. Anything else is nullopt, so a damaged text is detected.
std::optional<std::string> Base64Decode(std::string_view text);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace Orvane
