#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, '=' padding) over bytes held in a std::string.
namespace CoreBase64 {

std::string Encode(std::string_view bytes);

// Strict: the length must be a multiple of four, only the alphabet and trailing padding are
// allowed, and the unused bits of the last group must be zero. Nothing for anything else,
// so that a damaged text is noticed rather than half-read.
std::optional<std::string> Decode(std::string_view text);

}  // namespace CoreBase64
